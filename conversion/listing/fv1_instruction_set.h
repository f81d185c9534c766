// The FV-1's instruction set as tables: how each field of a word reads, the
// encodings the FV-1 assemblers write (as the FV-1's datasheet gives them),
// and the names of registers, LFOs, conditions and CHO's flags. The listing
// reads words with them and encodes its lines again with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarvik::listing::instruction_set {

// How a field's bits read in the source.
enum class Kind : std::uint8_t {
    Register,       // a name (ADCL, REG0…) or its number
    Real,           // a signed fixed-point number, written as a decimal
    Mask,           // 24 bits in hexadecimal
    Unsigned,       // a delay address, an amplitude or a rate in decimal
    Signed,         // a ramp rate: two's complement in decimal
    Conditions,     // SKP's conditions: RUN|ZRC…, or 0
    Skip,           // SKP's offset: a label, or the number
    SinLfo,         // one bit: SIN0 or SIN1
    RampLfo,        // one bit: RMP0 or RMP1
    AnyLfo,         // two bits: SIN0, SIN1, RMP0 or RMP1
    RampAmplitude,  // two bits: 4096, 2048, 1024 or 512
    ChoFlags,       // CHO's flags: SIN|REG|COMPC…, or 0
    Word,           // a whole word in hexadecimal
};

struct Field {
    Kind kind;
    std::uint8_t width;
    std::uint8_t shift;
    std::uint8_t fraction = 0;  // Real: the bits after the point
};

struct Form {
    std::string_view mnemonic;
    std::string_view keyword;  // CHO's type, written as its first operand
    std::uint32_t fixed;       // every bit outside the fields
    std::array<Field, 3> fields{};
    std::size_t count = 0;
    bool alias = false;  // a shorter way to write what another form also writes
};

constexpr std::uint32_t kOpcodeMask = 0x1F;

constexpr Field kRegister{Kind::Register, 6, 5};
constexpr Field kS1_14{Kind::Real, 16, 16, 14};
constexpr Field kS1_9{Kind::Real, 11, 21, 9};
constexpr Field kS_10{Kind::Real, 11, 5, 10};
constexpr Field kDelay{Kind::Unsigned, 15, 5};
constexpr Field kMask{Kind::Mask, 24, 8};
constexpr Field kChoLfo{Kind::AnyLfo, 2, 21};
constexpr Field kChoFlags{Kind::ChoFlags, 6, 24};
constexpr Field kChoAddress{Kind::Unsigned, 16, 5};
constexpr Field kChoOffset{Kind::Real, 16, 5, 15};
constexpr Field kSkipConditions{Kind::Conditions, 5, 27};
constexpr Field kSkipOffset{Kind::Skip, 6, 21};
constexpr Field kSinLfo{Kind::SinLfo, 1, 29};
constexpr Field kSinRate{Kind::Unsigned, 9, 20};
constexpr Field kSinAmplitude{Kind::Unsigned, 15, 5};
constexpr Field kRampLfo{Kind::RampLfo, 1, 29};
constexpr Field kRampRate{Kind::Signed, 16, 13};
constexpr Field kRampAmplitude{Kind::RampAmplitude, 2, 5};
constexpr Field kJamLfo{Kind::RampLfo, 1, 6};
// The two bits above the fields of WLDS and WLDR (00 and 01) and of CHO (its
// type: 0 rda, 2 sof, 3 rdal), which the forms below fix.
constexpr Field kTopBits{Kind::Unsigned, 2, 30};

