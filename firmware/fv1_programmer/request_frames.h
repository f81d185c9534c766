// The sketch's side of the framing (PROTOCOL.md, fv1_protocol.h): requests
// taken in byte by byte and checked, answers sent with their CRC.
#pragma once

#include <Arduino.h>

#include "fv1_protocol.h"

namespace fv1_frames {

using namespace fv1_protocol;

const uint8_t kMaxPayload = kMaxRequestBody - kMinBody;

// A request as it arrived, its CRC checked.
struct Request {
    uint8_t type;
    uint8_t sequence;
    uint8_t length;  // of the payload
    uint8_t payload[kMaxPayload];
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
    void put(const uint8_t* bytes, uint8_t count) {
        for (uint8_t i = 0; i < count; ++i) put(bytes[i]);
    }
    void end() {
        Serial.write(highByte(crc_));
        Serial.write(lowByte(crc_));
    }

private:
    uint16_t crc_;
};

// Sends an answer whose payload is laid out in `payload`.
static void answer(uint8_t type, uint8_t sequence, const uint8_t* payload, uint8_t length) {
    Answer frame(type, sequence, length);
    frame.put(payload, length);
    frame.end();
}

static void refuse(uint8_t sequence, uint8_t reason) {
    uint8_t payload[kRefusedBytes];
    answer(kRefused, sequence, payload, encodeRefused(reason, payload));
}

static uint16_t addressOf(const Request& request) {
    return readAddress(request.payload);
}

// A write holds one to 32 bytes within one page of the EEPROM.
static bool validWrite(const Request& request) {
    if (request.length < 3) return false;
    const uint16_t address = addressOf(request);
    const uint16_t last = address + (request.length - 2) - 1;
    return last < kEepromBytes && address / kPageBytes == last / kPageBytes;
}

// Takes in requests byte by byte as they arrive, so that the next request is
// received while the EEPROM writes the last one: receive() is called from the
// main loop and while waiting for the EEPROM. A write is accepted as soon as
// it is whole and intact, which lets the host send the one after it.
// Bytes between frames are passed over. After a damaged frame, the rest of
// it is dropped until the line has been silent for kByteGapMs, and the
// refusal comes after the last byte the host sent.
class Receiver {
public:
    // After a write has failed the sketch writes nothing more until the next
    // hello: what the host sent before it heard of the failure is refused,
    // so that nothing is written that it does not know of.
    bool halted() const { return halted_; }
    void halt() { halted_ = true; }
    void resume() { halted_ = false; }

    // The request received whole, if one waits.
    bool ready() const { return ready_; }
    const Request& request() const { return request_; }
    void taken() { ready_ = false; }

    void receive() {
        while (!ready_) {
            const unsigned long now = millis();
            if (Serial.available() == 0) {
                if (state_ != kIdle && now - lastByte_ >= kByteGapMs) {
                    // Silence in the middle of a frame, or after a damaged one.
                    refuse(0, state_ == kDraining ? reason_ : kReasonIncomplete);
                    state_ = kIdle;
                }
                return;
            }
            take(static_cast<uint8_t>(Serial.read()));
            lastByte_ = now;
        }
    }

private:
    enum State { kIdle, kLength, kBody, kDraining };

    void take(uint8_t byte) {
        switch (state_) {
            case kIdle:
                if (byte == kStart) state_ = kLength;
                break;
            case kLength:
                if (byte < kMinBody || byte > kMaxRequestBody) {
                    drain(kReasonLength);
                    break;
                }
                length_ = byte;
                received_ = 0;
                crc_ = crcUpdate(kCrcInitial, byte);
                state_ = kBody;
                break;
            case kBody:
                if (received_ < length_) crc_ = crcUpdate(crc_, byte);
                body_[received_++] = byte;
                if (received_ == length_ + kCrcBytes) finish();
                break;
            case kDraining:
                break;
        }
    }

    void finish() {
        if (crc_ != ((static_cast<uint16_t>(body_[length_]) << 8) | body_[length_ + 1])) {
            drain(kReasonChecksum);
            return;
        }
        state_ = kIdle;
        request_.type = body_[0];
        request_.sequence = body_[1];
        request_.length = length_ - kMinBody;
        memcpy(request_.payload, body_ + kMinBody, request_.length);
        if (request_.type == kWrite) {
            if (!validWrite(request_) || halted_) {
                refuse(request_.sequence, halted_ ? kReasonHalted : kReasonRequest);
                return;
            }
            // Out of the receive buffer: the host may send the next.
            answer(kAccepted, request_.sequence, 0, kAcceptedBytes);
        }
        ready_ = true;
    }

    void drain(uint8_t reason) {
        state_ = kDraining;
        reason_ = reason;
    }

    State state_ = kIdle;
    uint8_t length_ = 0;    // of the body
    uint8_t received_ = 0;  // bytes of body and CRC
    uint16_t crc_ = 0;
    uint8_t reason_ = 0;
    unsigned long lastByte_ = 0;
    uint8_t body_[kMaxRequestBody + kCrcBytes];
    bool ready_ = false;
    bool halted_ = false;
    Request request_;
};

}  // namespace fv1_frames
