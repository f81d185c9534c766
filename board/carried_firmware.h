// The fv1_programmer firmware tarvik-cli and the page carry, as the build made it from
// firmware/: its data bytes and their flash addresses.
#pragma once

#include <vector>

#include "boot_loader.h"

namespace tarvik::board {

// Empty when the build had no firmware (no avr-gcc or no srec_cat).
std::vector<FlashBytes> CarriedFirmware();

}  // namespace tarvik::board
