// fv1_programmer: the board side of `tarvik-cli --flash` and `tarvik-cli
// --read`. Flashed once onto an Arduino Uno, it writes and reads the FV-1's
// boot EEPROM, a 24LC32A at I2C address 0x50, for whatever the host sends:
// nothing to recompile for another bank.
//
// The host speaks first, in frames with a length and a CRC (PROTOCOL.md,
// fv1_protocol.h). The sketch answers every request:
// - hello: the protocol's version and whether an EEPROM acknowledges;
// - write (at most one 32-byte page): "accepted" as soon as the frame has
//   left the serial receive buffer, so that the host sends the next one while
//   this one is written; then the result, after the EEPROM has written the
//   bytes and the sketch has read them back and compared them;
// - read (at most 128 bytes): the bytes.
// A damaged or incomplete frame is refused and never written; the host sends
// it again.
//
// Wiring: SDA to A4, SCL to A5, GND and 5 V; the EEPROM's A0, A1, A2 and WP
// to ground; pull-up resistors (4.7 kOhm) from SDA and SCL to 5 V. The FV-1
// must not drive the EEPROM's bus meanwhile: hold it off the bus or program
// the EEPROM out of its socket.

#include <Wire.h>

#include "fv1_protocol.h"

using namespace fv1_protocol;

// Wire sends at most BUFFER_LENGTH (32) bytes per transmission, two of them
// the address: a page takes two writes, and so two write cycles.
const uint8_t kWireData = BUFFER_LENGTH - 2;
const uint8_t kMaxPayload = kMaxRequestBody - kMinBody;

static_assert(kMaxWrite <= BUFFER_LENGTH, "a page is read back in one transfer");
static_assert(kMaxRead % BUFFER_LENGTH == 0, "reads go in whole Wire transfers");

// A request as it arrived, its CRC checked.
struct Request {
    uint8_t type;
    uint8_t sequence;
    uint8_t length;  // of the payload
    uint8_t payload[kMaxPayload];
};

// The first byte that differs between what was meant and what was read back.
struct Mismatch {
    uint16_t address;
    uint8_t read;
    uint8_t expected;
};

// Sends one frame, its CRC computed on the way.
class Answer {
public:
    Answer(uint8_t type, uint8_t sequence, uint8_t payloadLength) : crc_(kCrcInitial) {
        Serial.write(kStart);
        put(kMinBody + payloadLength);
        put(type);
        put(sequence);
    }
    void put(uint8_t byte) {
        crc_ = crcUpdate(crc_, byte);
        Serial.write(byte);
    }
    void put16(uint16_t value) {
        put(highByte(value));
        put(lowByte(value));
    }
    void end() {
        Serial.write(highByte(crc_));
        Serial.write(lowByte(crc_));
    }

private:
    uint16_t crc_;
};

// The next byte of a frame, or -1 when none comes within kByteGapMs.
static int nextByte() {
    const unsigned long start = millis();
    while (Serial.available() == 0) {
        if (millis() - start >= kByteGapMs) return -1;
    }
    return Serial.read();
}

// Refuses a request. After a damaged frame, waits until the line has been
// silent for kByteGapMs first, so that the rest of the frame is not taken for
// the next one, and the answer comes after the last byte the host sent.
static void refuse(uint8_t sequence, uint8_t reason, bool damaged) {
    if (damaged) {
        while (nextByte() >= 0) {
        }
    }
    Answer answer(kRefused, sequence, 1);
    answer.put(reason);
    answer.end();
}

// Reads the next request from the serial line. Bytes before a frame's start
// are passed over. Returns false when no request has come, or when one came
// damaged or incomplete (and was refused).
static bool readRequest(Request& request) {
    if (Serial.available() == 0 || Serial.read() != kStart) return false;
    const int length = nextByte();
    if (length < 0) {
        refuse(0, kReasonIncomplete, true);
        return false;
    }
    if (length < kMinBody || length > kMaxRequestBody) {
        refuse(0, kReasonLength, true);
        return false;
    }
    uint8_t body[kMaxRequestBody + kCrcBytes];
    for (uint8_t i = 0; i < length + kCrcBytes; ++i) {
        const int byte = nextByte();
        if (byte < 0) {
            refuse(0, kReasonIncomplete, true);
            return false;
        }
        body[i] = static_cast<uint8_t>(byte);
    }
    uint16_t crc = crcUpdate(kCrcInitial, static_cast<uint8_t>(length));
    for (uint8_t i = 0; i < length; ++i) crc = crcUpdate(crc, body[i]);
    if (crc != ((static_cast<uint16_t>(body[length]) << 8) | body[length + 1])) {
        refuse(0, kReasonChecksum, true);
        return false;
    }
    request.type = body[0];
    request.sequence = body[1];
    request.length = static_cast<uint8_t>(length - kMinBody);
    memcpy(request.payload, body + kMinBody, request.length);
    return true;
}

// Acknowledge polling: while it runs a write cycle, the EEPROM does not
// acknowledge its address. False when it has not answered within
// kBusyLimitMs: it is busy for far too long, or not there.
static bool waitForEeprom() {
    const unsigned long start = millis();
    for (;;) {
        Wire.beginTransmission(kEepromAddress);
        if (Wire.endTransmission() == 0) return true;
        if (millis() - start > kBusyLimitMs) return false;
    }
}

