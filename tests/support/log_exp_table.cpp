// Writes LOG's or EXP's results (C = 1.0, D = 0) for every ACC from -2^23 to
// 2^23 - 1, in order, as 32-bit little-endian words on standard output: the
// simulated chip runs "clr; rdax ADCL, 1.0; log 1.0, 0; wrax DACL, 0" (or
// exp) on an input that holds each ACC once.
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "fv1_chip.h"
#include "fv1_instruction_set.h"
#include "fv1_registers.h"

namespace {

using namespace tarvik::simulating;
namespace set = tarvik::listing::instruction_set;

// Builds one instruction word from the form's fixed bits, then ORs each value into the form's
// fields in the order given, masked to the field's width and moved to its shift, so the values
// must follow the form's field order.
std::uint32_t Encode(std::string_view mnemonic, std::initializer_list<std::uint32_t> values) {
    const set::Form& form = set::FormOf(mnemonic);
    std::uint32_t word = form.fixed;
    std::size_t i = 0;
    for (const std::uint32_t value : values) {
        const set::Field& field = form.fields[i++];
        word |= (value & set::Ones(field.width)) << field.shift;
    }
    return word;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::string_view(argv[1]) != "log" && std::string_view(argv[1]) != "exp")) {
        std::fprintf(stderr, "usage: log_exp_table log|exp\n");
        return 2;
    }
    // The 1u << 14 coefficients are the 1.0 of rdax and of LOG's or EXP's C, and argv[1] is used
    // as the mnemonic itself, which the check above limits to "log" or "exp".
    const std::array<std::uint32_t, 4> words{
        Encode("clr", {}), Encode("rdax", {reg::kAdcl, 1u << 14}), Encode(argv[1], {1u << 14, 0}),
        Encode("wrax", {reg::kDacl, 0})};
    std::array<std::uint8_t, kProgramBytes> bytes{};
    // Each program word after the four instructions is skp 0, 0, and each word is stored high byte
    // first, so 0x12345678 becomes 12 34 56 78.
    for (std::size_t i = 0; i < kProgramWords; ++i) {
        const std::uint32_t word = i < words.size() ? words[i] : Encode("skp", {0, 0});
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
    }
    Fv1Chip chip(Decode(bytes), {0, 0, 0});
    // 2^24 inputs in blocks of 2^16 make 256 runs; samples are interleaved in pairs, and only the
    // even slot, the one the program reads through ADCL, is set, so the odd slots stay zero.
    constexpr std::size_t kBlock = 1 << 16;
    std::vector<Word> in(2 * kBlock), out(2 * kBlock);
    std::vector<std::uint8_t> results(4 * kBlock);
    for (std::int64_t acc = kMinWord; acc <= kMaxWord; acc += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i)
            in[2 * i] = static_cast<Word>(acc + static_cast<std::int64_t>(i));
        chip.Run(in, out);
        for (std::size_t i = 0; i < kBlock; ++i) {
            // Results go out low byte first, the reverse of the program bytes above, so 0x12345678
            // is written as 78 56 34 12.
            const auto result = static_cast<std::uint32_t>(out[2 * i]);
            for (std::size_t b = 0; b < 4; ++b)
                results[4 * i + b] = static_cast<std::uint8_t>(result >> (8 * b));
        }
        // A short write to standard output ends the run with 1, apart from the usage error's 2.
        if (std::fwrite(results.data(), 1, results.size(), stdout) != results.size()) return 1;
    }
    return 0;
}
