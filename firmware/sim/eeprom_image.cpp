/*
 * Reads an EEPROM image whole and checks its length, and writes one through a temporary file
 * beside the destination that is filled, synced, closed and only then renamed over it. Both
 * functions report failures through the caller's error string. A missing file on reading is not an
 * error.
 */
#include "eeprom_image.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fv1sim {
namespace {

std::string SystemError() {
    return std::strerror(errno);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadImage(const std::string& path, std::size_t size,
                                              std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // A missing file leaves `error` as the caller left it, so callers tell an absent image
        // from a failed one by whether `error` is empty.
        if (errno == ENOENT) return std::nullopt;
        error = path + ": cannot read the EEPROM image (" + SystemError() + ")";
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // A file of any other length is refused; for example, 4095 bytes for a size of 4096. A stream
    // error is reported the same way, with both byte counts.
    if (file.bad() || bytes.size() != size) {
        error = path + ": an image of this EEPROM holds " + std::to_string(size) +
                " bytes, this file " + std::to_string(bytes.size());
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool WriteImage(const std::string& path, std::span<const uint8_t> memory, std::string& error) {
    std::error_code ignored;
    std::filesystem::path destination(path);
    // A link is resolved so that the rename replaces the file it points at rather than the link.
    if (std::filesystem::is_symlink(destination, ignored)) {
        destination = std::filesystem::weakly_canonical(destination, ignored);
    }
    // (Built piece by piece: GCC 12 warns wrongly about "." + a string.)
    std::string name(1, '.');
    name += destination.filename().string();
    name += ".fv1sim-XXXXXX";
    std::string temporary = (destination.parent_path() / name).string();
    // mkstemp replaces the six X's in place in `temporary` and creates the file readable only by
    // its owner.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": cannot write the EEPROM image (" + SystemError() + ")";
        return false;
    }
    // The mode a new file gets, or the one the image had.
    struct stat info {};
    mode_t mode = 0;
    if (::stat(destination.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022, a new image gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (written && done < memory.size()) {
        const ssize_t count = ::write(fd, memory.data() + done, memory.size() - done);
        // An interrupted write is retried; a zero or failed write ends the loop with `written`
        // false.
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<std::size_t>(count);
    }
    // The data reaches the disk before the rename, so the renamed file never holds fewer bytes.
    if (written) written = ::fsync(fd) == 0;
    std::string reason = written ? "" : SystemError();
    // A failed close counts only if everything before it succeeded, so the first failure's reason
    // is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = SystemError();
    }
    if (written && ::rename(temporary.c_str(), destination.c_str()) == 0) return true;
    if (written) reason = SystemError();
    // On any failure the temporary file is removed and `path` keeps its old contents.
    error = path + ": cannot write the EEPROM image (" + reason + ")";
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace fv1sim
