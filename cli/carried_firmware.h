// The fv1_programmer firmware tarvik-cli carries, as the build made it from
// firmware/: its data bytes and their flash addresses.
#pragma once

#include <vector>

#include "boot_loader.h"

namespace tarvik::cli {

// Empty when the build had no firmware (no avr-gcc or no srec_cat).
std::vector<board::FlashBytes> CarriedFirmware();

}  // namespace tarvik::cli
