/*
 * Turns a FindingLog into worded warnings. ValueWords renders each kind of finding value as text
 * through std::visit; WarningText keeps number values as numbers for plural choice, picks the
 * kind's text or page wording and fills it in, adding the bank maker's name when the wording has
 * one placeholder more than the finding's values. WarningsIn words the shown findings in the log's
 * order, then appends one "more" line per kind the log counts beyond them.
 */
#include "warning_words.h"

#include <variant>

#include "message_format.h"
#include "text.h"

namespace tarvik {

namespace {

// A finding's value as its warning shows it.
class ValueWords {
public:
    explicit ValueWords(Language language) : language_(language) {}

    std::u16string operator()(std::uint64_t number) const { return Decimal(number); }
    std::u16string operator()(const ByteValue& byte) const { return Hex(byte.value, 2); }
    std::u16string operator()(const RecordType& type) const { return Hex(type.value, 2).substr(2); }
    std::u16string operator()(const RecordAddress& address) const {
        // Addresses above 0xFFFF get eight digits, others four: 0x1234 stays four, 0x10000 takes
        // eight.
        return Hex(address.value, address.value > 0xFFFF ? 8 : 4);
    }
    std::u16string operator()(const AddressStep& step) const {
        return FillIn(step.gap ? kAddressGap : kAddressBack, language_, {step.bytes});
    }
    // "U+00A5 '¥'": the code point, and the character itself.
    std::u16string operator()(const Character& character) const {
        const std::u16string& text = character.text;
        // Two units are a surrogate pair combined into one code point; a single unit is its own
        // code point; at(0) throws std::out_of_range on an empty text.
        const char32_t codePoint =
            text.size() == 2 ? CombineSurrogates(text[0], text[1]) : text.at(0);
        return u"U+" + Hex(codePoint, 4).substr(2) + u" '" + text + u"'";
    }

private:
    Language language_;
};

std::u16string WarningText(const Finding& finding, Language language, FrontEnd front) {
    const ValueWords words(language);
    // Numbers stay numbers, so that "{0|line|lines}" can choose its word.
    std::vector<std::u16string> texts;
    texts.reserve(finding.values.size());
    for (const FindingValue& value : finding.values) texts.push_back(std::visit(words, value));
    std::vector<MessageArg> args;
    for (std::size_t i = 0; i < finding.values.size(); ++i) {
        // Only plain number values go in as numbers; bytes, addresses, steps and characters go in
        // as the texts rendered above.
        if (const auto* number = std::get_if<std::uint64_t>(&finding.values[i])) {
            args.emplace_back(*number);
        } else {
            args.emplace_back(texts[i]);
        }
    }
    const bool page = front == FrontEnd::Page;
    const WarningEntry& entry = WarningOf(finding.kind);
    // Only rows with a page wording (ProgramImage and NotText in the table) differ on the page;
    // others use the same text everywhere.
    const Wording& wording = page && !entry.page.english.empty() ? entry.page : entry.text;
    const std::u16string maker((page ? kPageBankMaker : kBankMaker).In(language));
    // A wording that names more values than the finding has ends with the bank maker:
    // OtherByteCount with the single value 2 gets the maker as {1}, "tarvik-cli --bank" on the
    // command line, "the bank above" on the page.
    if (wording.arity > args.size()) args.emplace_back(maker);
    return FillIn(wording, language, args);
}

}  // namespace

std::vector<Warning> WarningsIn(const FindingLog& log, Language language, FrontEnd front) {
    std::vector<Warning> warnings;
    for (const Finding& finding : log.Shown()) {
        warnings.push_back({finding.kind, finding.line, WarningText(finding, language, front)});
    }
    for (const FindingsBeyond& beyond : log.Beyond()) {
        warnings.push_back(
            {beyond.kind, 0,
             FillIn(WarningOf(beyond.kind).more, language, {beyond.beyond, beyond.all})});
    }
    return warnings;
}

}  // namespace tarvik
