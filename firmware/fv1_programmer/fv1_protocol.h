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
// The line: 8 data bits, no parity, one stop bit.
const uint32_t kBaudRate = 115200;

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

// The answers' payloads, laid out and read by the same code on both sides.
// A decoder takes the payload as it came and says whether it has this
// layout; an encoder writes one into `out` and returns its length.
const uint8_t kHelloAnswerBytes = sizeof kMagic + 2;  // magic, version, flags
const uint8_t kAcceptedBytes = 0;
const uint8_t kResultBytes = 3;          // address, status
const uint8_t kMismatchResultBytes = 7;  // ... and the wrong byte's address, read, expected
const uint8_t kDataHeaderBytes = 2;      // address, then the bytes read
const uint8_t kRefusedBytes = 1;         // reason

inline uint16_t readAddress(const uint8_t* bytes) {
    return static_cast<uint16_t>((static_cast<uint16_t>(bytes[0]) << 8) | bytes[1]);
}
inline void putAddress(uint8_t* out, uint16_t address) {
    out[0] = static_cast<uint8_t>(address >> 8);
    out[1] = static_cast<uint8_t>(address & 0xFF);
}

struct HelloAnswer {
    uint8_t version;
    uint8_t flags;
};
inline uint8_t encodeHelloAnswer(const HelloAnswer& answer, uint8_t* out) {
    for (uint8_t i = 0; i < sizeof kMagic; ++i) out[i] = kMagic[i];
    out[sizeof kMagic] = answer.version;
    out[sizeof kMagic + 1] = answer.flags;
    return kHelloAnswerBytes;
}
// A later version keeps the magic and the version where they are; the flags
// count only in ours.
inline bool decodeHelloAnswer(const uint8_t* payload, uint8_t length, HelloAnswer& answer) {
    if (length < sizeof kMagic + 1) return false;
    for (uint8_t i = 0; i < sizeof kMagic; ++i) {
        if (payload[i] != kMagic[i]) return false;
    }
    answer.version = payload[sizeof kMagic];
    answer.flags = length > sizeof kMagic + 1 ? payload[sizeof kMagic + 1] : 0;
    return true;
}

struct Result {
    uint16_t address;  // of the request
    uint8_t status;
    // With kStatusMismatch: the first wrong byte.
    uint16_t wrongAddress;
    uint8_t read;
    uint8_t expected;
};
inline uint8_t encodeResult(const Result& result, uint8_t* out);
inline bool decodeResult(const uint8_t* payload, uint8_t length, Result& result);

struct DataHeader {
    uint16_t address;  // of the first byte that follows the header
};
inline uint8_t encodeDataHeader(const DataHeader& header, uint8_t* out) {
    putAddress(out, header.address);
    return kDataHeaderBytes;
}
// The bytes read follow the header: length - kDataHeaderBytes of them.
inline bool decodeData(const uint8_t* payload, uint8_t length, DataHeader& header) {
    if (length <= kDataHeaderBytes) return false;
    header.address = readAddress(payload);
    return true;
}

inline uint8_t encodeRefused(uint8_t reason, uint8_t* out) {
    out[0] = reason;
    return kRefusedBytes;
}
inline bool decodeRefused(const uint8_t* payload, uint8_t length, uint8_t& reason) {
    if (length != kRefusedBytes) return false;
    reason = payload[0];
    return true;
}

// The largest answer payload; an answer is never longer than a frame may be.
const uint8_t kMaxAnswerPayload = kDataHeaderBytes + kMaxRead;
static_assert(kMinBody + kMaxAnswerPayload <= kMaxBody, "the largest read fits in a frame");
static_assert(kHeaderBytes + kMaxRequestBody + kCrcBytes <= kReceiveWindow,
              "a whole page's write fits in the board's receive buffer");
static_assert(kEepromBytes % kPageBytes == 0, "the EEPROM is whole pages");
static_assert(kEepromBytes % kMaxRead == 0, "the EEPROM is read in whole reads");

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

inline uint8_t encodeResult(const Result& result, uint8_t* out) {
    putAddress(out, result.address);
    out[2] = result.status;
    if (result.status != kStatusMismatch) return kResultBytes;
    putAddress(out + 3, result.wrongAddress);
    out[5] = result.read;
    out[6] = result.expected;
    return kMismatchResultBytes;
}
inline bool decodeResult(const uint8_t* payload, uint8_t length, Result& result) {
    // The wrong byte comes with status kStatusMismatch, and only with it.
    if (length != kResultBytes && length != kMismatchResultBytes) return false;
    const bool mismatch = payload[2] == kStatusMismatch;
    if (mismatch != (length == kMismatchResultBytes)) return false;
    result.address = readAddress(payload);
    result.status = payload[2];
    result.wrongAddress = mismatch ? readAddress(payload + 3) : 0;
    result.read = mismatch ? payload[5] : 0;
    result.expected = mismatch ? payload[6] : 0;
    return true;
}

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
