#include "header_checks.h"

namespace tarvik {

void HeaderChecks::OnEnd(const InputFacts& facts, bool namedBin) {
    if (declarations_ == 0) log_.Add(WarningKind::NoDeclaration, 0);
    // A .bin is an image whatever its bytes look like; what else is no text
    // may be one too.
    if (namedBin) {
        log_.Add(WarningKind::ProgramImage, 0);
    } else if (facts.look == TextLook::NotText) {
        log_.Add(WarningKind::NotText, 0);
    }
    switch (facts.look) {
        case TextLook::NotText:
        case TextLook::AsRead:
            break;
        case TextLook::SingleByte:
            log_.Add(WarningKind::NoMarkSingleByte, 0);
            break;
        case TextLook::Utf8:
            log_.Add(WarningKind::NoMarkUtf8, 0);
            break;
        case TextLook::Utf16Be:
            log_.Add(WarningKind::NoMarkUtf16Be, 0);
            break;
    }
    if (facts.crSplitLines > 0) log_.Add(WarningKind::HeaderCrLineEnds, 0, {facts.crSplitLines});
}

}  // namespace tarvik
