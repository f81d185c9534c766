// The serial protocol between tarvik-cli and the fv1_programmer sketch
// (PROTOCOL.md tells it in prose): the numbers both sides must agree on and
// the frames' checksum. Valid C++11 for avr-g++ and C++20 for the host.
#ifndef FV1_PROTOCOL_H
#define FV1_PROTOCOL_H

#include <stdint.h>

namespace fv1_protocol {

// Raised when the frames or the commands change in a way the other side
// would misread.
const uint8_t kVersion = 1;

// A frame: kStart, the length of the body, the body (type, sequence number,
// payload), and the CRC of length and body, high byte first.
const uint8_t kStart = 0x7E;
const uint8_t kHeaderBytes = 2;  // kStart and the length
const uint8_t kCrcBytes = 2;
const uint8_t kMinBody = 2;  // type and sequence number
const uint8_t kMaxBody = 250;

// The 24LC32A: 4,096 bytes in pages of 32 at I2C address 0x50.
const uint8_t kEepromAddress = 0x50;
const uint16_t kEepromBytes = 4096;
const uint8_t kPageBytes = 32;

// A write carries at most one page, within one page; a read asks for at most
// kMaxRead bytes.
const uint8_t kMaxWrite = kPageBytes;
const uint8_t kMaxRead = 128;
// The longest body the board accepts: a write of a whole page.
const uint8_t kMaxRequestBody = kMinBody + 2 + kMaxWrite;

// The Uno's receive buffer holds 63 bytes (a ring of 64 with one kept free):
// the host never has more bytes of unacknowledged frames on their way.
const uint8_t kReceiveWindow = 63;

// Requests, host to board.
const uint8_t kHello = 0x01;  // payload: none
const uint8_t kWrite = 0x02;  // payload: address (2 bytes), 1..32 data bytes
const uint8_t kRead = 0x03;   // payload: address (2 bytes), count (1..kMaxRead)

// Answers, board to host; each carries the sequence number of its request.
const uint8_t kHelloAnswer = 0x81;  // payload: kMagic, kVersion, flags
const uint8_t kAccepted = 0x82;     // payload: none; the write left the receive buffer
const uint8_t kResult = 0x83;       // payload: address (2), status [, address (2), read, expected]
const uint8_t kData = 0x84;         // payload: address (2), the bytes read
const uint8_t kRefused = 0x85;      // payload: reason; sequence number 0 when unknown

const uint8_t kMagic[4] = {'F', 'V', '1', 'P'};
const uint8_t kFlagEeprom = 0x01;  // an EEPROM acknowledges at kEepromAddress

// kResult's status.
const uint8_t kStatusOk = 0;           // written and read back equal (or read)
const uint8_t kStatusNoAnswer = 1;     // the EEPROM did not acknowledge within kBusyLimitMs
const uint8_t kStatusWriteFailed = 2;  // the EEPROM refused a data byte
const uint8_t kStatusReadFailed = 3;   // the EEPROM gave fewer bytes than asked
const uint8_t kStatusMismatch = 4;     // a byte read back differs: its address, read, expected

// kRefused's reason. The first three mean "send it again".
const uint8_t kReasonChecksum = 1;    // the CRC does not match
const uint8_t kReasonIncomplete = 2;  // the frame stopped before its end
const uint8_t kReasonLength = 3;      // a length no request has
const uint8_t kReasonCommand = 4;     // an unknown type
const uint8_t kReasonRequest = 5;     // an address, count or page crossing out of range
const uint8_t kReasonHalted = 6;      // a write after one failed: nothing is written until hello

// Timing. The board gives up on a frame whose next byte does not come within
// kByteGapMs, and after a damaged frame waits for kByteGapMs of silence before
// it answers. The EEPROM ends a write cycle within 5 ms; acknowledge polling
// gives up after kBusyLimitMs.
const uint8_t kByteGapMs = 20;
const uint8_t kBusyLimitMs = 20;

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, most
// significant bit first; "123456789" gives 0x29B1.
const uint16_t kCrcInitial = 0xFFFF;
inline uint16_t crcUpdate(uint16_t crc, uint8_t byte) {
    crc = static_cast<uint16_t>(crc ^ (static_cast<uint16_t>(byte) << 8));
    for (uint8_t bit = 0; bit < 8; ++bit) {
        crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

}  // namespace fv1_protocol

#endif
