// The EEPROM's 4,096 bytes as a file: read at start, written at the end.
#pragma once

#include <optional>
#include <string>

#include "eeprom_24lc32a.h"

namespace fv1sim {

// The image's bytes; nothing when the file does not exist. Sets `error` and
// gives nothing when it exists but cannot be read or is not 4,096 bytes.
std::optional<Eeprom24lc32a::Memory> ReadImage(const std::string& path, std::string& error);

// Writes the image beside `path` and renames it into place, so that the file
// is either the old one or the whole new one; a link at `path` is followed.
// Sets `error` and returns false on failure, leaving `path` as it was.
bool WriteImage(const std::string& path, const Eeprom24lc32a::Memory& memory, std::string& error);

}  // namespace fv1sim
