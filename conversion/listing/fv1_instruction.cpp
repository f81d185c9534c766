#include "fv1_instruction.h"

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "assembler.h"
#include "fv1_instruction_set.h"
#include "real_text.h"

namespace tarvik::listing {

namespace {

using namespace instruction_set;

// ---- numbers ----

std::string Hex(std::uint32_t value, std::size_t digits) {
    std::string text = "0x";
    for (std::size_t i = digits; i-- > 0;) text += "0123456789ABCDEF"[value >> (4 * i) & 0xF];
    return text;
}

// ---- fields as text and back ----

std::string NamesText(std::span<const Name> names, std::uint32_t bits) {
    std::string text;
    for (const Name& name : names) {
        if (name.value != 0 && (bits & name.value) == name.value) {
            if (!text.empty()) text += '|';
            text += name.text;
        }
    }
    return text.empty() ? "0" : text;
}

std::string ChoFlagsText(std::uint32_t flags, std::uint32_t word) {
    const std::string named = NamesText(kChoFlagNames, flags);
    if ((ValueOf(kChoLfo, word) & kRampLfoBit) || (flags & 0x01)) return named;
    return named == "0" ? "SIN" : "SIN|" + named;
}

std::string FieldText(const Field& field, std::uint32_t word, std::size_t index,
                      const SkipTargets& targets) {
    const std::uint32_t bits = ValueOf(field, word);
    switch (field.kind) {
        case Kind::Register:
            for (const Name& name : kRegisterNames) {
                if (name.value == bits) return std::string(name.text);
            }
            return Decimal(bits);
        case Kind::Real:
            return RealText(bits, field);
        case Kind::Mask:
            return Hex(bits, 6);
        case Kind::Unsigned:
        case Kind::Address:
        case Kind::ChoAddress:
            return Decimal(bits);
        case Kind::Signed: {
            const std::int64_t value = SignedValueOf(field, word);
            std::string text = value < 0 ? "-" : "";
            text += Decimal(static_cast<std::uint64_t>(value < 0 ? -value : value));
            return text;
        }
        case Kind::Conditions:
            return NamesText(kConditionNames, bits);
        case Kind::Skip: {
            const std::string label = targets.LabelOf(index + 1 + bits);
            return label.empty() ? Decimal(bits) : label;
        }
        case Kind::SinLfo:
            return std::string(kLfoNames[bits].text);
        case Kind::RampLfo:
            return std::string(kLfoNames[bits | kRampLfoBit].text);
        case Kind::AnyLfo:
            return std::string(kLfoNames[bits].text);
        case Kind::RampAmplitude:
            return Decimal(kRampAmplitudes[bits]);
        case Kind::ChoFlags:
            return ChoFlagsText(bits, word);
        case Kind::Word:
            return Hex(bits, 8);
    }
    return {};
}

// ---- lines ----

std::string InstructionText(const Form& form, std::uint32_t word, std::size_t index,
                            const SkipTargets& targets) {
    std::string text(form.mnemonic);
    std::string_view separator = " ";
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

// What a word that no instruction writes would mean: the instruction of its
// opcode nearest to it (quoted, so that its mnemonic does not read as a word
// of the comment), and the bits in which the word differs from it.
std::string RawMeaning(std::uint32_t word, std::size_t index, const SkipTargets& targets) {
    const Form* nearest = nullptr;
    int nearestDistance = 33;
    for (const Form& form : kForms) {
        if (form.alias || form.mnemonic == "raw") continue;
        if ((form.fixed & kOpcodeMask) != (word & kOpcodeMask)) continue;
        const int distance = std::popcount((word & ~FieldBits(form)) ^ form.fixed);
        if (distance < nearestDistance) {
            nearest = &form;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) return "opcode " + Hex(word & kOpcodeMask, 2) + ": no instruction";
    const std::string text = "near \"" + InstructionText(*nearest, word, index, targets) + "\"";
    const std::uint32_t stray = (word & ~FieldBits(*nearest)) ^ nearest->fixed;
    if (stray != 0) return text + ": bits " + Hex(stray, 8) + " differ";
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
        rounded = rounded || RealText(bits, field) != value;
        exact += (exact.empty() ? "" : ", ") + value;
    }
    return rounded ? exact : std::string();
}

}  // namespace

std::optional<std::uint32_t> Assemble(std::string_view instruction, std::size_t index,
                                      const SkipTargets& targets) {
    const std::u16string text(instruction.begin(), instruction.end());
    const assembling::TargetIndex labels = [&targets](std::u16string_view label) {
        std::string ascii;
        for (const char16_t c : label) ascii += c < 0x80 ? static_cast<char>(c) : '?';
        return targets.IndexOf(ascii);
    };
    // Both rule sets must read the line as this word.
    const std::optional<std::uint32_t> asfv1 =
        assembling::AssembleStatement(text, index, assembling::Dialect::Asfv1, labels);
    const std::optional<std::uint32_t> spinasm =
        assembling::AssembleStatement(text, index, assembling::Dialect::SpinAsm, labels);
    if (asfv1 != spinasm) return std::nullopt;
    return asfv1;
}

SourceLine Disassemble(std::uint32_t word, std::size_t index, const SkipTargets& targets) {
    for (const Form& form : kForms) {
        if (form.mnemonic == "raw" || !Matches(form, word)) continue;
        SourceLine line{InstructionText(form, word, index, targets), ExactReals(form, word), false};
        if (Assemble(line.instruction, index, targets) != word) break;
        if (form.mnemonic == "log") {
            // The assemblers read LOG's offset as S.10, as for EXP and SOF; the
            // FV-1 adds it to log2 of ACC/16 in S4.6.
            line.comment += line.comment.empty() ? "" : "; ";
            line.comment += "offset S4.6 = ";
            line.comment += ExactDecimal(ValueOf(kS_10, word), 11, 6);
        }
        return line;
    }
    SourceLine line{"raw " + Hex(word, 8), RawMeaning(word, index, targets), true};
    return line;
}

std::optional<std::size_t> SkipTarget(std::uint32_t word, std::size_t index) {
    for (const Form& form : kForms) {
        if (form.mnemonic != "skp") continue;
        if (!Matches(form, word)) return std::nullopt;
        return index + 1 + ValueOf(form.fields[1], word);
    }
    return std::nullopt;
}

}  // namespace tarvik::listing
