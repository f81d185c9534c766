// tarvik-cli: converts the files named on its command line, as a drop of those
// files onto the window does, and says what it noticed.
#pragma once

#include <string>
#include <vector>

#include "surroundings.h"

namespace tarvik::cli {

// arguments excludes the program name. Returns the exit status.
int Run(const std::vector<std::u16string>& arguments, const Surroundings& surroundings);

}  // namespace tarvik::cli
