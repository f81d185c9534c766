/*
 * Runs a firmware upload and then a hello as one line job. Until the upload ends well every call
 * goes to the UploadEngine. Once it stops without a problem, greeting_ is set and later calls go
 * to the Engine, and Result joins both outcomes.
 */
#include "install.h"

#include <utility>
#include <variant>

namespace tarvik::board {

InstallJob::InstallJob(std::span<const FlashBytes> firmware, UploadTiming uploadTiming,
                       Timing timing)
    : upload_(firmware, uploadTiming), hello_(timing) {}

void InstallJob::Start(Time now) {
    // Clearing it makes a restarted job begin at the upload.
    greeting_ = false;
    upload_.Start(now);
}

LineSteps InstallJob::Step(Time now, std::span<const std::uint8_t> arrived) {
    if (greeting_) return hello_.Step(now, arrived);
    LineSteps steps = upload_.Step(now, arrived);
    // Still uploading, or failed: no hello follows.
    if (upload_.Running() || upload_.problem()) return steps;
    // The boot loader has been left and starts the firmware: greet it, after
    // the upload's last steps.
    greeting_ = true;
    hello_.Connect(now);
    // The hello's first steps follow the upload's last ones in the same list, so their order on
    // the line holds.
    for (LineStep& step : hello_.Step(now, {})) steps.push_back(std::move(step));
    return steps;
}

bool InstallJob::Running() const {
    return greeting_ ? hello_.Running() : upload_.Running();
}

Time InstallJob::WakeAt() const {
    return greeting_ ? hello_.WakeAt() : upload_.WakeAt();
}

void InstallJob::Cancel() {
    if (greeting_) {
        hello_.Cancel();
    } else {
        upload_.Cancel();
    }
}

void InstallJob::LineFailed(std::u16string reason) {
    if (greeting_) {
        hello_.LineFailed(std::move(reason));
    } else {
        upload_.LineFailed(std::move(reason));
    }
}

InstallResult InstallJob::Result() const {
    InstallResult result;
    result.dataBytes = upload_.dataBytes();
    result.upload = upload_.problem();
    // Set only when the upload failed after touching flash.
    result.firmwareIncomplete = result.upload.has_value() && upload_.flashTouched();
    // Hello results are read only after a clean upload started the greeting.
    if (result.upload || !greeting_) return result;
    const ConnectResult connected = hello_.Connected();
    result.info = connected.info;
    // A missing EEPROM is not reported, though the board's info is still kept.
    if (connected.problem && !std::holds_alternative<problem::NoEeprom>(*connected.problem)) {
        result.hello = connected.problem;
    }
    return result;
}

}  // namespace tarvik::board
