// tarvik-cli.exe ended by a console event while its bank is staged: the
// staged files go with it, and it ends as the system ends a program on Ctrl-C.
// The test gives itself a console of its own, so that an event it sends
// reaches only itself and the program it started there.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace tarvik {
namespace {

using test::ReadBytes;
using test::WriteBytes;

constexpr char kOldBank[] =
    "// ROM_00: an earlier bank\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n";

// Owns a handle of the system's.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Ignores the console events it sends itself while it lives.
class OwnConsole {
public:
    OwnConsole() {
        FreeConsole();
        allocated_ = AllocConsole() != 0;
        SetConsoleCtrlHandler(Ignore, TRUE);
    }
    ~OwnConsole() {
        SetConsoleCtrlHandler(Ignore, FALSE);
        if (allocated_) FreeConsole();
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;
    bool allocated() const { return allocated_; }

private:
    static BOOL WINAPI Ignore(DWORD) { return TRUE; }
    bool allocated_ = false;
};

TEST(ConsoleEvents, EndingBankModeLeavesNoStagedFile) {
    const OwnConsole console;
    ASSERT_TRUE(console.allocated());
    // Wine delivers Ctrl-C to a console's processes, but not Ctrl-Break.
    for (const DWORD event : {DWORD{CTRL_C_EVENT}}) {
        SCOPED_TRACE(event);
        test::TempDir dir;
        WriteBytes(dir / "good.hex", ":0400000001020304F2\n");
        WriteBytes(dir / "bank.h", kOldBank);
        const std::string before = dir.Listing();

        // A pipe nobody reads: writing the 4096 bytes of the image there
        // waits, with bank.h staged.
        const std::wstring pipeName = L"\\\\.\\pipe\\tarvik-console-events-" +
                                      std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(event);
        // Every look at the path (what it is, which file) takes one waiting
        // end.
        std::vector<std::unique_ptr<OwnedHandle>> pipe;
        for (int i = 0; i < 8; ++i) {
            pipe.push_back(std::make_unique<OwnedHandle>(
                CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr)));
            ASSERT_NE(pipe.back()->get(), INVALID_HANDLE_VALUE) << GetLastError();
        }

        std::wstring command = L"tarvik-cli.exe --bank bank.h --bin " + pipeName + L" good.hex";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(TARVIK_CLI_EXE, command.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, dir.path().c_str(), &startup, &process))
            << GetLastError();
        const OwnedHandle child(process.hProcess);
        const OwnedHandle thread(process.hThread);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dir.Listing() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(dir.Listing().starts_with("bank.h good.hex ~bank.h.tarvik-")) << dir.Listing();
        // Still waiting on the pipe.
        EXPECT_EQ(WaitForSingleObject(child.get(), 200), WAIT_TIMEOUT);

        ASSERT_TRUE(GenerateConsoleCtrlEvent(event, 0)) << GetLastError();
        ASSERT_EQ(WaitForSingleObject(child.get(), 20000), WAIT_OBJECT_0);
        DWORD status = 0;
        ASSERT_TRUE(GetExitCodeProcess(child.get(), &status));
        EXPECT_EQ(status, DWORD{STATUS_CONTROL_C_EXIT});  // as without a staged file
        EXPECT_EQ(dir.Listing(), before);
        EXPECT_EQ(ReadBytes(dir / "bank.h"), kOldBank);
    }
}

}  // namespace
}  // namespace tarvik
