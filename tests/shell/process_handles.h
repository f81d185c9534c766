// The kernel handles the test's own process holds, the window's included.
#pragma once

#include <cstddef>
#include <string>

namespace tarvik::test {

struct HandleCount {
    std::size_t count = 0;
    std::string source;  // how it was counted
};

// GetProcessHandleCount where it counts. Wine 8 answers 0 there whatever the
// process holds; the system's table of open handles then gives the count.
HandleCount CountOwnHandles();

}  // namespace tarvik::test
