#include "terminal.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvik::cli {

namespace {

// A signal handler can only leave a mark where the program looks: this flag
// is the one piece of state of the whole program, set from the handler and
// read between pieces of work while an InterruptCatcher lives.
volatile std::sig_atomic_t interrupted = 0;

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupted = 1;
    return TRUE;
}
#else
void OnInterrupt(int) {
    interrupted = 1;
}
#endif

}  // namespace

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

InterruptCatcher::InterruptCatcher() {
    interrupted = 0;
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
#endif
}

InterruptCatcher::~InterruptCatcher() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
#else
    ::sigaction(SIGINT, &previous_, nullptr);
#endif
}

bool InterruptCatcher::Interrupted() const {
    return interrupted != 0;
}

}  // namespace tarvik::cli