// The encodings the FV-1 assemblers write, as its datasheet gives them. An
// alias comes before the form it shortens, so that a word reads as the alias.
constexpr std::array kForms{
    Form{"clr", "", 0x0E, {}, 0, true},
    Form{"not", "", 0xFFFFFF10, {}, 0, true},
    Form{"absa", "", 0x09, {}, 0, true},
    Form{"nop", "", 0x11, {}, 0, true},
    Form{"ldax", "", 0x05, {kRegister}, 1, true},
    Form{"rda", "", 0x00, {kDelay, kS1_9}, 2},
    Form{"rmpa", "", 0x01, {kS1_9}, 1},
    Form{"wra", "", 0x02, {kDelay, kS1_9}, 2},
    Form{"wrap", "", 0x03, {kDelay, kS1_9}, 2},
    Form{"rdax", "", 0x04, {kRegister, kS1_14}, 2},
    Form{"rdfx", "", 0x05, {kRegister, kS1_14}, 2},
    Form{"wrax", "", 0x06, {kRegister, kS1_14}, 2},
    Form{"wrhx", "", 0x07, {kRegister, kS1_14}, 2},
    Form{"wrlx", "", 0x08, {kRegister, kS1_14}, 2},
    Form{"maxx", "", 0x09, {kRegister, kS1_14}, 2},
    Form{"mulx", "", 0x0A, {kRegister}, 1},
    Form{"log", "", 0x0B, {kS1_14, kS_10}, 2},
    Form{"exp", "", 0x0C, {kS1_14, kS_10}, 2},
    Form{"sof", "", 0x0D, {kS1_14, kS_10}, 2},
    Form{"and", "", 0x0E, {kMask}, 1},
    Form{"or", "", 0x0F, {kMask}, 1},
    Form{"xor", "", 0x10, {kMask}, 1},
    Form{"skp", "", 0x11, {kSkipConditions, kSkipOffset}, 2},
    Form{"wlds", "", 0x12, {kSinLfo, kSinRate, kSinAmplitude}, 3},
    Form{"wldr", "", 0x12 | 1u << kTopBits.shift, {kRampLfo, kRampRate, kRampAmplitude}, 3},
    Form{"jam", "", 0x13 | 1u << 7, {kJamLfo}, 1},
    Form{"cho", "rda", 0x14, {kChoLfo, kChoFlags, kChoAddress}, 3},
    Form{"cho", "sof", 0x14 | 2u << kTopBits.shift, {kChoLfo, kChoFlags, kChoOffset}, 3},
    Form{"cho", "rdal", 0x14 | 3u << kTopBits.shift, {kChoLfo, kChoFlags}, 2},
    // Any word at all, for what no instruction writes.
    Form{"raw", "", 0, {Field{Kind::Word, 32, 0}}, 1},
};

