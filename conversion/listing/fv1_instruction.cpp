/*
 * Turns FV-1 instruction words into assembler source lines and lines back into words, with the
 * kForms table driving both ways. Disassemble takes the first form in table order that matches a
 * word and writes it through InstructionText and FieldText. It keeps the line only if Assemble
 * reads it back to the same word; otherwise the word becomes a raw line that RawMeaning explains.
 * Assemble splits a line into mnemonic and comma-separated operands, picks the form by mnemonic
 * and CHO's keyword, and ORs each field parsed by ReadField into the form's fixed bits. Skip
 * offsets go through SkipTargets both ways, as labels where one exists.
 */
#include "fv1_instruction.h"

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "fv1_instruction_set.h"
#include "real_text.h"

namespace tarvik::listing {

namespace {

using namespace instruction_set;

// ---- numbers ----

std::string Hex(std::uint32_t value, std::size_t digits) {
    // Upper-case digits and always `digits` of them: Hex(0x1F, 2) is "0x1F" and Hex(0x1F, 8) is
    // "0x0000001F".
    std::string text = "0x";
    for (std::size_t i = digits; i-- > 0;) text += "0123456789ABCDEF"[value >> (4 * i) & 0xF];
    return text;
}

std::optional<std::uint32_t> ReadUnsigned(std::string_view text, unsigned width) {
    // A leading zero is refused, so "07" does not read and each value has one spelling. The value
    // must also fit the field, at most 63 for six bits.
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    const std::optional<std::uint64_t> value = ReadDecimal(text, 10);
    if (!value || *value > Ones(width)) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t digits) {
    // Only exactly `digits` upper-case digits after "0x" are read: for a six-digit mask both
    // "0x0000ff" and "0xFF" fail.
    if (text.size() != 2 + digits || text.substr(0, 2) != "0x") return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text.substr(2)) {
        const std::size_t digit = std::string_view("0123456789ABCDEF").find(c);
        if (digit == std::string_view::npos) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// ---- fields as text and back ----

std::string NamesText(std::span<const Name> names, std::uint32_t bits) {
    std::string text;
    for (const Name& name : names) {
        // Each name whose bits are all set is written, in table order, joined by '|'. Names of
        // value zero never match, and no name at all gives "0"; conditions 0x18 give "RUN|ZRC".
        if (name.value != 0 && (bits & name.value) == name.value) {
            if (!text.empty()) text += '|';
            text += name.text;
        }
    }
    return text.empty() ? "0" : text;
}

std::optional<std::uint32_t> ReadNames(std::span<const Name> names, std::string_view text) {
    // The reverse of NamesText in any order: "ZRC|RUN" reads as 0x18, a repeated name changes
    // nothing, and a name of value zero such as SIN adds no bit.
    if (text == "0") return 0;
    std::uint32_t bits = 0;
    while (true) {
        const std::size_t bar = text.find('|');
        const std::optional<std::uint32_t> value = Lookup(names, text.substr(0, bar));
        if (!value) return std::nullopt;
        bits |= *value;
        if (bar == std::string_view::npos) return bits;
        text.remove_prefix(bar + 1);
    }
}

std::string ChoFlagsText(std::uint32_t flags, std::uint32_t word) {
    const std::string named = NamesText(kChoFlagNames, flags);
    // For a sine LFO without COS the sine output is named: flags 0x06 on SIN0 read
    // "SIN|REG|COMPC", and flags 0 read "SIN". Ramps and COS get the plain names.
    if ((ValueOf(kChoLfo, word) & kRampLfoBit) || (flags & 0x01)) return named;
    return named == "0" ? "SIN" : "SIN|" + named;
}

std::string FieldText(const Field& field, std::uint32_t word, std::size_t index,
                      const SkipTargets& targets) {
    const std::uint32_t bits = ValueOf(field, word);
    switch (field.kind) {
        case Kind::Register:
            // A register without a name, such as 0x08, is written as its number.
            for (const Name& name : kRegisterNames) {
                if (name.value == bits) return std::string(name.text);
            }
            return Decimal(bits);
        case Kind::Real:
            return RealText(bits, field);
        case Kind::Mask:
            return Hex(bits, 6);
        case Kind::Unsigned:
            return Decimal(bits);
        case Kind::Signed: {
            // Two's complement in the field's width: 16 bits of 0xFFFF read as -1 and are written
            // "-1".
            const std::int64_t value = SignedValueOf(field, word);
            std::string text = value < 0 ? "-" : "";
            text += Decimal(static_cast<std::uint64_t>(value < 0 ? -value : value));
            return text;
        }
        case Kind::Conditions:
            return NamesText(kConditionNames, bits);
        case Kind::Skip: {
            // The target is the instruction after the skip plus the offset; where it has no label,
            // the offset itself is written.
            const std::string label = targets.LabelOf(index + 1 + bits);
            return label.empty() ? Decimal(bits) : label;
        }
        case Kind::SinLfo:
            // kLfoNames is indexed by value, so a one-bit field picks SIN0 or SIN1, and adding
            // kRampLfoBit reaches RMP0 or RMP1.
            return std::string(kLfoNames[bits].text);
        case Kind::RampLfo:
            return std::string(kLfoNames[bits | kRampLfoBit].text);
        case Kind::AnyLfo:
            return std::string(kLfoNames[bits].text);
        case Kind::RampAmplitude:
            // The two bits pick 4096, 2048, 1024 or 512 in that order.
            return Decimal(kRampAmplitudes[bits]);
        case Kind::ChoFlags:
            return ChoFlagsText(bits, word);
        case Kind::Word:
            return Hex(bits, 8);
    }
    return {};
}

std::optional<std::uint32_t> ReadField(const Field& field, std::string_view text, std::size_t index,
                                       const SkipTargets& targets) {
    switch (field.kind) {
        case Kind::Register:
            // A name first, else a number that fits the field.
            if (const auto named = Lookup(kRegisterNames, text)) return named;
            return ReadUnsigned(text, field.width);
        case Kind::Real:
            return ReadReal(text, field);
        case Kind::Mask:
            return ReadHex(text, 6);
        case Kind::Unsigned:
            return ReadUnsigned(text, field.width);
        case Kind::Signed: {
            const bool negative = !text.empty() && text[0] == '-';
            const std::optional<std::uint32_t> magnitude =
                ReadUnsigned(negative ? text.substr(1) : text, field.width);
            // With 16 bits, half is 32768: up to 32768 with a minus and 32767 without. "-0" is
            // refused so zero has one spelling, and -1 becomes 0xFFFF after the mask.
            const std::uint32_t half = 1u << (field.width - 1);
            if (!magnitude || *magnitude > (negative ? half : half - 1)) return std::nullopt;
            if (negative && *magnitude == 0) return std::nullopt;
            return (negative ? 0u - *magnitude : *magnitude) & Ones(field.width);
        }
        case Kind::Conditions:
            return ReadNames(kConditionNames, text);
        case Kind::Skip: {
            // A leading digit means a written offset. Anything else is a label, whose instruction
            // must lie after the skip and within the field's reach: a skip at 10 to a label at 15
            // gives 4, and a label at 10 or before fails.
            if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
                return ReadUnsigned(text, field.width);
            }
            const std::optional<std::size_t> target = targets.IndexOf(text);
            if (!target || *target <= index || *target - index - 1 > Ones(field.width)) {
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(*target - index - 1);
        }
        case Kind::SinLfo:
        case Kind::RampLfo:
        case Kind::AnyLfo: {
            const std::optional<std::uint32_t> lfo = Lookup(kLfoNames, text);
            if (!lfo) return std::nullopt;
            // AnyLfo takes all four names as their values. The one-bit kinds take only names of
            // their own LFO type and keep the low bit, so RMP1 reads as 1 in a ramp field.
            if (field.kind == Kind::AnyLfo) return lfo;
            const bool ramp = (*lfo & kRampLfoBit) != 0;
            if (ramp != (field.kind == Kind::RampLfo)) return std::nullopt;
            return *lfo & 1;
        }
        case Kind::RampAmplitude:
            // Each table entry is written as FieldText writes it and compared, so "4096" reads as
            // 0 and "512" as 3.
            for (std::uint32_t bits = 0; bits < kRampAmplitudes.size(); ++bits) {
                if (text == Decimal(kRampAmplitudes[bits])) return bits;
            }
            return std::nullopt;
        case Kind::ChoFlags:
            return ReadNames(kChoFlagNames, text);
        case Kind::Word:
            return ReadHex(text, 8);
    }
    return std::nullopt;
}

// ---- lines ----

std::string InstructionText(const Form& form, std::uint32_t word, std::size_t index,
                            const SkipTargets& targets) {
    std::string text(form.mnemonic);
    std::string_view separator = " ";
    // Only CHO forms have a keyword, written after a space as the first operand; later operands
    // follow ", ", as in "cho rdal, SIN0, COS".
    if (!form.keyword.empty()) {
        text += separator;
        text += form.keyword;
        separator = ", ";
    }
    for (const Field& field : FieldsOf(form)) {
        text += separator;
        text += FieldText(field, word, index, targets);
        separator = ", ";
    }
    return text;
}

// Only spaces and tabs count as blanks.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Operands(std::string_view text) {
    std::vector<std::string_view> operands;
    // A blank text has no operands. Otherwise every comma splits, and each piece is trimmed, so
    // "a,,b" gives three operands with an empty one in the middle.
    if (Trimmed(text).empty()) return operands;
    while (true) {
        const std::size_t comma = text.find(',');
        operands.push_back(Trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) return operands;
        text.remove_prefix(comma + 1);
    }
}

// What a word that no instruction writes would mean: the instruction of its
// opcode nearest to it (quoted, so that its mnemonic does not read as a word
// of the comment), and the bits in which the word differs from it.
std::string RawMeaning(std::uint32_t word, std::size_t index, const SkipTargets& targets) {
    const Form* nearest = nullptr;
    // 33 is above any count of differing bits in 32, so the first candidate always replaces it;
    // ties keep the earlier form.
    int nearestDistance = 33;
    for (const Form& form : kForms) {
        // Aliases and raw are passed over, so opcode 0x0E is compared with and, not clr.
        if (form.alias || form.mnemonic == "raw") continue;
        if ((form.fixed & kOpcodeMask) != (word & kOpcodeMask)) continue;
        // Bits are counted only outside the form's fields. Word 0x0000080A has mulx's opcode;
        // clearing its field bits 0x7E0 leaves 0x80A, and 0x80A ^ 0x0A = 0x800 is one bit, giving
        // near "mulx SIN0_RATE": bits 0x00000800 differ.
        const int distance = std::popcount((word & ~FieldBits(form)) ^ form.fixed);
        if (distance < nearestDistance) {
            nearest = &form;
            nearestDistance = distance;
        }
    }
    // No form has the word's low five bits as its opcode.
    if (nearest == nullptr) return "opcode " + Hex(word & kOpcodeMask, 2) + ": no instruction";
    const std::string text = "near \"" + InstructionText(*nearest, word, index, targets) + "\"";
    const std::uint32_t stray = (word & ~FieldBits(*nearest)) ^ nearest->fixed;
    if (stray != 0) return text + ": bits " + Hex(stray, 8) + " differ";
    // Every fixed bit agrees, but CHO's flags are outside those its LFO type allows.
    if (!Valid(*nearest, word)) return text + ": its flags do not fit the LFO";
    return text;
}

// The exact values of the instruction's reals, in their order, where a
// decimal of the line is not its value exactly; empty where every one is.
std::string ExactReals(const Form& form, std::uint32_t word) {
    std::string exact;
    bool rounded = false;
    for (const Field& field : FieldsOf(form)) {
        if (field.kind != Kind::Real) continue;
        const std::uint32_t bits = ValueOf(field, word);
        const std::string value = ExactDecimal(bits, field.width, field.fraction);
        // A real counts as rounded where RealText differs from its exact decimal. In that case
        // every real of the line is listed, the exact ones too, so the list lines up with the
        // operands.
        rounded = rounded || RealText(bits, field) != value;
        exact += (exact.empty() ? "" : ", ") + value;
    }
    return rounded ? exact : std::string();
}

}  // namespace

std::optional<std::uint32_t> Assemble(std::string_view instruction, std::size_t index,
                                      const SkipTargets& targets) {
    instruction = Trimmed(instruction);
    // The mnemonic runs to the first space or tab and is compared as written, so an upper-case
    // mnemonic matches no form.
    const std::size_t gap = instruction.find_first_of(" \t");
    const std::string_view mnemonic = instruction.substr(0, gap);
    std::vector<std::string_view> operands =
        Operands(gap == std::string_view::npos ? std::string_view() : instruction.substr(gap));
    std::string_view keyword;
    // CHO's type is its first operand and picks one of its three forms by keyword.
    if (mnemonic == "cho") {
        if (operands.empty()) return std::nullopt;
        keyword = operands.front();
        operands.erase(operands.begin());
    }
    for (const Form& form : kForms) {
        if (form.mnemonic != mnemonic || form.keyword != keyword) continue;
        // The first form with this mnemonic and keyword decides; a wrong operand count fails
        // without trying another form.
        if (operands.size() != form.count) return std::nullopt;
        std::uint32_t word = form.fixed;
        for (std::size_t i = 0; i < form.count; ++i) {
            const Field& field = form.fields[i];
            const std::optional<std::uint32_t> bits = ReadField(field, operands[i], index, targets);
            if (!bits) return std::nullopt;
            // Each field's bits are placed at its shift, on top of the form's fixed bits.
            word |= *bits << field.shift;
        }
        // CHO's flags must suit its LFO type.
        if (!Valid(form, word)) return std::nullopt;
        return word;
    }
    return std::nullopt;
}

SourceLine Disassemble(std::uint32_t word, std::size_t index, const SkipTargets& targets) {
    for (const Form& form : kForms) {
        // Forms are tried in table order, so an alias wins over the form it shortens: 0x0000000E
        // reads as clr rather than and 0x000000.
        if (form.mnemonic == "raw" || !Matches(form, word)) continue;
        SourceLine line{InstructionText(form, word, index, targets), ExactReals(form, word), false};
        // The first matching form decides: when its text does not assemble back to the word, the
        // loop ends without trying later forms, and the word becomes raw.
        if (Assemble(line.instruction, index, targets) != word) break;
        if (form.mnemonic == "log") {
            // The assemblers read LOG's offset as S.10, as for EXP and SOF; the
            // FV-1 adds it to log2 of ACC/16 in S4.6.
            line.comment += line.comment.empty() ? "" : "; ";
            // Added after any exact reals, separated from them by "; ".
            line.comment += "offset S4.6 = ";
            line.comment += ExactDecimal(ValueOf(kS_10, word), 11, 6);
        }
        return line;
    }
    // The comment names the instruction the word is closest to and how it differs from it.
    SourceLine line{"raw " + Hex(word, 8), RawMeaning(word, index, targets), true};
    return line;
}

std::optional<std::size_t> SkipTarget(std::uint32_t word, std::size_t index) {
    for (const Form& form : kForms) {
        if (form.mnemonic != "skp") continue;
        // Only the skp form is consulted, so any word it does not match, whatever its opcode, has
        // no target. A skip at 3 with offset 2 lands on 6.
        if (!Matches(form, word)) return std::nullopt;
        return index + 1 + ValueOf(form.fields[1], word);
    }
    return std::nullopt;
}

}  // namespace tarvik::listing
