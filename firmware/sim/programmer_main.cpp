// fv1-programmer-sim: runs the programmer firmware on a simulated Arduino Uno
// whose serial line is a pseudo-terminal. See command_line.cpp for its usage.
#include <signal.h>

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
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return fv1sim::RunProgrammer(
        *parsed.options, [] { return stop_requested != 0; }, std::cout, std::cerr);
}
