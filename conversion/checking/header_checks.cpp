#include "header_checks.h"

namespace tarvik {

void HeaderChecks::OnEnd(const InputFacts& facts) {
    switch (facts.look) {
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
