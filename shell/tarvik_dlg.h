// The main window: a small always-on-top dialog that converts the files
// dropped onto it.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>

#include "dropped_files.h"
#include "framework.h"
#include "gdi_handles.h"

namespace tarvik::shell {

class CtarvikDlg : public framework::Dialog {
public:
    CtarvikDlg();

protected:
    BOOL OnInitDialog() override;
    framework::MessageResult OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddAboutItem();
    void SetIcons();
    void StayOnTop();
    void PaintMinimised();

    framework::MessageResult OnSysCommand(WPARAM command);
    framework::MessageResult OnPaint();
    framework::MessageResult OnQueryDragIcon();
    framework::MessageResult OnDropFiles(WPARAM wParam, LPARAM lParam);
    void ConvertWaitingDrops(LPARAM lParam);

    OwnedIcon icon_;
    // Drops not converted yet, in the order they came. A drop that comes while
    // another is converted (its message box lets messages through) waits here.
    std::deque<std::unique_ptr<DroppedFiles>> waitingDrops_;
    bool converting_ = false;
};

// Where the minimised window draws its icon: centred in the client area,
// halves rounded toward zero.
POINT MinimisedIconOrigin(SIZE client, SIZE icon);

}  // namespace tarvik::shell
