// fv1-programmer-sim: runs the programmer firmware on a simulated Arduino Uno
// whose serial line is a pseudo-terminal. See command_line.cpp for its usage.
#include <signal.h>
#include <sys/resource.h>

#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "programmer_simulation.h"

namespace {

// Set by SIGINT and SIGTERM: the simulation ends and saves the EEPROM.
volatile sig_atomic_t stop_requested = 0;

void RequestStop(int) {
    stop_requested = 1;
}

// The board it stands for has a processor of its own, which keeps its pace
// however busy the host is; this one shares the host's and keeps the wall
// clock's pace only while it gets about half a core. Ahead of the host's other
// work where the system allows it (as root), so that a busy machine does not
// leave it behind; otherwise as it is. It sleeps whenever it is ahead.
void PutAheadOfTheHost() {
    ::setpriority(PRIO_PROCESS, 0, -10);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = fv1sim::ParseProgrammerCommandLine(args);
    if (parsed.help) {
        std::cout << fv1sim::kProgrammerUsage;
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "fv1-programmer-sim: " << parsed.error << '\n' << fv1sim::kProgrammerUsage;
        return 2;
    }
    PutAheadOfTheHost();
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return fv1sim::RunProgrammer(
        *parsed.options, [] { return stop_requested != 0; }, std::cout, std::cerr);
}
