// The system's own text for a Win32 error code.
#pragma once

#include <windows.h>

#include <string>

namespace tarvik {

std::u16string SystemErrorText(DWORD error);

}  // namespace tarvik
