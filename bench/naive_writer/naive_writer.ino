// naive_writer: the benchmark's peer, an EEPROM writer of the kind often
// shared for the FV-1: one byte per transmission and a fixed delay(10) for
// the write cycle, then every byte read back on its own. Built with the
// bank's header as ROM.h, as fv1_eeprom_writer is (firmware/Makefile, make
// writer WRITER=naive_writer WRITER_DIR=bench/naive_writer); its last line
// is fv1-eeprom-sim's success line.

#include <Wire.h>

#include "ROM.h"

const unsigned char* const kPrograms[8] = {ROM_00, ROM_01, ROM_02, ROM_03,
                                           ROM_04, ROM_05, ROM_06, ROM_07};

uint8_t bankByte(uint16_t address) {
    return pgm_read_byte(kPrograms[address / 512] + address % 512);
}

void setup() {
    Serial.begin(115200);
    Wire.begin();
    for (uint16_t address = 0; address < 4096; ++address) {
        Wire.beginTransmission(0x50);
        Wire.write(highByte(address));
        Wire.write(lowByte(address));
        Wire.write(bankByte(address));
        Wire.endTransmission();
        delay(10);
    }
    for (uint16_t address = 0; address < 4096; ++address) {
        Wire.beginTransmission(0x50);
        Wire.write(highByte(address));
        Wire.write(lowByte(address));
        Wire.endTransmission();
        Wire.requestFrom(0x50, 1);
        if (Wire.read() != bankByte(address)) {
            Serial.println("error: a byte differs");
            return;
        }
    }
    Serial.println("done: 4096 bytes written and verified");
}

void loop() {}
