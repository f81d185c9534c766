/*
 * Judges what a header output would replace. Anything other than a plain file counts as Free, and
 * a file that cannot be opened counts as Other. Otherwise it reads lines in header mode through
 * the array reader until that reader reports the first line of code, and checks whether that line
 * starts with the ROM_00 declaration.
 */
#include "header_place.h"

#include <string>

#include "header_arrays.h"
#include "header_format.h"
#include "line_reader.h"
#include "program_layout.h"

namespace tarvik {

HeaderPlace JudgeHeaderPlace(std::u16string_view path, FileSystem& files) {
    if (files.KindOf(path) != FileKind::Plain) return HeaderPlace::Free;
    OpenResult<ByteReader> file = files.OpenInput(path);
    if (!file.file) return HeaderPlace::Other;
    std::u16string declaration = header_format::Declaration(0);
    // The line end is cut off so that a declaration carrying values after its brace still matches
    // as a prefix.
    declaration.resize(declaration.size() - header_format::kLineEnd.size());
    try {
        LineReader reader(std::move(file.file), ConversionMode::Header);
        reader.JudgeUnmarked();
        if (!reader.Start()) return HeaderPlace::Other;
        // The array reader knows where comments are.
        HeaderArrayReader code(kProgramsPerBank, kProgramBytes);
        std::u16string_view line;
        while (reader.ReadLine(line)) {
            code.Read(line);
            if (code.codeSeen()) {
                // Leading blanks are skipped before the match, and only the ROM_00 declaration
                // matches.
                const std::size_t start = line.find_first_not_of(u" \t\v\f");
                return start != std::u16string_view::npos &&
                               line.substr(start).starts_with(declaration)
                           ? HeaderPlace::RomArrays
                           : HeaderPlace::Other;
            }
        }
        // With no line of code at all, the file counts as Free only if the array reader saw no
        // text in it.
        return code.textSeen() ? HeaderPlace::Other : HeaderPlace::Free;
    } catch (const FileError&) {
        // A read error partway through makes the file count as unjudged, so it is kept.
        return HeaderPlace::Other;
    }
}

}  // namespace tarvik
