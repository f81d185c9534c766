// One FV-1 bank built from the files other tools write: Intel HEX records of
// any length placed by their address, raw .bin images, C headers of byte
// arrays (programs 0, 1, ... in their order), FV-1 sources (one program
// each), single programs taken from a bank and single programs moved into a
// chosen slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bank_error.h"
#include "bank_readers.h"
#include "file_io.h"
#include "program_layout.h"

namespace tarvik {

class BankImage {
public:
    // Every instruction starts as fill, the four bytes in order.
    explicit BankImage(const InstructionWord& fill = kNoOperation);

    // Reads the files of one call in their order and puts their data in
    // place; then each FV-1 source without --slot or --from takes the lowest
    // slot that no other file gives data to, in the order the files stand.
    // On the first problem it says so; the files before it stay.
    std::optional<BankError> Add(std::span<const BankSource> sources, FileSystem& files);
    // One file alone.
    std::optional<BankError> Add(const BankSource& source, FileSystem& files) {
        return Add(std::span<const BankSource>(&source, 1), files);
    }

    const BankBytes& bytes() const { return bytes_; }
    const InstructionWord& fill() const { return fill_; }
    // The sources that gave bytes to the program, in the order they were
    // added.
    std::vector<std::u16string_view> SourcesOf(std::size_t program) const;
    // The bytes of the program that no source gave.
    std::size_t FilledBytesOf(std::size_t program) const;
    const std::vector<BankSkip>& skipped() const { return skipped_; }
    const std::vector<ZeroPadding>& zeroPaddings() const { return zeroPaddings_; }
    // The warnings of the FV-1 sources, each with its file, in file order.
    struct SourceWarnings {
        std::u16string path;
        std::vector<assembling::Diagnostic> diagnostics;
    };
    const std::vector<SourceWarnings>& sourceWarnings() const { return sourceWarnings_; }
    // The HEX sources that end without the end-of-file record.
    const std::vector<MissingEndRecord>& missingEnds() const { return missingEnds_; }
    // The lowest slot that no source gives data to.
    std::optional<unsigned> FreeSlot() const;
    // The name the source gives the program (a C header's array name), or
    // nothing.
    const std::u16string& NameOf(std::size_t program) const { return names_[program]; }

private:
    // Where a byte came from: the index of its source and its line.
    struct Origin {
        std::size_t source;
        std::size_t line;
    };

    // A file read and checked, waiting to be put in place.
    struct Read;
    std::optional<BankError> ReadSource(const BankSource& source, FileSystem& files, Read& read);
    std::optional<BankError> Commit(Read& read);

    InstructionWord fill_;
    BankBytes bytes_;
    std::array<std::optional<Origin>, kBankBytes> origins_;
    std::vector<std::u16string> sources_;  // the paths of the sources added
    std::vector<BankSkip> skipped_;
    std::vector<ZeroPadding> zeroPaddings_;
    std::vector<SourceWarnings> sourceWarnings_;
    std::vector<MissingEndRecord> missingEnds_;
    std::array<std::u16string, kProgramsPerBank> names_;
};

}  // namespace tarvik
