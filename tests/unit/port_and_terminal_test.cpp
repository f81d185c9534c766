// What the board commands decide from data: which Windows devices are USB
// serial ports, which paths are lines or terminals, and how many columns a
// text takes on a terminal.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "serial_port.h"
#include "terminal.h"

namespace tarvik {
namespace {

// Hardware IDs as Device Manager shows them for the devices of the Ports
// class: only those on a USB bus are taken by --flash auto.
TEST(SerialPorts, OnlyDevicesOnAUsbBusAreUsbSerialPorts) {
    const struct {
        std::u16string id;
        bool usb;
    } cases[] = {
        {u"USB\\VID_2341&PID_0043&REV_0001", true},             // an Uno's own USB chip (usbser)
        {u"USB\\VID_1A86&PID_7523&REV_0264", true},             // a CH340 clone
        {u"usb\\vid_10c4&pid_ea60", true},                      // letter case does not matter
        {u"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", true},  // FTDI's own bus driver
        {u"ACPI\\PNP0501", false},                              // the board's COM1
        {u"BTHENUM\\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002", false},
        {u"PCI\\VEN_1C00&DEV_3253", false},  // a serial card
        {u"USBPRINT\\HP", false},            // not the USB bus itself
        {u"USB\\", false},
        {u"USB", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUsbHardwareId(c.id), c.usb)
            << std::string(c.id.begin(), c.id.end());  // ASCII only
    }
}

// A path that bytes would go into a line through, never into a file.
TEST(SerialPorts, LinesAndTerminalsAreToldFromFiles) {
#ifdef _WIN32
    for (const char16_t* line : {u"COM3", u"com1", u"COM9.bin", u"C:\\work\\COM3 .bin",
                                 u"\\\\.\\COM12", u"CONOUT$", u"con", u"\\\\.\\CON"}) {
        EXPECT_TRUE(IsLineOrTerminal(line))
            << std::string(line, line + std::u16string_view(line).size());
    }
    for (const char16_t* file : {u"COM10", u"COM0", u"COM", u"COMX", u"chip.bin", u"icon.bin",
                                 u"C:\\COM3\\chip.bin", u"NUL", u"\\\\.\\COM0"}) {
        EXPECT_FALSE(IsLineOrTerminal(file))
            << std::string(file, file + std::u16string_view(file).size());
    }
#else
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string pts = ::ptsname(master);
    EXPECT_TRUE(IsLineOrTerminal(std::u16string(pts.begin(), pts.end()))) << pts;
    EXPECT_FALSE(IsLineOrTerminal(u"/dev/null"));
    EXPECT_FALSE(IsLineOrTerminal(u"/dev/zero"));
    EXPECT_FALSE(IsLineOrTerminal(u"/no/such/file"));
    EXPECT_FALSE(IsLineOrTerminal(u"/"));
    ::close(master);
#endif
}

#ifndef _WIN32
// A board unplugged: the system may tell it as the end of the input or as an
// I/O error, before or after the bytes still on their way, and on a read, a
// write or a change of rate. Every way gives the same PortError, without the
// system's text ("the line dropped", not "... (Input/output error)").
TEST(SerialPorts, AnUnpluggedLineFailsAlikeEveryWay) {
    using Use = std::function<void(SerialPort&)>;
    const auto readAll = [](SerialPort& port) {
        std::array<std::uint8_t, 64> buffer;
        for (int i = 0; i < 100; ++i) port.Read(buffer, std::chrono::milliseconds(200));
    };
    const struct {
        const char* what;
        std::string waiting;  // written by the board before it goes
        Use use;
    } cases[] = {
        {"a read", "", readAll},
        {"a read after the bytes on their way", "hello", readAll},
        {"a write", "", [](SerialPort& port) { port.Write(std::array<std::uint8_t, 3>{1, 2, 3}); }},
        {"a change of rate", "", [](SerialPort& port) { port.SetBaud(57600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int board = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(board, 0);
        ASSERT_EQ(::grantpt(board), 0);
        ASSERT_EQ(::unlockpt(board), 0);
        const std::string name = ::ptsname(board);
        PortOpenResult opened = OpenSerialPort(std::u16string(name.begin(), name.end()));
        ASSERT_NE(opened.port, nullptr) << static_cast<int>(opened.problem);
        if (!c.waiting.empty()) {
            ASSERT_EQ(::write(board, c.waiting.data(), c.waiting.size()),
                      static_cast<ssize_t>(c.waiting.size()));
        }
        ::close(board);
        try {
            c.use(*opened.port);
            ADD_FAILURE() << "no PortError";
        } catch (const PortError& error) {
            EXPECT_EQ(error.reason(), u"");
        }
    }
}
#endif

TEST(Terminal, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(cli::ColumnsOf(u""), 0u);
    EXPECT_EQ(cli::ColumnsOf(u"[##--] 512/512 bytes"), 20u);
    EXPECT_EQ(cli::ColumnsOf(u"512/512バイト"), 13u);
    EXPECT_EQ(cli::ColumnsOf(u"中断しました"), 12u);
    EXPECT_EQ(cli::ColumnsOf(u"ＡＢ ｱ"), 6u);  // full-width forms, a half-width kana
    EXPECT_EQ(cli::ColumnsOf(u"é"), 1u);
}

}  // namespace
}  // namespace tarvik
