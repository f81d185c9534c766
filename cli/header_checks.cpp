#include "header_checks.h"

namespace tarvik::cli {

void HeaderChecks::OnEnd(const InputFacts& facts) {
    switch (facts.look) {
        case TextLook::AsRead:
            break;
        case TextLook::SingleByte:
        case TextLook::Utf8:
        case TextLook::Utf16Be:
            log_.Warn(WarningKind::NoMarkSingleByte, 0);
            break;
    }
}

}  // namespace tarvik::cli
