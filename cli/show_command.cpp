/*
 * Builds a bank image from the options' sources, with unused words set to the fill word, and warns
 * of programs that are zero or lack an end. It then prints one line for each of the
 * kProgramsPerBank programs: its state in words, its CRC-32 as text and, when any source went into
 * it, the shown names of those sources.
 */
#include "show_command.h"

#include <memory>
#include <string>

#include "bank_image.h"
#include "bank_inspection.h"
#include "bank_sources.h"
#include "board_words.h"
#include "crc32.h"
#include "message_format.h"
#include "messages.h"

namespace tarvik::cli {

int RunShow(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const auto image = std::make_unique<BankImage>(options.fill);
    // A source that cannot be added ends the run before any program line is printed.
    if (!AddSources(*image, options, surroundings, printer)) return kExitFailure;
    WarnOfZeroPrograms(*image, printer);
    WarnOfMissingEnds(*image, printer);
    const Language language = surroundings.language;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const ProgramSummary summary = SummarizeProgram(image->bytes(), program, image->fill());
        const std::u16string state = ProgramStateWords(summary, language);
        const std::string crcText = Crc32Text(summary.crc32);
        // The narrow CRC text is widened one char at a time into a UTF-16 string.
        const std::u16string crc(crcText.begin(), crcText.end());
        std::u16string files;
        for (const std::u16string_view source : image->SourcesOf(program)) {
            AppendToList(files, ShownName(source), language);
        }
        // Whether any source fed the program picks the message: ShowLine takes {program, state,
        // crc}, and ShowLineFrom adds the list of files as {3}.
        printer.Out(files.empty()
                        ? Say(language, Message::ShowLine, {program, state, crc})
                        : Say(language, Message::ShowLineFrom, {program, state, crc, files}));
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
