// fv1_eeprom_writer: writes a bank of eight FV-1 programs into the FV-1's
// boot EEPROM, a 24LC32A (4 KB) at I2C address 0x50, and reads it all back.
//
// ROM.h is the header tarvik-cli writes from the bank's HEX file: eight arrays
// ROM_00 ... ROM_07 of 512 bytes each, in flash (PROGMEM). Put it into this
// sketch's folder as ROM.h, upload the sketch to an Arduino Uno and open the
// serial monitor at 115200 baud. The last line is either
//   done: 4096 bytes written and verified
// or a line beginning with "error:" that says what went wrong.
//
// Wiring: SDA to A4, SCL to A5, GND and 5 V; the EEPROM's A0, A1, A2 and WP
// to ground; pull-up resistors (4.7 kOhm) from SDA and SCL to 5 V. The FV-1
// must not drive the EEPROM's bus while the sketch writes it: hold it in
// reset or leave it unpowered.

#include <Wire.h>

#include "ROM.h"

const uint8_t kEepromAddress = 0x50;  // 7-bit address; A0, A1, A2 low
const uint16_t kProgramSize = 512;
const uint8_t kProgramCount = 8;
const uint16_t kBankSize = kProgramSize * kProgramCount;
// A write that runs past the end of a 32-byte page wraps to the page's start.
const uint8_t kPageSize = 32;
// Wire sends at most BUFFER_LENGTH (32) bytes per transmission; two of them
// are the address. 16 data bytes fit, and two writes fill a page.
const uint8_t kWriteChunk = 16;
const uint8_t kReadChunk = 32;
// The 24LC32A finishes a write within 5 ms; waiting longer means it is gone.
const unsigned long kWriteCycleLimitMs = 20;

static_assert(kPageSize % kWriteChunk == 0, "a write must not cross a page");
static_assert(kWriteChunk + 2 <= BUFFER_LENGTH, "a write must fit Wire's buffer");
static_assert(kReadChunk <= BUFFER_LENGTH, "a read must fit Wire's buffer");

// ROM.h must declare all eight arrays, ROM_00 ... ROM_07, of 512 bytes each.
// A missing one stops the compiler here with "'ROM_0n' was not declared",
// and a short one below, rather than writing what follows it in flash.
const unsigned char* const kPrograms[kProgramCount] = {
    ROM_00, ROM_01, ROM_02, ROM_03, ROM_04, ROM_05, ROM_06, ROM_07,  // all eight from ROM.h
};
static_assert(sizeof ROM_00 == kProgramSize, "ROM_00 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_01 == kProgramSize, "ROM_01 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_02 == kProgramSize, "ROM_02 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_03 == kProgramSize, "ROM_03 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_04 == kProgramSize, "ROM_04 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_05 == kProgramSize, "ROM_05 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_06 == kProgramSize, "ROM_06 in ROM.h must hold 512 bytes");
static_assert(sizeof ROM_07 == kProgramSize, "ROM_07 in ROM.h must hold 512 bytes");

// The byte of the bank at an EEPROM address, from flash.
uint8_t bankByte(uint16_t address) {
    return pgm_read_byte(kPrograms[address / kProgramSize] + address % kProgramSize);
}

// Prints 0x and `digits` upper-case hexadecimal digits.
void printHex(uint16_t value, uint8_t digits) {
    Serial.print(F("0x"));
    while (digits-- > 0) Serial.print((value >> (4 * digits)) & 0xF, HEX);
}

// Acknowledge polling: while the EEPROM writes, it does not acknowledge its
// address. Returns false when it has not answered within the limit.
bool waitForEeprom() {
    const unsigned long start = millis();
    for (;;) {
        Wire.beginTransmission(kEepromAddress);
        if (Wire.endTransmission() == 0) return true;
        if (millis() - start > kWriteCycleLimitMs) return false;
    }
}

void sendAddress(uint16_t address) {
    Wire.beginTransmission(kEepromAddress);
    Wire.write(highByte(address));
    Wire.write(lowByte(address));
}

// Writes the bank in chunks that never cross a page, waiting for each write
// cycle to end. Prints an error line and returns false on the first failure.
bool writeBank() {
    for (uint16_t address = 0; address < kBankSize; address += kWriteChunk) {
        sendAddress(address);
        for (uint8_t i = 0; i < kWriteChunk; ++i) Wire.write(bankByte(address + i));
        const uint8_t status = Wire.endTransmission();
        if (status != 0) {
            Serial.print(F("error: the EEPROM refused the write at "));
            printHex(address, 4);
            Serial.print(F(" (Wire status "));
            Serial.print(status);
            Serial.println(')');
            return false;
        }
        if (!waitForEeprom()) {
            Serial.print(F("error: the EEPROM did not finish the write at "));
            printHex(address, 4);
            Serial.print(F(" within "));
            Serial.print(kWriteCycleLimitMs);
            Serial.println(F(" ms"));
            return false;
        }
        if ((address + kWriteChunk) % kProgramSize == 0) {
            Serial.print(F("program "));
            Serial.print(address / kProgramSize);
            Serial.println(F(" written"));
        }
    }
    return true;
}

// Reads the whole EEPROM back and compares it with the bank in flash.
// Prints an error line naming the first wrong byte and returns false.
bool verifyBank() {
    for (uint16_t address = 0; address < kBankSize; address += kReadChunk) {
        sendAddress(address);
        const uint8_t status = Wire.endTransmission(false);  // repeated start follows
        if (status != 0 || Wire.requestFrom(kEepromAddress, kReadChunk) != kReadChunk) {
            Serial.print(F("error: reading "));
            Serial.print(kReadChunk);
            Serial.print(F(" bytes at "));
            printHex(address, 4);
            Serial.println(F(" failed"));
            return false;
        }
        for (uint8_t i = 0; i < kReadChunk; ++i) {
            const uint8_t read = Wire.read();
            const uint8_t expected = bankByte(address + i);
            if (read != expected) {
                Serial.print(F("error: address "));
                printHex(address + i, 4);
                Serial.print(F(" holds "));
                printHex(read, 2);
                Serial.print(F(", expected "));
                printHex(expected, 2);
                Serial.println();
                return false;
            }
        }
    }
    return true;
}

void setup() {
    Serial.begin(115200);
    Wire.begin();
    // A bus held low by something else ends a transfer after 25 ms instead
    // of hanging the sketch.
    Wire.setWireTimeout(25000, true);

    Serial.print(F("fv1_eeprom_writer: "));
    Serial.print(kBankSize);
    Serial.print(F(" bytes to the 24LC32A at I2C address "));
    printHex(kEepromAddress, 2);
    Serial.println();
    if (!waitForEeprom()) {
        Serial.print(F("error: no EEPROM answers at I2C address "));
        printHex(kEepromAddress, 2);
        Serial.println(F("; check SDA (A4), SCL (A5), pull-ups, A0-A2 and power"));
        return;
    }
    if (!writeBank()) return;
    Serial.println(F("verifying"));
    if (!verifyBank()) return;
    Serial.print(F("done: "));
    Serial.print(kBankSize);
    Serial.println(F(" bytes written and verified"));
}

void loop() {}
