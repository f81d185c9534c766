#include "drop_conversion.h"

#include <memory>
#include <string>

#include "convert_file.h"
#include "failure.h"
#include "framework.h"
#include "narrow_encoder.h"
#include "wide_text.h"

namespace tarvik::shell {

namespace {

void ShowWarning(Failure failure) {
    framework::Application::Current().ShowMessage(Wide(FailureText(failure)),
                                                  MB_OK | MB_ICONWARNING);
}

// Names the failure, the file and the system's reason.
void ShowFileError(const FileError& error, std::u16string_view path) {
    std::wstring text = Wide(FailureText(error.failure())) + L"\n\n" + Wide(path);
    if (!error.reason().empty()) text += L"\n\n" + Wide(error.reason());
    framework::Application::Current().ShowMessage(text, MB_OK | MB_ICONSTOP);
}

// The conversion job's anticipated failures, each in a warning box.
class MessageBoxReporter final : public FailureReporter {
public:
    void ReportFailure(Failure failure, std::u16string_view, std::u16string_view) override {
        ShowWarning(failure);
    }
};

// Converts the index-th path; returns false when the rest of the drop must
// be left alone.
bool ConvertDroppedFile(const DroppedFiles& drop, UINT index, UINT length,
                        const ConversionContext& context) {
    if (length > kMaxDroppedPathLength) {
        ShowWarning(Failure::OpenInput);
        return true;
    }
    const std::u16string path = drop.Path(index, length);
    try {
        ConvertFile(path, context);
        return true;
    } catch (const FileError& error) {
        ShowFileError(error, path);
        return false;
    }
}

}  // namespace

void ConvertDroppedFiles(const DroppedFiles& drop, FileSystem& files) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    MessageBoxReporter reporter;
    const ConversionContext context{files, *encoder, reporter};
    for (UINT index = 0;; ++index) {
        const UINT length = drop.PathLength(index);
        if (length == 0 || !ConvertDroppedFile(drop, index, length, context)) return;
    }
}

}  // namespace tarvik::shell
