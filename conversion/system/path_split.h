// Splitting an input path, choosing the conversion mode and naming the output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

// The longest path tarvik takes on Windows: without long-path support the
// system takes at most MAX_PATH - 1 characters, what a buffer of 260 holds
// with its terminator. Longer paths are refused whole, never cut short.
inline constexpr std::size_t kMaxPathLength = 259;

// The four parts of a path; joined in order they give the path back.
struct PathParts {
    std::u16string drive;      // "C:" or empty
    std::u16string directory;  // up to and including the last separator
    std::u16string name;       // up to the last dot after the directory
    std::u16string extension;  // from that dot to the end, or empty
};

// Windows paths know drives and take both "\" and "/" as separators; POSIX
// paths have only "/".
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

PathParts SplitPath(std::u16string_view path, PathStyle style = kNativePathStyle);

enum class ConversionMode { Hex, Header };

// Whether the extension is `lower` (".hex", say) in any letter case: A to Z
// match a to z, nothing else is changed.
bool HasExtension(std::u16string_view extension, std::u16string_view lower);

// ".hex" in any letter case selects HEX mode; every other extension, the empty
// one included, selects header mode.
ConversionMode ModeForExtension(std::u16string_view extension);

// drive + directory + name + ".h" (HEX mode) or "_c.h" (header mode).
std::u16string OutputPath(const PathParts& parts, ConversionMode mode);

}  // namespace tarvik
