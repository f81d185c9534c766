// The path split and the output name, fed arbitrary paths in both path
// styles. Properties: the four parts join to the path and have the shapes
// their names promise, and the output path is the input's drive and folder
// followed by a name without any separator, so it never lands elsewhere.
#include <fuzzer/FuzzedDataProvider.h>

#include "conversion_mode.h"
#include "convert_file.h"
#include "fuzz_support.h"
#include "path_parts.h"

namespace {

using namespace tarvik;
using fuzz::Check;

// The mode depends on the extension's letters, not on their case; only an
// extension of four characters, ".hex" in some case, selects HEX mode, and
// nothing longer that begins with it.
void CheckMode(const std::u16string& extension) {
    std::u16string upper = extension, lower = extension;
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    const ConversionMode mode = ModeForExtension(extension);
    Check(ModeForExtension(upper) == mode && ModeForExtension(lower) == mode,
          "the letter case of the extension changes nothing");
    if (mode == ConversionMode::Hex) {
        Check(lower == u".hex", "only .hex selects HEX mode");
        Check(ModeForExtension(extension + u"x") == ConversionMode::Header &&
                  ModeForExtension(extension.substr(0, 3)) == ConversionMode::Header,
              "an extension that only begins with .hex, or is cut short, is no HEX extension");
    }
}

void CheckPath(std::u16string_view path, PathStyle style) {
    const std::u16string_view separators = style == PathStyle::Windows ? u"\\/" : u"/";
    const PathParts parts = SplitPath(path, style);
    Check(parts.drive + parts.directory + parts.name + parts.extension == path,
          "the parts join to the path");
    Check(parts.drive.empty() ||
              (style == PathStyle::Windows && parts.drive.size() == 2 && parts.drive[1] == u':'),
          "a drive is a letter and a colon, on Windows only");
    Check(
        parts.directory.empty() || separators.find(parts.directory.back()) != std::u16string::npos,
        "the directory ends with a separator");
    const std::u16string last = parts.name + parts.extension;
    Check(last.find_first_of(separators) == std::u16string::npos, "the file name has no separator");
    Check(parts.extension.empty() ||
              (parts.extension[0] == u'.' && parts.extension.find(u'.', 1) == std::u16string::npos),
          "the extension is the last dot onward");
    Check(!parts.extension.empty() || parts.name.find(u'.') == std::u16string::npos,
          "without an extension the name has no dot");

    const ConversionMode mode = ModeForExtension(parts.extension);
    const std::u16string output = OutputPath(path, style);
    const std::u16string folder = parts.drive + parts.directory;
    Check(output.starts_with(folder), "the output starts with the input's folder");
    const std::u16string_view name = std::u16string_view(output).substr(folder.size());
    Check(name.find_first_of(separators) == std::u16string::npos,
          "the output name has no separator");
    Check(name == parts.name + (mode == ConversionMode::Hex ? u".h" : u"_c.h"),
          "the output name is the input's name with the mode's ending");
    const PathParts again = SplitPath(output, style);
    Check(again.drive == parts.drive && again.directory == parts.directory,
          "the output splits into the input's folder");
    CheckMode(parts.extension);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::u16string path;
    while (provider.remaining_bytes() > 0) {
        // Mostly the characters that matter to a path, sometimes any.
        static constexpr char16_t kPathCharacters[] = u"/\\:.aHxeXE_ ";
        path += provider.ConsumeBool()
                    ? kPathCharacters[provider.ConsumeIntegralInRange<std::size_t>(0, 11)]
                    : provider.ConsumeIntegral<char16_t>();
    }
    CheckPath(path, PathStyle::Windows);
    CheckPath(path, PathStyle::Posix);
    Check(ModeForExtension(u".hEx") == ConversionMode::Hex, "a .hex extension selects HEX mode");
    return 0;
}
