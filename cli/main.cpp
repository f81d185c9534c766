// Entry point of tarvik-cli: the system's arguments and streams in, Run() out.
#include <clocale>
#include <cstdio>
#include <memory>

#include "cli.h"
#include "native_text.h"

namespace {

using tarvik::NarrowEncoder;

// Writes the command line's texts in the same narrow encoding as the headers.
class StdioConsole final : public tarvik::cli::Console {
public:
    explicit StdioConsole(NarrowEncoder& encoder) : encoder_(encoder) {}
    void Out(std::u16string_view text) override { Put(text, stdout); }
    void Error(std::u16string_view text) override { Put(text, stderr); }

private:
    void Put(std::u16string_view text, std::FILE* stream) {
        encoder_.Encode(text, bytes_);
        std::fwrite(bytes_.data(), 1, bytes_.size(), stream);
        std::fflush(stream);
    }

    NarrowEncoder& encoder_;
    std::string bytes_;
};

int RunWith(std::vector<std::u16string> arguments) {
    std::setlocale(LC_ALL, "");
    const std::unique_ptr<NarrowEncoder> encoder = tarvik::MakeNativeNarrowEncoder();
    StdioConsole console(*encoder);
    return tarvik::cli::Run(arguments, console, tarvik::NativeFileSystem(), *encoder);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        arguments.emplace_back(argument.begin(), argument.end());
    }
    return RunWith(std::move(arguments));
}
#else
int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(tarvik::FromUtf8Name(argv[i]));
    return RunWith(std::move(arguments));
}
#endif
