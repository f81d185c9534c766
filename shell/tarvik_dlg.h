// The main window: a small always-on-top dialog that converts the files
// dropped onto it.
#pragma once

#include <windows.h>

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

    OwnedIcon icon_;
};

// Where the minimised window draws its icon: centred in the client area,
// halves rounded toward zero.
POINT MinimisedIconOrigin(SIZE client, SIZE icon);

}  // namespace tarvik::shell
