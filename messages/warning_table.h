// Every kind of warning tarvik-cli gives, with its words in both languages.
// The help text and the README list the same kinds with the same summaries.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "language.h"
#include "warning_kind.h"

namespace tarvik {

struct WarningEntry {
    bool once;        // said at most once a file: needs no "more" form
    Wording text;     // the warning; "{N}" stand for its values, and the one after
                      // them for what makes a bank (kBankMaker)
    Wording more;     // "N more ..." after the shown ones: {0} more, {1} in all
    Wording summary;  // what --help and the README say of the kind
    Wording page{};   // the warning as the page words it, where it differs
};

const WarningEntry& WarningOf(WarningKind kind);

// What makes a bank, as each front end names it: the argument after a
// warning's values.
inline constexpr Wording kBankMaker{u"tarvik-cli --bank", u"tarvik-cli --bank"};
inline constexpr Wording kPageBankMaker{u"the bank above", u"上のバンク"};

// The parts some warnings are made of.
inline constexpr Wording kAddressGap{u"a gap of {0|byte|bytes}", u"{0}バイトの飛び"};
inline constexpr Wording kAddressBack{u"{0|byte|bytes} back", u"{0}バイト戻り"};

}  // namespace tarvik
