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
//   the EEPROM writes; then the result, after the EEPROM has written the
//   bytes and the sketch has read them back and compared them. Requests are
//   taken in while the sketch waits for the EEPROM, so the next page is
//   ready when the last one is done;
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
#include "request_frames.h"

using namespace fv1_protocol;
using namespace fv1_frames;

// Wire sends at most BUFFER_LENGTH (32) bytes per transmission, two of them
// the address: a page takes two writes, and so two write cycles.
const uint8_t kWireData = BUFFER_LENGTH - 2;

static_assert(kMaxWrite <= BUFFER_LENGTH, "a page is read back in one transfer");
static_assert(kMaxRead % BUFFER_LENGTH == 0, "reads go in whole Wire transfers");

// The first byte that differs between what was meant and what was read back.
struct Mismatch {
    uint16_t address;
    uint8_t read;
    uint8_t expected;
};

static Receiver receiver;

// Sends the address and the bytes (a write when count > 0; with no stop,
// the address for a read that follows), trying again while the EEPROM does
// not acknowledge its address: it does not while a write cycle runs, so the
// transfer itself polls for the end of the cycle. Gives up after
// kBusyLimitMs: the EEPROM is busy for far too long, or not there. Meanwhile
// the next request comes in.
static uint8_t sendWhenReady(uint16_t address, const uint8_t* bytes, uint8_t count, bool stop) {
    const unsigned long start = millis();
    for (;;) {
        Wire.beginTransmission(kEepromAddress);
        Wire.write(highByte(address));
        Wire.write(lowByte(address));
        Wire.write(bytes, count);
        const uint8_t status = Wire.endTransmission(stop);
        // 2: the address was not acknowledged. Some TWI implementations (as
        // simavr's) report a busy EEPROM as 3, the first byte not
        // acknowledged; the EEPROM acknowledges every byte it takes.
        if ((status != 2 && status != 3) || millis() - start > kBusyLimitMs) return status;
        receiver.receive();
    }
}

static uint8_t statusOf(uint8_t wireStatus, uint8_t otherwise) {
    if (wireStatus == 0) return kStatusOk;
    return wireStatus == 2 ? kStatusNoAnswer : otherwise;  // 2: the address was not acknowledged
}

// Reads count bytes from address on, in transfers that fit Wire's buffer.
static uint8_t readEeprom(uint16_t address, uint8_t* bytes, uint8_t count) {
    for (uint8_t done = 0; done < count;) {
        const uint8_t chunk = count - done < BUFFER_LENGTH ? count - done : BUFFER_LENGTH;
        // The address, then a repeated start for the read.
        const uint8_t status =
            statusOf(sendWhenReady(address + done, 0, 0, false), kStatusReadFailed);
        if (status != kStatusOk) return status;
        if (Wire.requestFrom(kEepromAddress, chunk) != chunk) return kStatusReadFailed;
        for (uint8_t i = 0; i < chunk; ++i) bytes[done + i] = static_cast<uint8_t>(Wire.read());
        done += chunk;
    }
    return kStatusOk;
}

// The first of a page's writes: Wire sends at most kWireData bytes.
static uint8_t firstChunk(const Request& request) {
    const uint8_t count = request.length - 2;
    return count < kWireData ? count : kWireData;
}

static uint8_t startWrite(const Request& request) {
    return sendWhenReady(addressOf(request), request.payload + 2, firstChunk(request), true);
}

// The first chunk in Wire's transmit buffer, sent by endTransmission().
static void prepareFirstChunk(const Request& request) {
    const uint16_t address = addressOf(request);
    Wire.beginTransmission(kEepromAddress);
    Wire.write(highByte(address));
    Wire.write(lowByte(address));
    Wire.write(request.payload + 2, firstChunk(request));
}

// Sends the rest of a page's bytes (all of them unless the first chunk is
// already `started`), each chunk when the EEPROM has ended the write cycle
// of the one before.
static uint8_t writeChunks(const Request& request, bool started) {
    const uint16_t address = addressOf(request);
    const uint8_t* bytes = request.payload + 2;
    const uint8_t count = request.length - 2;
    uint8_t done = started ? firstChunk(request) : 0;
    while (done < count) {
        const uint8_t chunk = count - done < kWireData ? count - done : kWireData;
        const uint8_t status =
            statusOf(sendWhenReady(address + done, bytes + done, chunk, true), kStatusWriteFailed);
        if (status != kStatusOk) return status;
        done += chunk;
    }
    return kStatusOk;
}

// Reads a piece back into Wire's receive buffer, addressed, when the write
// cycle ends.
static uint8_t requestPiece(const Request& request) {
    const uint8_t count = request.length - 2;
    const uint8_t status =
        statusOf(sendWhenReady(addressOf(request), 0, 0, false), kStatusReadFailed);
    if (status != kStatusOk) return status;
    return Wire.requestFrom(kEepromAddress, count) == count ? kStatusOk : kStatusReadFailed;
}

