// Converts the files of one drop onto the main window.
#pragma once

#include <windows.h>

#include "dropped_files.h"
#include "file_io.h"

namespace tarvik::shell {

// The longest path converted: 259 characters, what a buffer of 260
// characters holds with its terminator. Longer paths are refused whole, never
// converted cut short.
inline constexpr UINT kMaxDroppedPathLength = MAX_PATH - 1;

// Hands every dropped path to the conversion job, in the drop's order, each to
// completion before the next. A failure to open the input or to create the
// output shows a warning box and the drop goes on; an over-long path is
// refused like an input that cannot be opened. A read or write error in the
// middle of a file shows an error box naming the file and ends the drop. The
// boxes belong to the application's main window.
void ConvertDroppedFiles(const DroppedFiles& drop, FileSystem& files);

}  // namespace tarvik::shell
