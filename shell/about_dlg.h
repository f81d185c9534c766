// The About box, opened from the main window's system menu.
#pragma once

#include "framework.h"
#include "resource.h"

namespace tarvik::shell {

// Shows the program's name, version and notice; ends with "OK", Esc or its
// close command. All of it comes from its template.
class CAboutDlg : public framework::Dialog {
public:
    explicit CAboutDlg(HWND owner) : Dialog(IDD_ABOUTBOX, owner) {}
};

}  // namespace tarvik::shell
