// Installing the programmer firmware as one job: the upload through the
// Uno's boot loader (UploadEngine), then hello to the firmware it started
// (Engine::Connect). An EEPROM not wired yet is no failure of the install.
#pragma once

#include <optional>
#include <span>

#include "boot_loader.h"
#include "engine.h"
#include "line_job.h"

namespace tarvik::board {

struct InstallResult {
    // Why the upload failed; then nothing was greeted.
    std::optional<UploadProblem> upload;
    // A page was sent to be written and the upload did not end well: the
    // Uno holds no whole firmware until an install ends well.
    bool firmwareIncomplete = false;
    // Why the started firmware did not answer hello as it should; never
    // problem::NoEeprom.
    std::optional<Problem> hello;
    // What it answered; version 0 when it did not.
    BoardInfo info;
    // The firmware's data bytes.
    std::size_t dataBytes = 0;

    bool failed() const { return upload.has_value() || hello.has_value(); }
};

class InstallJob final : public LineJob {
public:
    // The firmware's bytes must stay while the job lives.
    explicit InstallJob(std::span<const FlashBytes> firmware, UploadTiming uploadTiming = {},
                        Timing timing = {});

    void Start(Time now);
    LineSteps Step(Time now, std::span<const std::uint8_t> arrived) override;
    bool Running() const override;
    Time WakeAt() const override;
    void Cancel() override;
    void LineFailed(std::u16string reason) override;
    // The upload's bytes written and read back; the hello adds none.
    std::size_t done() const override { return upload_.done(); }
    std::size_t total() const override { return upload_.total(); }

    InstallResult Result() const;

private:
    UploadEngine upload_;
    Engine hello_;
    bool greeting_ = false;  // the upload ended well; hello goes
};

}  // namespace tarvik::board
