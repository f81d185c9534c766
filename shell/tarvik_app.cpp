#include "tarvik_app.h"

#include <commctrl.h>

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
// program: returning false keeps a framework from running a message loop.
// The program uses no control containers, shell folders, visual managers or
// control bars, so there is nothing to set up or release for them; the
// manifest's Common Controls 6 gives the windows their visual style. F1 opens
// no help: the program has none.
bool CtarvikApp::InitInstance() {
    InitCommonControlClasses();
    CtarvikDlg dialog;
    dialog.DoModal();
    return false;
}

}  // namespace tarvik::shell
