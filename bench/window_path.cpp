// Converts one file the way the window does: every text written as its own
// write. The benchmark sets it beside the least such a converter can cost.
#include <clocale>
#include <cstdio>
#include <memory>

#include "convert_file.h"
#include "text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_path FILE\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    const std::unique_ptr<tarvik::NarrowEncoder> encoder = tarvik::MakeNativeNarrowEncoder();
    const tarvik::ConversionContext context{tarvik::NativeFileSystem(), *encoder,
                                            tarvik::WriteMode::EachText};
    return tarvik::ConvertFile(tarvik::FromUtf8Name(argv[1]), context).converted() ? 0 : 1;
}
