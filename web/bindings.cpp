// The page's way into the converter: plain C functions that api.js calls.
// A drop is built file by file, run, then read entry by entry and freed.
// Texts cross as UTF-16 units, bytes as bytes; every pointer handed out
// stays valid until the drop is freed.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "page_drop.h"

namespace {

struct Drop {
    std::vector<tarvik::web::DroppedFile> files;
    std::vector<tarvik::web::PageEntry> entries;
};

// The text, with its length in UTF-16 units.
const char16_t* Text(const std::u16string& text, std::size_t* length) {
    *length = text.size();
    return text.data();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Drop* tarvik_drop_new() {
    return new Drop;
}

EMSCRIPTEN_KEEPALIVE void tarvik_drop_free(Drop* drop) {
    delete drop;
}

EMSCRIPTEN_KEEPALIVE void tarvik_drop_add(Drop* drop, const char16_t* name, std::size_t nameLength,
                                          const char* bytes, std::size_t size) {
    drop->files.push_back({std::u16string(name, nameLength), std::string(bytes, size), {}});
}

// A file the browser could not read, and its reason.
EMSCRIPTEN_KEEPALIVE void tarvik_drop_add_unreadable(Drop* drop, const char16_t* name,
                                                     std::size_t nameLength, const char16_t* reason,
                                                     std::size_t reasonLength) {
    drop->files.push_back(
        {std::u16string(name, nameLength), std::nullopt, std::u16string(reason, reasonLength)});
}

// charset: "932", "1252" or "utf-8"; false for any other name.
EMSCRIPTEN_KEEPALIVE bool tarvik_drop_run(Drop* drop, const char* charset, bool bank,
                                          bool japanese) {
    const auto named = tarvik::web::CharsetNamed(charset);
    if (!named) return false;
    const tarvik::web::DropSettings settings{
        *named, bank, japanese ? tarvik::Language::Japanese : tarvik::Language::English};
    drop->entries = tarvik::web::ConvertDrop(drop->files, settings);
    return true;
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_entry_count(const Drop* drop) {
    return drop->entries.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_source(const Drop* drop, std::size_t entry,
                                                         std::size_t* length) {
    return Text(drop->entries[entry].source, length);
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_output_count(const Drop* drop, std::size_t entry) {
    return drop->entries[entry].outputs.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_output_name(const Drop* drop, std::size_t entry,
                                                        std::size_t output, std::size_t* length) {
    return Text(drop->entries[entry].outputs[output].name, length);
}

EMSCRIPTEN_KEEPALIVE const char* tarvik_output_bytes(const Drop* drop, std::size_t entry,
                                                     std::size_t output, std::size_t* size) {
    const std::string& bytes = drop->entries[entry].outputs[output].bytes;
    *size = bytes.size();
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_note_count(const Drop* drop, std::size_t entry) {
    return drop->entries[entry].notes.size();
}

EMSCRIPTEN_KEEPALIVE bool tarvik_note_is_failure(const Drop* drop, std::size_t entry,
                                                 std::size_t note) {
    return drop->entries[entry].notes[note].failure;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_note_text(const Drop* drop, std::size_t entry,
                                                      std::size_t note, std::size_t* length) {
    return Text(drop->entries[entry].notes[note].text, length);
}

}  // extern "C"
