// A session with the fv1_programmer firmware on a serial port: find it, then
// write programs into the FV-1's EEPROM and verify them, or read the EEPROM.
// Results are codes and values; the front end chooses the words.
//
// Writing goes in pieces of one 32-byte page. The board accepts a piece as
// soon as it has left its receive buffer, so the next piece travels while
// the EEPROM writes the last one; the board reads every page back and
// compares it, so verifying costs no trip over the wire. Never more than the
// board's receive buffer holds is on its way unacknowledged. A piece the
// board refuses as damaged, or does not answer, is sent again. The pieces go
// in order, program after program; those on their way when the session
// stops (at most three) name the programs that may be incomplete.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame.h"
#include "program_layout.h"
#include "serial_port.h"

namespace tarvik::board {

struct Link;

inline constexpr unsigned kProtocolVersion = protocol::kVersion;
inline constexpr std::uint8_t kEepromBusAddress = protocol::kEepromAddress;

// The timing of a session. An Uno resets when its port opens and its boot
// loader drops what comes in the first half second or so: hello is sent
// again and again for `helloFor`; nothing that answers within `answerWithin`
// is no programmer. Once it has answered, a request without an answer within
// `resendAfter` is sent again; a programmer silent for `silentAfter` is gone.
struct Timing {
    std::chrono::milliseconds helloEvery{100};
    std::chrono::milliseconds helloFor{3000};
    std::chrono::milliseconds answerWithin{5000};
    std::chrono::milliseconds resendAfter{250};
    std::chrono::milliseconds silentAfter{2000};
};

using Clock = std::function<std::chrono::steady_clock::time_point()>;
// Bytes done of bytes to do.
using Progress = std::function<void(std::size_t done, std::size_t total)>;
// Asked between pieces: true stops the session after the pieces on their way.
using ShouldStop = std::function<bool()>;

// What went wrong. The fields after `kind` hold its values.
struct Problem {
    enum class Kind {
        None,
        NoAnswer,      // nothing answered as the programmer does; strayBytes came
        Version,       // the programmer speaks another protocol version: version
        NoEeprom,      // no EEPROM acknowledges at its I2C address
        LineDropped,   // the port failed: reason, the system's text (may be empty)
        Silent,        // the programmer stopped answering
        Refused,       // the programmer refused a request as malformed
        EepromSilent,  // the EEPROM stopped acknowledging: address
        WriteFailed,   // the EEPROM refused a data byte: address
        ReadFailed,    // the EEPROM gave fewer bytes than asked: address
        Mismatch,      // a byte read back differs: address, read, expected
        Cancelled,     // the caller asked to stop
    };
    Kind kind = Kind::None;
    std::u16string reason;
    std::size_t strayBytes = 0;
    unsigned version = 0;
    std::uint16_t address = 0;
    std::uint8_t read = 0;
    std::uint8_t expected = 0;

    explicit operator bool() const { return kind != Kind::None; }
};

// What the programmer said in answer to hello.
struct BoardInfo {
    unsigned version = 0;
    bool eeprom = false;
};

struct ConnectResult {
    Problem problem;
    BoardInfo info;
};

// Which programs are in the EEPROM as they were meant, and which may be
// partly written when the session stopped: those with a piece sent and not
// verified. That is one program, or two when the session stopped while the
// last piece of one and the first of the next were on their way; none after
// a cancellation at a program's end.
struct WriteResult {
    Problem problem;
    std::vector<std::size_t> written;
    std::vector<std::size_t> incomplete;
};

struct ReadResult {
    Problem problem;
    std::vector<std::uint8_t> bytes;  // all of the EEPROM, when there is no problem
};

class Programmer {
public:
    using Image = std::array<std::uint8_t, kBankBytes>;

    explicit Programmer(SerialPort& port, Clock clock = std::chrono::steady_clock::now,
                        Timing timing = {});

    // Says hello until the programmer answers: its version must be ours and
    // an EEPROM must acknowledge. Every other call needs this first.
    // `cancelled` is asked while it waits.
    ConnectResult Connect(const ShouldStop& cancelled = {});

    // Writes the programs (indices 0 to 7, in ascending order) from the
    // image, each whole, and verifies every byte; leaves the others alone.
    WriteResult Write(const Image& image, const std::vector<std::size_t>& programs,
                      const Progress& progress = {}, const ShouldStop& cancelled = {});

    // Reads all of the EEPROM.
    ReadResult Read(const Progress& progress = {}, const ShouldStop& cancelled = {});

private:
    std::chrono::steady_clock::time_point Now() const { return clock_(); }
    void Send(std::uint8_t type, std::uint8_t sequence, std::span<const std::uint8_t> payload);
    // Waits for frames until the deadline; false when none came.
    bool Receive(std::chrono::steady_clock::time_point deadline, std::vector<Frame>& frames);
    // What a batch of requests needs of the session.
    Link MakeLink();

    SerialPort& port_;
    Clock clock_;
    Timing timing_;
    FrameDecoder decoder_;
};

}  // namespace tarvik::board
