// Example firmware for an ATmega328P that carries a bank of eight FV-1
// programs in flash and copies each one into the FV-1's serial EEPROM.
//
// fv1_bank.h is made by tarvik-cli from the bank's Intel HEX file (see the
// Makefile): it declares ROM_00 ... ROM_07, 512 bytes each, in PROGMEM, so the
// bytes are read with pgm_read_byte.
#include <avr/pgmspace.h>
#include <stdint.h>

#include "fv1_bank.h"

namespace {

const uint16_t kProgramSize = 512;
const uint8_t kPageSize = 32;  // page size of a 24LC32A EEPROM

const unsigned char* const kPrograms[] = {ROM_00, ROM_01, ROM_02, ROM_03,
                                          ROM_04, ROM_05, ROM_06, ROM_07};
const uint8_t kProgramCount = sizeof kPrograms / sizeof kPrograms[0];

static_assert(sizeof ROM_00 == kProgramSize && sizeof ROM_07 == kProgramSize,
              "an FV-1 program is 512 bytes");

// Stands in for the I2C page write of a real board: address high, address
// low, then the page's bytes, all to one register.
volatile uint8_t eepromBus;

void EepromWritePage(uint16_t address, const uint8_t* page, uint8_t length) {
    eepromBus = static_cast<uint8_t>(address >> 8);
    eepromBus = static_cast<uint8_t>(address);
    for (uint8_t i = 0; i < length; ++i) eepromBus = page[i];
}

// Copies program `slot` from flash to its place in the EEPROM, page by page.
void CopyProgram(uint8_t slot) {
    const unsigned char* program = kPrograms[slot];
    uint8_t page[kPageSize];
    for (uint16_t offset = 0; offset < kProgramSize; offset += kPageSize) {
        for (uint8_t i = 0; i < kPageSize; ++i) page[i] = pgm_read_byte(program + offset + i);
        EepromWritePage(static_cast<uint16_t>(slot * kProgramSize + offset), page, kPageSize);
    }
}

}  // namespace

int main() {
    for (uint8_t slot = 0; slot < kProgramCount; ++slot) CopyProgram(slot);
    for (;;) {
    }
}
