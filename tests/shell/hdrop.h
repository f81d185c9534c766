// A shell drop made in the test's own process, as the shell hands one over.
#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

namespace tarvik::test {

// A DROPFILES block with the wide paths, in movable global memory. The
// window that receives it in WM_DROPFILES releases it.
HGLOBAL MakeDrop(const std::vector<std::filesystem::path>& paths);

}  // namespace tarvik::test
