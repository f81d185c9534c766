/*
 * Converts the paths of one drop in order and reports outcomes in Japanese message boxes. One
 * NarrowEncoder and one ConversionContext serve every file of the drop; ShowOutcome both shows the
 * box and tells the loop whether to go on.
 */
#include "drop_conversion.h"

#include <memory>
#include <string>

#include "convert_file.h"
#include "framework.h"
#include "narrow_encoder.h"
#include "outcome_words.h"
#include "wide_text.h"

namespace tarvik::shell {

namespace {

// The window speaks Japanese.
constexpr Language kLanguage = Language::Japanese;

// Shows what became of one file; returns false when the rest of the drop must
// be left alone.
bool ShowOutcome(HWND owner, std::u16string_view path, const ConversionResult& result) {
    // A converted file shows nothing; ReadFailed, WriteFailed and Count all fall through to the
    // error box below, which ends the drop.
    switch (result.outcome) {
        case Outcome::Converted:
            return true;
        case Outcome::InputNotOpened:
        case Outcome::OutputNotCreated:
            framework::ShowMessage(owner, WideView(OutcomeWords(result.outcome, kLanguage)),
                                   MB_OK | MB_ICONWARNING);
            return true;
        case Outcome::ReadFailed:
        case Outcome::WriteFailed:
        case Outcome::Count:
            break;
    }
    // Names the failure, the file and the reason.
    std::u16string text =
        std::u16string(OutcomeWords(result.outcome, kLanguage)) + u"\n\n" + std::u16string(path);
    const std::u16string cause = CauseWords(result.cause, kLanguage);
    // A cause with no words adds no empty paragraph to the box.
    if (!cause.empty()) text += u"\n\n" + cause;
    framework::ShowMessage(owner, WideView(text), MB_OK | MB_ICONSTOP);
    return false;
}

}  // namespace

void ConvertDroppedFiles(const DroppedFiles& drop, FileSystem& files, HWND owner) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    const ConversionContext context{files, *encoder};
    for (UINT index = 0;; ++index) {
        const UINT length = drop.PathLength(index);
        // PathLength gives 0 past the last path, which is the only way the loop ends without a
        // failure.
        if (length == 0) return;
        if (length > kMaxPathLength) {
            // The over-long path is reported as an input that cannot be opened, with no path in
            // the box; that outcome returns true, so its result is not needed and the drop
            // continues.
            ShowOutcome(owner, {}, {Outcome::InputNotOpened, {}});
            continue;
        }
        const std::u16string path = drop.Path(index, length);
        if (!ShowOutcome(owner, path, ConvertFile(path, context))) return;
    }
}

}  // namespace tarvik::shell
