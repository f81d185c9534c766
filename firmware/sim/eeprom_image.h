// An EEPROM's bytes as a file: read at start, written at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fv1sim {

// The image's bytes; nothing when the file does not exist. Sets `error` and
// gives nothing when it exists but cannot be read or does not hold `size`
// bytes.
std::optional<std::vector<uint8_t>> ReadImage(const std::string& path, std::size_t size,
                                              std::string& error);

// Writes the image beside `path` and renames it into place, so that the file
// is either the old one or the whole new one; a link at `path` is followed.
// Sets `error` and returns false on failure, leaving `path` as it was.
bool WriteImage(const std::string& path, std::span<const uint8_t> memory, std::string& error);

}  // namespace fv1sim
