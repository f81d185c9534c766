/*
 * Assembles FV-1 source into program words, one statement after another, and several statements
 * may share a line. Each line from SourceLines is parsed from at_ = 0. A statement is a target
 * (NAME:), an EQU or MEM definition, or an instruction whose operands may run on to following
 * lines after a comma. Definitions fill the SymbolTable that operand expressions read, and targets
 * fill targets_. A skip's target written as a name is kept in skips_ and written into its word
 * only after the whole source is read, so targets may come later. Finish pads the words with the
 * no-operation word and hands over the diagnostics.
 */
#include "statements.h"

#include <algorithm>
#include <cmath>

#include "expression.h"
#include "fv1_instruction_set.h"
#include "name_table.h"
#include "operands.h"
#include "source_lines.h"

namespace tarvik::assembling {

namespace is = listing::instruction_set;

namespace {

using Code = DiagnosticCode;
using is::Kind;

// Lower-cases ASCII A-Z and keeps the low 7 bits of any other unit, so a key such as u"WRAX"
// becomes "wrax", matching the instruction set's lower-case mnemonics and keywords.
std::string Lower(std::u16string_view key) {
    std::string lower;
    for (const char16_t c : key) {
        lower += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c & 0x7F);
    }
    return lower;
}

// Words that CheckName refuses as names, beside the mnemonics.
bool IsReserved(std::u16string_view key) {
    return key == u"RDAL" || key == u"EQU" || key == u"MEM" || key == u"INT";
}

// How CHO's type, which is no field, is described where it is missing.
constexpr Format kChoTypeFormat{Kind::Word, 2, 0};

// Registers the FV-1 reads as 0, ignores writes to, or loads from the pots.
constexpr std::uint32_t kDacl = 0x16, kDacr = 0x17, kAddressPointer = 0x18;
constexpr std::uint32_t kAdcl = 0x14, kAdcr = 0x15, kPot0 = 0x10, kPot2 = 0x12;

// SKP's offset, where a skip's target goes.
constexpr is::Field SkipOffsetField() {
    // Found at compile time from the instruction table: the offset is SKP's second field, and an
    // empty Field comes back if no form is named skp.
    for (const is::Form& form : is::kForms) {
        if (form.mnemonic == "skp") return form.fields[1];
    }
    return {};
}
constexpr is::Field kSkipOffset = SkipOffsetField();

std::u16string Text(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string LfoName(std::uint32_t lfo) {
    // The & 3 keeps only the low two bits, so the index is 0 to 3.
    return Text(is::kLfoNames[lfo & 3].text);
}

// The register's name for a warning, or an empty string when no register name has that value.
std::u16string RegisterName(std::uint32_t value) {
    for (const is::Name& name : is::kRegisterNames) {
        if (name.value == value) return Text(name.text);
    }
    return {};
}

class Assembler {
public:
    Assembler(LineSource& lines, const Rules& rules, const AssemblyOptions& options)
        : lines_(lines, rules), rules_(rules), options_(options), symbols_(rules) {}

    // Each line's statements are read in turn; after a statement only the line's end or the start
    // of another statement may follow, and anything else is reported. Skips are resolved once all
    // lines are read, so a target may come after its skip.
    Program Run() {
        while (lines_.NextLine()) {
            // Each new line starts at its first token; a statement that goes on to further lines
            // resets at_ itself.
            at_ = 0;
            try {
                while (true) {
                    Statement();
                    const Token& next = Peek();
                    if (next.type == TokenType::End) break;
                    if (BeginsStatement(tokens(), at_)) continue;
                    // A bad token reports its own mistake rather than the generic one; Fail does
                    // not return, so the next line runs only for other tokens.
                    if (next.type == TokenType::Bad) Fail(next.bad, next, BadValues(next));
                    Fail(Code::Unexpected, next, {next.text});
                }
            } catch (const Mistake&) {
                // The rest of the line is passed over.
            }
        }
        ResolveSkips();
        return Finish();
    }

private:
    // An instruction's mnemonic, kept while its operands are read.
    struct Head {
        std::u16string text;
        std::size_t index;  // of the instruction
    };
    // A skip whose target is a name: index is the skipping instruction's, key finds the target in
    // targets_, text is what the targets callback and messages get, and line and column place its
    // diagnostics.
    struct Skip {
        std::size_t index;
        std::u16string key, text;
        std::size_t line, column;
    };
    // Where a target stands: the index the next instruction takes, and the line of its definition
    // for messages.
    struct Target {
        std::size_t index, line;
    };

    std::vector<Token>& tokens() { return lines_.tokens(); }
    const Token& Peek() { return tokens()[at_]; }

    [[noreturn]] void Fail(Code code, const Token& at, std::vector<DiagnosticValue> values = {}) {
        report_.Fail(code, lines_.line(), at.column, std::move(values));
    }
    void Warn(Code code, const Token& at, std::vector<DiagnosticValue> values) {
        report_.Add(Severity::Warning, code, lines_.line(), at.column, std::move(values));
    }

    // The line ends in an End token, so once first is a name tokens()[at_ + 1] exists. The colon
    // is tested first, so NAME: is a target even where NAME is a mnemonic, and CheckName then
    // refuses it.
    void Statement() {
        const Token& first = Peek();
        if (first.type == TokenType::Bad) Fail(first.bad, first, BadValues(first));
        if (first.type != TokenType::Name) Fail(Code::Unexpected, first, {first.text});
        const Token& second = tokens()[at_ + 1];
        if (second.type == TokenType::Colon) return DefineTarget();
        const auto directive = [](const Token& token) {
            return token.type == TokenType::Name && (token.key == u"EQU" || token.key == u"MEM");
        };
        if (directive(first)) return Definition(false);
        if (directive(second)) return Definition(true);
        if (IsMnemonic(first.key)) return Instruction();
        Fail(Code::UnknownInstruction, first, {first.text});
    }

    // A name that EQU, MEM or a target defines.
    void CheckName(const Token& name) {
        // Where rawIsName holds, RAW may be defined like any name; otherwise RAW gets its own
        // diagnostic before the general one for mnemonics.
        if (IsMnemonic(name.key) && !(rules_.rawIsName && name.key == u"RAW")) {
            if (name.key == u"RAW") Fail(Code::RawIsInstruction, name);
            Fail(Code::NameIsInstruction, name, {name.text});
        }
        if (IsReserved(name.key)) Fail(Code::ReservedName, name, {name.text});
    }

    void DefineTarget() {
        const Token& name = tokens()[at_];
        at_ += 2;
        CheckName(name);
        // A name that EQU or MEM already defined can't be a target; targets_ is a table of its
        // own.
        if (symbols_.Find(name.key) != nullptr) Fail(Code::TargetNameTaken, name, {name.text});
        // The target stands for the index the next instruction will get, since count_ is the
        // number read so far.
        const std::size_t index = options_.firstIndex + count_;
        const Target* found = targets_.Find(name.key);
        // Defining a name again at the same index, as in "a: a: sof 0,0", passes and only moves
        // its line; at another index it fails and names the earlier line.
        if (found != nullptr && found->index != index) {
            Fail(Code::TargetRedefined, name, {name.text, static_cast<std::int64_t>(found->line)});
        }
        targets_.Set(name.key, {index, lines_.line()});
    }

    // NAME EQU VALUE, EQU NAME VALUE, and the same with MEM.
    void Definition(bool nameFirst) {
        // With nameFirst the tokens are NAME KEYWORD VALUE, otherwise KEYWORD NAME VALUE;
        // Statement has already checked that the first token is a name.
        const Token& keyword = tokens()[nameFirst ? at_ + 1 : at_];
        if (!nameFirst && tokens()[at_ + 1].type != TokenType::Name) {
            Fail(Code::NameExpected, tokens()[at_ + 1], {keyword.key});
        }
        const Token& name = tokens()[nameFirst ? at_ : at_ + 1];
        const bool memory = keyword.key == u"MEM";
        at_ += 2;
        CheckName(name);
        // Defining a name again only warns, and the definition goes on.
        if (symbols_.Find(name.key) != nullptr) Warn(Code::Redefined, name, {name.text});
        Value value;
        // If the value can't be read, the name is still defined as failed, and the mistake is then
        // thrown on to end the line.
        try {
            value = ReadExpression(tokens(), at_, symbols_, rules_, report_, lines_.line());
        } catch (const Mistake&) {
            DefineFailed(name.key, memory);
            throw;
        }
        if (memory) return Memory(name, value);
        symbols_.Define(name.key, value, lines_.line());
    }

    // Names whose definition failed stand for 0 without another word.
    void DefineFailed(const std::u16string& key, bool memory) {
        Value failed;
        failed.failed = true;
        symbols_.Define(key, failed, lines_.line());
        if (!memory) return;
        symbols_.Define(key + u"#", failed, lines_.line());
        symbols_.Define(key + u"^", failed, lines_.line());
    }

    // A block of delay memory: NAME its first word, NAME# one past its last,
    // NAME^ its middle; the next block starts after NAME#.
    void Memory(const Token& name, const Value& value) {
        // A failed value has no block to lay out, so its three names are only marked as failed.
        if (value.failed) return DefineFailed(name.key, true);
        // Each refusal below marks the names as failed first, then reports; Fail does not return,
        // so each later step runs only when the checks before it passed.
        const auto fail = [&](Code code, std::vector<DiagnosticValue> values) {
            DefineFailed(name.key, true);
            Fail(code, name, std::move(values));
        };
        // A real size must be whole: 100.0 passes, 100.5 fails.
        if (value.real && value.number != std::trunc(value.number)) {
            fail(Code::MemoryNotWhole, {name.text, Real{value.number}});
        }
        const double asked = value.AsDouble();
        if (asked < static_cast<double>(rules_.shortestMemory) ||
            asked > static_cast<double>(rules_.memoryTop)) {
            fail(Code::MemorySize,
                 {name.text, value.real ? Real{value.number} : DiagnosticValue{value.integer},
                  rules_.shortestMemory, rules_.memoryTop});
        }
        const auto length = static_cast<std::int64_t>(asked);
        // fits is the room left above delay_; at or below zero the memory is full, otherwise the
        // message says how much is left.
        const std::int64_t fits = rules_.memoryTop - delay_;
        if (length > fits) {
            if (fits <= 0) fail(Code::MemoryFull, {name.text, length});
            fail(Code::MemoryExhausted, {name.text, length, fits});
        }
        // The block's index is stored on each of its three address values, which refer into
        // symbols_.blocks by it.
        const int block = static_cast<int>(symbols_.blocks.size());
        symbols_.blocks.push_back({name.text, delay_, length});
        // The middle of 4 words is 2; of 5 words it is 2, or 1 under lowerOddMiddle.
        const std::int64_t middle =
            length % 2 == 0 ? length / 2 : (length - 1) / 2 - (rules_.lowerOddMiddle ? 1 : 0);
        const auto define = [&](const std::u16string& key, std::int64_t address) {
            Value at = IntegerValue(address);
            at.block = block;
            symbols_.Define(key, at, lines_.line());
        };
        define(name.key, delay_);
        define(name.key + u"#", delay_ + length);
        define(name.key + u"^", delay_ + middle);
        // The word at NAME# is kept out of the next block: a block of 100 words at 0 gives NAME 0,
        // NAME^ 50 and NAME# 100, and the next block starts at 101.
        delay_ += length + 1;
    }

    // Where an operand must begin: after the mnemonic, or after a comma,
    // the statement may go on on the next line.
    void AtOperand(const Head& head, const Format& format, bool choType = false) {
        const Token& token = Peek();
        if (token.type == TokenType::End) {
            // Taken before Continue, which may replace the current line, so a missing operand is
            // reported at the end of the line that asked for it.
            const std::size_t line = lines_.line(), column = token.column;
            if (lines_.Continue()) {
                // The operand then starts at the continued line's first token.
                at_ = 0;
                return;
            }
            // No following line could continue the statement: there is none, or it begins a
            // statement of its own.
            report_.Fail(Code::OperandMissing, line, column, {head.text, format});
        }
        // Where RAW is a name, only a statement's first word makes it the instruction.
        const bool rawName = rules_.rawIsName && token.key == u"RAW";
        // CHO's type is a keyword such as RDA or SOF, which are mnemonics too, so it is not tested
        // here. Otherwise a statement's start, such as "wrax dacl, 0", where an operand should
        // begin means the operand was left out.
        if (!choType && !rawName && BeginsStatement(tokens(), at_)) {
            Fail(Code::OperandMissing, token, {head.text, format});
        }
    }

    // The comma before an operand, and where the operand begins.
    void Separator(const Head& head, const Format& before, const Format& format) {
        const Token& token = Peek();
        // Only a comma lets the statement go on to the next line; at the line's end without one,
        // the operand is missing.
        if (token.type == TokenType::Comma) {
            ++at_;
            AtOperand(head, format);
            // An operand left empty before the next comma.
            if (Peek().type == TokenType::Comma && !rules_.emptyOperandIsZero) {
                Fail(Code::OperandMissing, Peek(), {head.text, format});
            }
            return;
        }
        if (token.type == TokenType::End) Fail(Code::OperandMissing, token, {head.text, format});
        // before is the format of the operand just read, so the message says after which operand a
        // comma was expected.
        Fail(Code::CommaExpected, token, {head.text, before});
    }

    Value ReadOperand() {
        // A comma where the operand should begin means nothing was written there; it stands for 0.
        if (Peek().type == TokenType::Comma) return IntegerValue(0);  // left empty
        return ReadExpression(tokens(), at_, symbols_, rules_, report_, lines_.line());
    }

    std::uint32_t Bits(const is::Field& field, const Value& value, std::size_t column) {
        const OperandPlace place{report_, lines_.line(), column, symbols_.blocks};
        return FieldBits(field, value, rules_, place);
    }

    void Instruction() {
        const Token& mnemonic = tokens()[at_++];
        // The index is taken before count_ goes up, so it is this instruction's own.
        const Head head{mnemonic.key, options_.firstIndex + count_};
        const std::size_t line = lines_.line(), column = mnemonic.column;
        // Empty except for CHO, where it holds the type in lower case; the instruction forms are
        // matched on it together with the mnemonic.
        std::string keyword;
        if (mnemonic.key == u"CHO") {
            AtOperand(head, kChoTypeFormat, true);
            const Token& type = Peek();
            const bool known = type.type == TokenType::Name &&
                               (type.key == u"RDA" || type.key == u"SOF" || type.key == u"RDAL");
            if (!known) Fail(Code::ChoType, type, {type.text});
            keyword = Lower(type.key);
            ++at_;
        }
        // The mnemonic's token is gone once the statement went on to the next line.
        const std::string lower = Lower(head.text);
        const auto form = std::find_if(
            is::kForms.begin(), is::kForms.end(),
            [&](const is::Form& f) { return f.mnemonic == lower && f.keyword == keyword; });
        // count_ goes on counting past the limit; only the first instruction beyond it is
        // remembered, for Finish's error.
        if (++count_ == kInstructionsPerProgram + 1) tooMany_ = {line, column};

        std::uint32_t word = form->fixed;
        // lfo holds the LFO operand's whole bits, its cos bit included. flags starts as RDAL's
        // flags, which stay when CHO RDAL leaves its flags out.
        std::uint32_t lfo = 0, flags = is::kRdalFlags;
        // before names the last operand read, for CommaExpected; CHO's first field follows its
        // type, so before starts as the type's format.
        Format before = kChoTypeFormat;
        for (std::size_t i = 0; i < form->count; ++i) {
            const is::Field& field = form->fields[i];
            const Format format = FormatOf(field);
            // CHO RDAL's flags may be left out.
            if (field.kind == Kind::ChoFlags && keyword == "rdal" &&
                Peek().type != TokenType::Comma) {
                break;
            }
            // Only the first operand of an instruction without a type follows the mnemonic
            // directly; every other operand needs a comma, CHO's first field included.
            if (i == 0 && keyword.empty()) {
                AtOperand(head, format);
            } else {
                Separator(head, before, format);
            }
            before = format;
            const Token& start = Peek();
            // A skip target written as a name is only recorded; its offset bits stay zero until
            // ResolveSkips, when every target is known.
            if (field.kind == Kind::Skip && start.type == TokenType::Name) {
                skips_.push_back({head.index, start.key, start.text, lines_.line(), start.column});
                ++at_;
                continue;
            }
            const std::size_t at = start.column;
            const Value value = ReadOperand();
            std::uint32_t bits = Bits(field, value, at);
            // The cos bit is kept in lfo but cleared from the field; after the loop it becomes
            // kCosFlag among CHO's flags.
            if (field.kind == Kind::AnyLfo) {
                lfo = bits;
                bits &= ~is::kCosLfoBit;
            } else if (field.kind == Kind::ChoFlags) {
                flags = bits;
                // Flags that the LFO read so far doesn't use are dropped with a warning: a ramp
                // LFO keeps kRampFlags, a sine LFO kSineFlags.
                const std::uint32_t kept =
                    bits & ((lfo & is::kRampLfoBit) ? is::kRampFlags : is::kSineFlags);
                if (kept != bits) {
                    Warn(Code::FlagsMasked, start,
                         {HexInteger{bits}, HexInteger{kept}, LfoName(lfo)});
                }
                flags = kept;
                // The flags go into the word only after the loop, once the cos bit has been added
                // to them.
                continue;
            } else if (field.kind == Kind::Register) {
                WarnOfRegister(lower, bits, start);
            }
            // Bits beyond the field's width are cut off before the field is shifted into place.
            word |= (bits & is::Ones(field.width)) << field.shift;
        }
        if (form->mnemonic == "cho") {
            if (lfo & is::kCosLfoBit) flags |= is::kCosFlag;
            word |= (flags & is::Ones(is::kChoFlags.width)) << is::kChoFlags.shift;
        }
        if (Peek().type == TokenType::Comma) {
            // The count given includes CHO's type, which is an operand as written but no field.
            Fail(Code::TooManyOperands, Peek(),
                 {head.text, static_cast<std::int64_t>(form->count + !keyword.empty())});
        }
        // Words past the program's limit are counted but not kept, so words_ holds at most
        // kInstructionsPerProgram entries and wordLines_ matches it entry for entry.
        if (head.index - options_.firstIndex < kInstructionsPerProgram) {
            words_.push_back(word);
            wordLines_.push_back(line);
        }
    }

    void WarnOfRegister(const std::string& mnemonic, std::uint32_t reg, const Token& at) {
        // Only WRAX, WRHX and WRLX count as writes; every other register operand counts as a read.
        const bool writes = mnemonic == "wrax" || mnemonic == "wrhx" || mnemonic == "wrlx";
        if (!writes && (reg == kDacl || reg == kDacr || reg == kAddressPointer)) {
            Warn(Code::ReadsAsZero, at, {RegisterName(reg)});
        } else if (writes && (reg == kAdcl || reg == kAdcr)) {
            Warn(Code::WriteIgnored, at, {RegisterName(reg)});
        } else if (writes && reg >= kPot0 && reg <= kPot2) {
            Warn(Code::PotWrite, at, {RegisterName(reg)});
        }
    }

    void ResolveSkips() {
        for (const Skip& skip : skips_) {
            // An options_.targets callback, when given, resolves every target by its written text,
            // and messages keep the skip's own line; otherwise this source's targets_ is used.
            std::optional<std::size_t> target;
            std::size_t targetLine = skip.line;
            if (options_.targets != nullptr) {
                target = (*options_.targets)(skip.text);
            } else if (const Target* found = targets_.Find(skip.key)) {
                target = found->index;
                targetLine = found->line;
            }
            // Errors are added rather than thrown, so every skip is checked and reported.
            const auto fail = [&](Code code, std::vector<DiagnosticValue> values) {
                report_.Add(Severity::Error, code, skip.line, skip.column, std::move(values));
            };
            if (!target) {
                // A name that EQU or MEM defined, but no target did, is told apart from one that
                // is not defined at all.
                fail(symbols_.Find(skip.key) ? Code::TargetIsValue : Code::UndefinedTarget, {skip.text});
            } else if (*target <= skip.index) {
                // Skips go forward only: a target at or before the skip's own index fails.
                fail(Code::TargetBefore, {skip.text, static_cast<std::int64_t>(targetLine)});
            } else if (const std::size_t distance = *target - skip.index - 1;
                       distance > is::Ones(kSkipOffset.width)) {
                fail(Code::SkipTooFar, {skip.text, static_cast<std::int64_t>(distance),
                                        static_cast<std::int64_t>(is::Ones(kSkipOffset.width))});
            } else if (const std::size_t at = skip.index - options_.firstIndex;
                       at < words_.size()) {
                words_[at] |= static_cast<std::uint32_t>(distance) << kSkipOffset.shift;
            }
        }
    }

    Program Finish() {
        // Reported at the first instruction past the limit, with the full count.
        if (count_ > kInstructionsPerProgram) {
            report_.Add(Severity::Error, Code::TooManyInstructions, tooMany_.line, tooMany_.column,
                        {static_cast<std::int64_t>(count_),
                         static_cast<std::int64_t>(kInstructionsPerProgram)});
        }
        // An empty source gets its warning only when nothing else went wrong.
        if (count_ == 0 && report_.errors() == 0) {
            report_.Add(Severity::Warning, Code::EmptySource, 1, 1,
                        {static_cast<std::int64_t>(kInstructionsPerProgram),
                         HexInteger{kNoOperationWord, 8}});
        }
        Program program;
        // Words that were not assembled hold the no-operation word, so the program keeps its full
        // length.
        program.words.fill(kNoOperationWord);
        std::copy(words_.begin(), words_.end(), program.words.begin());
        program.instructions = count_;
        program.lines = std::move(wordLines_);
        program.diagnostics = report_.Take();
        return program;
    }

    SourceLines lines_;
    const Rules& rules_;
    const AssemblyOptions& options_;
    SymbolTable symbols_;
    Report report_;
    // The index of the next unread token in tokens().
    std::size_t at_ = 0;
    std::size_t count_ = 0;   // instructions read
    std::int64_t delay_ = 0;  // the first word of delay memory not in a block
    // The kept words, one for each instruction up to the limit; wordLines_ holds the line each
    // began on.
    std::vector<std::uint32_t> words_;
    std::vector<std::size_t> wordLines_;
    std::vector<Skip> skips_;
    // Targets by upper-case key.
    NameTable<Target> targets_;
    // Where the first instruction past the limit stood.
    struct {
        std::size_t line = 0, column = 0;
    } tooMany_;
};

}  // namespace

// A fresh Assembler for each call, so its tables start empty and Run is called once.
Program AssembleLines(LineSource& lines, const Rules& rules, const AssemblyOptions& options) {
    return Assembler(lines, rules, options).Run();
}

}  // namespace tarvik::assembling
