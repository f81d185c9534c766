#include "terminal.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>

#include "ending_signals_posix.h"
#endif

namespace tarvik::cli {

namespace {

// A signal handler can only leave a mark where the program looks: this flag
// is the one piece of state of the whole program, set from the handler and
// read between pieces of work while an InterruptCatcher lives.
volatile std::sig_atomic_t interrupted = 0;

#ifdef _WIN32
// Windows ends a program five seconds after its console window is closed
// (sooner if its handlers return); the work is given most of that time to
// stop as on Ctrl-C.
constexpr DWORD kCloseGraceMilliseconds = 4000;

// Runs on a thread of the system's own. When the console is closed, the
// program goes whatever the handler does: this thread waits while the work
// stops and the program ends with its own exit status; if the time runs
// out, the handlers registered before this one (the staged files') run.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        interrupted = 1;
        return TRUE;
    }
    if (event == CTRL_CLOSE_EVENT) {
        interrupted = 1;
        Sleep(kCloseGraceMilliseconds);
    }
    return FALSE;
}
#else
void OnInterrupt(int) {
    interrupted = 1;
}
#endif

// The blocks of East Asian wide characters in the Basic Multilingual Plane
// (Unicode's EastAsianWidth W and F): kana, CJK ideographs and symbols,
// Hangul, full-width forms.
bool IsWide(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

std::size_t StandardErrorColumns() {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
#endif
}

class SystemTerminal final : public Terminal {
public:
    bool ErrorIsTerminal() const override { return StandardErrorIsTerminal(); }
    std::size_t ErrorColumns() const override { return StandardErrorColumns(); }
    std::unique_ptr<Interrupts> CatchInterrupts() override {
        return std::make_unique<InterruptCatcher>();
    }
};

}  // namespace

Terminal& NativeTerminal() {
    static SystemTerminal terminal;
    return terminal;
}

std::size_t ColumnsOf(std::u16string_view text) {
    std::size_t columns = 0;
    for (const char16_t c : text) {
        if (c >= 0xDC00 && c <= 0xDFFF) continue;  // the second half of a pair
        columns += IsWide(c) ? 2 : 1;
    }
    return columns;
}

#ifdef _WIN32
struct InterruptCatcher::Held {
    Held() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
    ~Held() { SetConsoleCtrlHandler(OnConsoleControl, FALSE); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};
#else
struct InterruptCatcher::Held {
    EndingSignalsCaught signals{OnInterrupt};
};
#endif

InterruptCatcher::InterruptCatcher() {
    interrupted = 0;
    held_ = std::make_unique<Held>();
}

InterruptCatcher::~InterruptCatcher() = default;

bool InterruptCatcher::Interrupted() const {
    return interrupted != 0;
}

}  // namespace tarvik::cli