// A whole page ends at its last byte, and the EEPROM's address counter counts
// on within the page (its five low bits), so it points at the page's start
// again: a read without an address reads the page back. That read is tried
// until the write cycle ends, and it leaves Wire's transmit buffer alone.
static uint8_t requestPage() {
    const unsigned long start = millis();
    while (Wire.requestFrom(kEepromAddress, kPageBytes) != kPageBytes) {
        if (millis() - start > kBusyLimitMs) return kStatusNoAnswer;
        receiver.receive();
    }
    return kStatusOk;
}

// Compares what Wire received with what the piece was meant to hold.
static uint8_t compare(const Request& request, Mismatch& mismatch) {
    const uint16_t address = addressOf(request);
    const uint8_t* bytes = request.payload + 2;
    const uint8_t count = request.length - 2;
    uint8_t status = kStatusOk;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t read = static_cast<uint8_t>(Wire.read());
        if (status == kStatusOk && read != bytes[i]) {
            mismatch.address = address + i;
            mismatch.read = read;
            mismatch.expected = bytes[i];
            status = kStatusMismatch;
        }
    }
    return status;
}

static bool wholePage(const Request& request) {
    return request.length - 2 == kPageBytes;
}

static void sayHello(const Request& request) {
    receiver.resume();
    // Acknowledge polling with an empty write.
    const unsigned long start = millis();
    uint8_t flags = 0;
    for (;;) {
        Wire.beginTransmission(kEepromAddress);
        if (Wire.endTransmission() == 0) flags |= kFlagEeprom;
        if (flags != 0 || millis() - start > kBusyLimitMs) break;
    }
    const HelloAnswer hello = {kVersion, flags};
    uint8_t payload[kHelloAnswerBytes];
    answer(kHelloAnswer, request.sequence, payload, encodeHelloAnswer(hello, payload));
}

static void sendResult(const Request& request, uint8_t status, const Mismatch& mismatch) {
    const Result result = {addressOf(request), status, mismatch.address, mismatch.read,
                           mismatch.expected};
    uint8_t payload[kMismatchResultBytes];
    answer(kResult, request.sequence, payload, encodeResult(result, payload));
}

// Writes pieces, each checked and accepted on its way in, one after the
// other while they come, and reads each back and compares it. While the
// EEPROM writes a whole page, the next piece, if it is here, waits in Wire's
// transmit buffer: its first chunk goes out as soon as the page has been read
// back, and the page is compared and its result sent while the EEPROM
// writes that chunk.
static void writePieces(const Request& first) {
    Request request = first;
    bool started = false;
    for (;;) {
        uint8_t status = writeChunks(request, started);
        const bool whole = wholePage(request);
        const bool next =
            status == kStatusOk && !receiver.halted() && receiver.ready() &&
            receiver.request().type == kWrite;
        Request following;
        if (next) {
            following = receiver.request();
            receiver.taken();
            if (whole) prepareFirstChunk(following);
        }
        if (status == kStatusOk) status = whole ? requestPage() : requestPiece(request);
        started = false;
        if (next && status == kStatusOk) {
            started = whole ? Wire.endTransmission() == 0 : startWrite(following) == 0;
        }
        Mismatch mismatch = {0, 0, 0};
        if (status == kStatusOk) status = compare(request, mismatch);
        if (status == kStatusMismatch && whole) {
            // Before a wrong byte is reported: the same read, addressed.
            status = requestPiece(request);
            if (status == kStatusOk) status = compare(request, mismatch);
        }
        sendResult(request, status, mismatch);
        // A piece already begun is finished; nothing after it.
        if (status != kStatusOk) receiver.halt();
        if (!next) return;
        request = following;
    }
}

static void readBytes(const Request& request) {
    if (request.length != 3) {
        refuse(request.sequence, kReasonRequest);
        return;
    }
    const uint16_t address = addressOf(request);
    const uint8_t count = request.payload[2];
    if (count == 0 || count > kMaxRead || address + count > kEepromBytes) {
        refuse(request.sequence, kReasonRequest);
        return;
    }
    uint8_t bytes[kMaxRead];
    const uint8_t status = readEeprom(address, bytes, count);
    if (status != kStatusOk) {
        const Mismatch none = {0, 0, 0};
        sendResult(request, status, none);
        return;
    }
    const DataHeader data = {address};
    uint8_t header[kDataHeaderBytes];
    Answer frame(kData, request.sequence, encodeDataHeader(data, header) + count);
    frame.put(header, kDataHeaderBytes);
    frame.put(bytes, count);
    frame.end();
}

void setup() {
    Serial.begin(kBaudRate);
    Wire.begin();
    // The 24LC32A takes 400 kHz; a bus held low by something else ends a
    // transfer after 25 ms instead of hanging the sketch.
    Wire.setClock(400000);
    Wire.setWireTimeout(25000, true);
}

void loop() {
    receiver.receive();
    if (!receiver.ready()) return;
    // A copy: the next request may come in while this one is handled.
    const Request request = receiver.request();
    receiver.taken();
    switch (request.type) {
        case kHello:
            sayHello(request);
            break;
        case kWrite:
            if (receiver.halted()) {
                refuse(request.sequence, kReasonHalted);  // accepted before the failure
                break;
            }
            writePieces(request);
            break;
        case kRead:
            readBytes(request);
            break;
        default:
            refuse(request.sequence, kReasonCommand);
            break;
    }
}
