#include "show_command.h"

#include <memory>
#include <string>

#include "bank_image.h"
#include "bank_inspection.h"
#include "bank_sources.h"
#include "messages.h"

namespace tarvik::cli {

namespace {

// Eight lower-case hexadecimal digits, as crc32 and zip tools show a CRC.
std::u16string CrcText(std::uint32_t crc) {
    std::u16string text(8, u'0');
    for (std::size_t i = 8; i-- > 0; crc >>= 4) text[i] = u"0123456789abcdef"[crc & 0xF];
    return text;
}

std::u16string StateWords(const ProgramSummary& summary, Language language) {
    switch (summary.state) {
        case ProgramSummary::State::Empty:
            return Say(language, Message::ShowEmpty);
        case ProgramSummary::State::Erased:
            return Say(language, Message::ShowErased);
        case ProgramSummary::State::Zero:
            return Say(language, Message::ShowZero);
        case ProgramSummary::State::Instructions:
            break;
    }
    return Say(language, Message::ShowInstructions, {summary.instructions});
}

}  // namespace

int RunShow(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const auto image = std::make_unique<BankImage>(options.fill);
    if (!AddSources(*image, options, surroundings, printer)) return kExitFailure;
    WarnOfZeroPrograms(*image, printer);
    const Language language = surroundings.language;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const ProgramSummary summary = SummarizeProgram(image->bytes(), program, image->fill());
        const std::u16string state = StateWords(summary, language);
        const std::u16string crc = CrcText(summary.crc32);
        std::u16string files;
        for (const std::u16string_view source : image->SourcesOf(program)) {
            files += (files.empty() ? u"" : u", ") + ShownName(source);
        }
        printer.Out(files.empty()
                        ? Say(language, Message::ShowLine, {program, state, crc})
                        : Say(language, Message::ShowLineFrom, {program, state, crc, files}));
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