constexpr std::uint32_t Ones(unsigned width) {
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

constexpr std::uint32_t ValueOf(const Field& field, std::uint32_t word) {
    return word >> field.shift & Ones(field.width);
}

// The field read as a two's-complement number of its width.
constexpr std::int32_t SignedValueOf(const Field& field, std::uint32_t word) {
    const std::uint32_t value = ValueOf(field, word);
    const std::uint32_t sign = 1u << (field.width - 1);
    return static_cast<std::int32_t>(value ^ sign) - static_cast<std::int32_t>(sign);
}

// The form that writes the mnemonic (with CHO, the keyword too).
constexpr const Form& FormOf(std::string_view mnemonic, std::string_view keyword = {}) {
    for (const Form& form : kForms) {
        if (form.mnemonic == mnemonic && form.keyword == keyword) return form;
    }
    return kForms.back();
}

// The opcode of a mnemonic, and the value of the two top bits its form fixes.
constexpr std::uint32_t OpcodeOf(std::string_view mnemonic) {
    for (const Form& form : kForms) {
        if (form.mnemonic == mnemonic) return form.fixed & kOpcodeMask;
    }
    return kOpcodeMask;
}
constexpr std::uint32_t TopBitsOf(std::string_view mnemonic, std::string_view keyword = {}) {
    return ValueOf(kTopBits, FormOf(mnemonic, keyword).fixed);
}

inline std::span<const Field> FieldsOf(const Form& form) {
    return std::span<const Field>(form.fields).first(form.count);
}

inline std::uint32_t FieldBits(const Form& form) {
    std::uint32_t bits = 0;
    for (const Field& field : FieldsOf(form)) bits |= Ones(field.width) << field.shift;
    return bits;
}

// CHO's flags as the assemblers write them: COS and no ramp flags for a sine
// LFO, no COS for a ramp.
constexpr unsigned kRampLfoBit = 0x2;
constexpr std::uint32_t kSineFlags = 0x0F;
constexpr std::uint32_t kRampFlags = 0x3E;

inline bool FlagsFit(std::uint32_t word) {
    const std::uint32_t lfo = ValueOf(kChoLfo, word);
    const std::uint32_t flags = ValueOf(kChoFlags, word);
    return (flags & ~((lfo & kRampLfoBit) ? kRampFlags : kSineFlags)) == 0;
}

inline bool Valid(const Form& form, std::uint32_t word) {
    return form.mnemonic != "cho" || FlagsFit(word);
}

inline bool Matches(const Form& form, std::uint32_t word) {
    return (word & ~FieldBits(form)) == form.fixed && Valid(form, word);
}

struct Name {
    std::string_view text;
    std::uint32_t value;
};

constexpr std::array<Name, 48> kRegisterNames{{
    {"SIN0_RATE", 0x00}, {"SIN0_RANGE", 0x01}, {"SIN1_RATE", 0x02}, {"SIN1_RANGE", 0x03},
    {"RMP0_RATE", 0x04}, {"RMP0_RANGE", 0x05}, {"RMP1_RATE", 0x06}, {"RMP1_RANGE", 0x07},
    {"POT0", 0x10},      {"POT1", 0x11},       {"POT2", 0x12},      {"ADCL", 0x14},
    {"ADCR", 0x15},      {"DACL", 0x16},       {"DACR", 0x17},      {"ADDR_PTR", 0x18},
    {"REG0", 0x20},      {"REG1", 0x21},       {"REG2", 0x22},      {"REG3", 0x23},
    {"REG4", 0x24},      {"REG5", 0x25},       {"REG6", 0x26},      {"REG7", 0x27},
    {"REG8", 0x28},      {"REG9", 0x29},       {"REG10", 0x2A},     {"REG11", 0x2B},
    {"REG12", 0x2C},     {"REG13", 0x2D},      {"REG14", 0x2E},     {"REG15", 0x2F},
    {"REG16", 0x30},     {"REG17", 0x31},      {"REG18", 0x32},     {"REG19", 0x33},
    {"REG20", 0x34},     {"REG21", 0x35},      {"REG22", 0x36},     {"REG23", 0x37},
    {"REG24", 0x38},     {"REG25", 0x39},      {"REG26", 0x3A},     {"REG27", 0x3B},
    {"REG28", 0x3C},     {"REG29", 0x3D},      {"REG30", 0x3E},     {"REG31", 0x3F},
}};

constexpr std::array<Name, 4> kLfoNames{{{"SIN0", 0}, {"SIN1", 1}, {"RMP0", 2}, {"RMP1", 3}}};
constexpr std::array<Name, 5> kConditionNames{
    {{"RUN", 0x10}, {"ZRC", 0x08}, {"ZRO", 0x04}, {"GEZ", 0x02}, {"NEG", 0x01}}};
// SIN, the sine output, is no bit: it is written where COS is not.
constexpr std::array<Name, 7> kChoFlagNames{{{"SIN", 0x00},
                                             {"COS", 0x01},
                                             {"REG", 0x02},
                                             {"COMPC", 0x04},
                                             {"COMPA", 0x08},
                                             {"RPTR2", 0x10},
                                             {"NA", 0x20}}};
// The ramp's amplitude field and the sample count the source gives for it.
constexpr std::array<std::uint32_t, 4> kRampAmplitudes{4096, 2048, 1024, 512};

constexpr std::optional<std::uint32_t> Lookup(std::span<const Name> names, std::string_view text) {
    for (const Name& name : names) {
        if (name.text == text) return name.value;
    }
    return std::nullopt;
}

}  // namespace tarvik::listing::instruction_set
