// Converts the files of one drop onto the main window.
#pragma once

#include <windows.h>

#include "dropped_files.h"
#include "file_io.h"

namespace tarvik::shell {

// Hands every dropped path to the conversion job, in the drop's order, each to
// completion before the next. A failure to open the input or to create the
// output shows a warning box and the drop goes on; a path longer than the
// longest one taken is refused like an input that cannot be opened, never
// converted cut short. A read or write error in the middle of a file shows an
// error box naming the file and ends the drop. The boxes belong to owner.
void ConvertDroppedFiles(const DroppedFiles& drop, FileSystem& files, HWND owner);

}  // namespace tarvik::shell
