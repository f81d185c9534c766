// The system's own words for one of its error numbers: errno on POSIX (in the
// locale's character set), GetLastError() on Windows. Empty when the system
// has none.
#pragma once

#include <string>

namespace tarvik {

std::u16string SystemErrorText(unsigned long code);

}  // namespace tarvik
