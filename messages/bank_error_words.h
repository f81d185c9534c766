// The words for why a source cannot go into the bank, in both languages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bank_image.h"
#include "language.h"

namespace tarvik {

// How the front end shows a file's name in a message.
using NameShower = std::function<std::u16string(std::u16string_view)>;

// The words after "FILE:LINE: " (or "FILE: "); a place named in them is shown
// as "FILE:LINE" with showName. On the page (front), advice names what to
// do there, not an option.
std::u16string BankErrorWords(const BankError& error, Language language, const NameShower& showName,
                              FrontEnd front = FrontEnd::CommandLine);

// A HEX source without its end-of-file record, after "FILE: warning: " in
// bank mode, and after "FILE: " where a write to the chip refuses it.
std::u16string MissingEndWords(const MissingEndRecord& missing, Language language);
std::u16string MissingEndRefusalWords(const MissingEndRecord& missing, Language language);

// "FILE:LINE", or "FILE" for line 0, the file shown with showName.
std::u16string PlaceWords(const BankPlace& place, const NameShower& showName);

}  // namespace tarvik
