#include "tarvik_app.h"

#include <commctrl.h>

#include "resource.h"
#include "tarvik_dlg.h"

namespace tarvik::shell {

namespace {

void InitCommonControlClasses() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

}  // namespace

// Prepares the controls, runs the main window until it closes and ends the
// program: returning false keeps the framework from running a message loop.
// The program uses no control containers, shell folders, visual managers or
// control bars, so there is nothing to set up or release for them; the
// manifest's Common Controls 6 gives the windows their visual style.
bool CtarvikApp::InitInstance() {
    InitCommonControlClasses();
    Application::InitInstance();
    RunMainWindow();
    return false;
}

void CtarvikApp::RunMainWindow() {
    CtarvikDlg dialog;
    SetMainWindow(&dialog);
    dialog.DoModal();
    SetMainWindow(nullptr);
}

bool CtarvikApp::OnCommand(WORD id) {
    // clang-format off
    switch (id) {
        case ID_HELP: return OnHelp();
    }
    // clang-format on
    return false;
}

// There is no help content; the command is taken and nothing happens.
bool CtarvikApp::OnHelp() {
    return true;
}

}  // namespace tarvik::shell
