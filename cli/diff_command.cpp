/*
 * Reads two banks, each into its own BankImage, warns of missing end records in either, then
 * compares them program by program and prints one line for every program. The exit status is
 * success only when no program differs.
 */
#include "diff_command.h"

#include <memory>
#include <optional>

#include "bank_image.h"
#include "bank_inspection.h"
#include "bank_sources.h"
#include "board_words.h"
#include "message_format.h"
#include "messages.h"

namespace tarvik::cli {

int RunDiff(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const std::u16string_view nameA = options.files[0], nameB = options.files[1];
    const auto a = std::make_unique<BankImage>(), b = std::make_unique<BankImage>();
    // Since || stops at the first false, B is not read at all when A cannot be.
    if (!AddSource(*a, nameA, options, surroundings, printer) ||
        !AddSource(*b, nameB, options, surroundings, printer)) {
        return kExitFailure;
    }
    WarnOfMissingEnds(*a, printer);
    WarnOfMissingEnds(*b, printer);
    // same stays true only while CompareProgram finds no difference, but the loop still prints
    // every program instead of stopping at the first one that differs.
    bool same = true;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const std::optional<ProgramDifference> difference =
            CompareProgram(a->bytes(), b->bytes(), program);
        same = same && !difference;
        printer.Out(Say(surroundings.language, Message::DiffLine,
                        {program, DifferenceWords(difference, ShownName(nameA), ShownName(nameB),
                                                  surroundings.language)}));
    }
    return same ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
