// What the page does with a drop: the files in the order given, converted
// each alone as the window converts it, or together into one bank as
// tarvik-cli --bank makes it. Nothing here words anything: the texts come
// from the tables the command line uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "charset_encoder.h"
#include "language.h"

namespace tarvik::web {

// A dropped file: its bytes, or why the browser could not read it.
struct DroppedFile {
    std::u16string name;
    std::optional<std::string> bytes;
    std::u16string reason;
};

struct PageOutput {
    std::u16string name;
    std::string bytes;
};

struct PageNote {
    bool failure;  // a failure; a warning otherwise
    std::u16string text;
};

// One line of the results: a dropped file, or the bank made of the drop;
// what it gave, and what there is to say about it.
struct PageEntry {
    std::u16string source;
    std::vector<PageOutput> outputs;
    std::vector<PageNote> notes;
};

struct DropSettings {
    Charset charset = Charset::Cp1252;
    bool bank = false;
    Language language = Language::English;
};

// The names of bank mode's outputs.
inline constexpr std::u16string_view kBankHeaderName = u"bank.h";
inline constexpr std::u16string_view kBankImageName = u"bank.bin";
inline constexpr std::u16string_view kBankListingName = u"bank.asm";

std::vector<PageEntry> ConvertDrop(const std::vector<DroppedFile>& files,
                                   const DropSettings& settings);

}  // namespace tarvik::web
