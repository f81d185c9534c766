#include "drop_conversion.h"

#include <memory>
#include <string>

#include "convert_file.h"
#include "framework.h"
#include "narrow_encoder.h"
#include "text.h"

namespace tarvik::shell {

namespace {

// Shows what became of one file; returns false when the rest of the drop must
// be left alone.
bool ShowOutcome(HWND owner, std::u16string_view path, const ConversionResult& result) {
    switch (result.outcome) {
        case Outcome::Converted:
            return true;
        case Outcome::InputNotOpened:
        case Outcome::OutputNotCreated:
            framework::ShowMessage(owner, WideView(FailureText(result.outcome)),
                                   MB_OK | MB_ICONWARNING);
            return true;
        case Outcome::ReadFailed:
        case Outcome::WriteFailed:
            break;
    }
    // Names the failure, the file and the system's reason.
    std::u16string text =
        std::u16string(FailureText(result.outcome)) + u"\n\n" + std::u16string(path);
    if (!result.reason.empty()) text += u"\n\n" + result.reason;
    framework::ShowMessage(owner, WideView(text), MB_OK | MB_ICONSTOP);
    return false;
}

}  // namespace

void ConvertDroppedFiles(const DroppedFiles& drop, FileSystem& files, HWND owner) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    const ConversionContext context{files, *encoder};
    for (UINT index = 0;; ++index) {
        const UINT length = drop.PathLength(index);
        if (length == 0) return;
        if (length > kMaxPathLength) {
            ShowOutcome(owner, {}, {Outcome::InputNotOpened, {}});
            continue;
        }
        const std::u16string path = drop.Path(index, length);
        if (!ShowOutcome(owner, path, ConvertFile(path, context))) return;
    }
}

}  // namespace tarvik::shell