// Reads count bytes from address on, in transfers that fit Wire's buffer.
static uint8_t readEeprom(uint16_t address, uint8_t* bytes, uint8_t count) {
    if (!waitForEeprom()) return kStatusNoAnswer;
    for (uint8_t done = 0; done < count;) {
        const uint8_t chunk = count - done < BUFFER_LENGTH ? count - done : BUFFER_LENGTH;
        Wire.beginTransmission(kEepromAddress);
        Wire.write(highByte(address + done));
        Wire.write(lowByte(address + done));
        if (Wire.endTransmission(false) != 0) return kStatusReadFailed;  // repeated start follows
        if (Wire.requestFrom(kEepromAddress, chunk) != chunk) return kStatusReadFailed;
        for (uint8_t i = 0; i < chunk; ++i) bytes[done + i] = static_cast<uint8_t>(Wire.read());
        done += chunk;
    }
    return kStatusOk;
}

// Writes bytes within one page, waits for the write cycles to end, reads the
// bytes back and compares them.
static uint8_t writeAndVerify(uint16_t address, const uint8_t* bytes, uint8_t count,
                              Mismatch& mismatch) {
    for (uint8_t done = 0; done < count;) {
        const uint8_t chunk = count - done < kWireData ? count - done : kWireData;
        if (!waitForEeprom()) return kStatusNoAnswer;
        Wire.beginTransmission(kEepromAddress);
        Wire.write(highByte(address + done));
        Wire.write(lowByte(address + done));
        Wire.write(bytes + done, chunk);
        const uint8_t status = Wire.endTransmission();
        if (status == 2) return kStatusNoAnswer;  // its address was not acknowledged
        if (status != 0) return kStatusWriteFailed;
        done += chunk;
    }
    uint8_t readBack[kMaxWrite];
    const uint8_t status = readEeprom(address, readBack, count);
    if (status != kStatusOk) return status;
    for (uint8_t i = 0; i < count; ++i) {
        if (readBack[i] != bytes[i]) {
            mismatch.address = address + i;
            mismatch.read = readBack[i];
            mismatch.expected = bytes[i];
            return kStatusMismatch;
        }
    }
    return kStatusOk;
}

static uint16_t addressOf(const Request& request) {
    return (static_cast<uint16_t>(request.payload[0]) << 8) | request.payload[1];
}

static void sayHello(const Request& request) {
    const uint8_t flags = waitForEeprom() ? kFlagEeprom : 0;
    Answer answer(kHelloAnswer, request.sequence, sizeof kMagic + 2);
    for (uint8_t i = 0; i < sizeof kMagic; ++i) answer.put(kMagic[i]);
    answer.put(kVersion);
    answer.put(flags);
    answer.end();
}

static void sendResult(const Request& request, uint8_t status, const Mismatch& mismatch) {
    const bool detailed = status == kStatusMismatch;
    Answer answer(kResult, request.sequence, detailed ? 7 : 3);
    answer.put16(addressOf(request));
    answer.put(status);
    if (detailed) {
        answer.put16(mismatch.address);
        answer.put(mismatch.read);
        answer.put(mismatch.expected);
    }
    answer.end();
}

static void writePage(const Request& request) {
    if (request.length < 3) {
        refuse(request.sequence, kReasonRequest, false);
        return;
    }
    const uint16_t address = addressOf(request);
    const uint8_t count = request.length - 2;
    const uint16_t last = address + count - 1;
    if (last >= kEepromBytes || address / kPageBytes != last / kPageBytes) {
        refuse(request.sequence, kReasonRequest, false);
        return;
    }
    // The frame is out of the receive buffer: the host may send the next.
    Answer accepted(kAccepted, request.sequence, 0);
    accepted.end();
    Mismatch mismatch = {0, 0, 0};
    const uint8_t status = writeAndVerify(address, request.payload + 2, count, mismatch);
    sendResult(request, status, mismatch);
}

static void readBytes(const Request& request) {
    if (request.length != 3) {
        refuse(request.sequence, kReasonRequest, false);
        return;
    }
    const uint16_t address = addressOf(request);
    const uint8_t count = request.payload[2];
    if (count == 0 || count > kMaxRead || address + count > kEepromBytes) {
        refuse(request.sequence, kReasonRequest, false);
        return;
    }
    uint8_t bytes[kMaxRead];
    const uint8_t status = readEeprom(address, bytes, count);
    if (status != kStatusOk) {
        const Mismatch none = {0, 0, 0};
        sendResult(request, status, none);
        return;
    }
    Answer answer(kData, request.sequence, 2 + count);
    answer.put16(address);
    for (uint8_t i = 0; i < count; ++i) answer.put(bytes[i]);
    answer.end();
}

void setup() {
    Serial.begin(115200);
    Wire.begin();
    // The 24LC32A takes 400 kHz; a bus held low by something else ends a
    // transfer after 25 ms instead of hanging the sketch.
    Wire.setClock(400000);
    Wire.setWireTimeout(25000, true);
}

void loop() {
    Request request;
    if (!readRequest(request)) return;
    switch (request.type) {
        case kHello:
            sayHello(request);
            break;
        case kWrite:
            writePage(request);
            break;
        case kRead:
            readBytes(request);
            break;
        default:
            refuse(request.sequence, kReasonCommand, false);
            break;
    }
}
