// fv1-eeprom-sim: runs the EEPROM writer sketch on a simulated Arduino Uno
// with a 24LC32A on its I2C bus. See command_line.cpp for its usage.
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "simulation.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = fv1sim::ParseCommandLine(args);
    if (parsed.help) {
        std::cout << fv1sim::kUsage;
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "fv1-eeprom-sim: " << parsed.error << '\n' << fv1sim::kUsage;
        return 2;
    }
    return fv1sim::Simulate(*parsed.options, std::cout, std::cerr);
}
