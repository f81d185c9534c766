// Entry point of tarvik-cli: the system's arguments and streams in, Run() out.
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "console.h"
#include "text.h"
#ifdef _WIN32
#include "wide_text.h"
#endif

namespace {

int RunWith(const std::vector<std::u16string>& arguments) {
    std::setlocale(LC_ALL, "");
    const std::unique_ptr<tarvik::NarrowEncoder> encoder = tarvik::MakeNativeNarrowEncoder();
    tarvik::cli::StdioConsole console(*encoder);
    return tarvik::cli::Run(
        arguments, {console, tarvik::NativeFileSystem(), *encoder, tarvik::NativeSerialPorts(),
                    tarvik::cli::NativeTerminal(), tarvik::cli::UserLanguage(*encoder)});
}

}  // namespace

#ifdef _WIN32
#ifdef __MINGW32__
// Windows shells hand "*.hex" to the program as it stands; the C runtime
// expands "*" and "?" in the arguments when the program asks for it, as the
// user expects. A pattern that matches nothing stays as it is.
extern "C" {
int _dowildcard = -1;
}
#endif

int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(tarvik::FromWide(argv[i]));
    return RunWith(arguments);
}
#else
int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(tarvik::FromUtf8Name(argv[i]));
    return RunWith(arguments);
}
#endif
