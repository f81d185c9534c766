// Splitting a path into drive, folder, name and extension, as the C runtime
// splits a Windows path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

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

// The style of the system the program runs on; its file system's side says.
PathStyle NativePathStyle();

PathParts SplitPath(std::u16string_view path, PathStyle style = NativePathStyle());

// Whether the extension is `lower` (".hex", say) in any letter case: A to Z
// match a to z, nothing else is changed.
bool HasExtension(std::u16string_view extension, std::u16string_view lower);

}  // namespace tarvik
