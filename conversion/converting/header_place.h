// What stands where a header is to be written, judged before anything there
// is replaced. With headers as bank inputs, "tarvik-cli --bank *.h" would take
// the first header for the output; a header of ROM arrays, as tarvik writes
// them, may be replaced, and anything else would be lost.
#pragma once

#include <string_view>

#include "file_io.h"

namespace tarvik {

enum class HeaderPlace {
    Free,       // nothing, an empty file, or no plain file (a device or pipe is written as it is)
    RomArrays,  // a file whose first line of code is "const unsigned char ROM_00[] PROGMEM = {"
    Other,      // anything else, also a file that cannot be read to be judged
};

// The first line of code is the first other than comments and blanks; it may
// hold values after the brace, as the header rewriter keeps them.
HeaderPlace JudgeHeaderPlace(std::u16string_view path, FileSystem& files);

}  // namespace tarvik
