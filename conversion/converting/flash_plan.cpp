/*
 * Copies the image's refusal reasons and bytes into a plan and lists, in ascending order, each
 * slot whose sources are not empty.
 */
#include "flash_plan.h"

namespace tarvik {

FlashPlan PlanFlash(const BankImage& image) {
    FlashPlan plan;
    plan.zeroPaddings = image.zeroPaddings();
    plan.missingEnds = image.missingEnds();
    plan.bytes = image.bytes();
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        if (!image.SourcesOf(program).empty()) plan.programs.push_back(program);
    }
    return plan;
}

}  // namespace tarvik
