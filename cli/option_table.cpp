/*
 * Looks up rows in the option and mode tables and builds the usage forms from them. RowOf,
 * FindOption and ModeOf each scan their table from the start and return the first match.
 * UsageForms walks the modes in table order, and for each one walks every option row in table
 * order. The usage therefore lists a mode's options in the table's order, whatever order its Set
 * was written in.
 */
#include "option_table.h"

#include <utility>

namespace tarvik::cli {

namespace {

// "[TEXT]": what may be left out, as the usage shows it.
std::u16string Optional(std::u16string_view text) {
    std::u16string shown(u"[");
    shown += text;
    shown += u']';
    return shown;
}

// "[--fill WORD]", "[-v | -q]": an option as the usage shows it, without brackets.
std::u16string Shown(const OptionRow& row) {
    // The short name wins where there is one: Verbose shows as "-v", while Program shows as
    // "--program N".
    std::u16string shown(row.shortName.empty() ? row.name : row.shortName);
    if (!row.value.empty()) {
        shown += u' ';
        shown += row.value;
    }
    return shown;
}

}  // namespace

const OptionRow& RowOf(Option option) {
    for (const OptionRow& row : kOptionRows) {
        if (row.option == option) return row;
    }
    // This fallback is the first row, Program, so a caller can never tell a missing row from a
    // real one.
    return kOptionRows[0];  // not reached: every option has its row
}

const OptionRow* FindOption(std::u16string_view argument) {
    for (const OptionRow& row : kOptionRows) {
        // The empty check keeps an empty argument from matching the empty shortName of options
        // that have none.
        if (argument == row.name || (!row.shortName.empty() && argument == row.shortName)) {
            return &row;
        }
    }
    return nullptr;
}

const ModeRow& ModeOf(Action action) {
    for (const ModeRow& mode : kModes) {
        if (mode.action == action) return mode;
    }
    // The fallback is kModes[0], the plain conversion.
    return kModes[0];
}

std::vector<std::vector<std::u16string>> UsageForms() {
    std::vector<std::vector<std::u16string>> forms;
    for (const ModeRow& mode : kModes) {
        // Each form starts with the program name, then the mode's own option with its value, as in
        // "--bank OUTPUT.h" or "--simulate IN.wav OUT.wav".
        std::vector<std::u16string> items{std::u16string(kProgram)};
        if (mode.option) items.push_back(Shown(RowOf(*mode.option)));
        for (const OptionRow& row : kOptionRows) {
            if (!Has(mode.options, row.option)) continue;
            if (row.option == Option::Slot || row.option == Option::From ||
                row.option == Option::EndOfOptions) {
                continue;  // shown with the operands
            }
            // The two inserts go before the previous item's closing ']', so "[-v]" becomes "[-v |
            // -q]"; this assumes the previous item is a bracketed option.
            if (row.orPrevious && !items.empty()) {
                items.back().insert(items.back().size() - 1, u" | ");
                items.back().insert(items.back().size() - 1, Shown(row));
            } else {
                items.push_back(Optional(Shown(row)));
            }
        }
        const std::u16string end = Optional(RowOf(Option::EndOfOptions).name);
        switch (mode.operands) {
            case Operands::Files:
                items.push_back(end);
                items.push_back(u"FILE...");
                break;
            case Operands::PlacedFiles: {
                // A placed FILE reads "[--slot N] [--from N] [--] FILE"; the next item repeats it
                // bracketed with "..." for any further FILEs.
                std::u16string placed = Optional(Shown(RowOf(Option::Slot)));
                placed += u' ';
                placed += Optional(Shown(RowOf(Option::From)));
                placed += u' ';
                placed += end;
                placed += u" FILE";
                items.push_back(placed);
                items.push_back(Optional(placed) + u"...");
                break;
            }
            case Operands::TwoFiles:
                items.push_back(end);
                items.push_back(u"A B");
                break;
            case Operands::Image:
                items.push_back(end);
                items.push_back(u"IMAGE.bin");
                break;
            case Operands::None:
                break;
        }
        forms.push_back(std::move(items));
    }
    return forms;
}

}  // namespace tarvik::cli
