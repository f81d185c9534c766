// tarvik-cli --flash and --read: the programs the FILEs give data to into
// the FV-1's EEPROM, verified, or the EEPROM into an image, through the
// fv1_programmer firmware on a serial port.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

// Reads every FILE as bank mode does, before the port is opened: a problem
// with a FILE sends nothing. Then writes each program a FILE gives data to,
// whole, and leaves the others on the EEPROM as they are.
int RunFlash(const Options& options, const Surroundings& surroundings, Printer& printer);

// Reads the EEPROM's 4,096 bytes into the image, which takes its place only
// when all were read.
int RunRead(const Options& options, const Surroundings& surroundings, Printer& printer);

// Installs the programmer firmware tarvik-cli carries through the Uno's boot
// loader, then says hello to it.
int RunInstall(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
