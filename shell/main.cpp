// tarvik.exe: the drop window.
#include <windows.h>

#include "framework.h"
#include "tarvik_app.h"

// The process's application object, made before the entry point runs.
tarvik::shell::CtarvikApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return tarvik::framework::RunApplication(theApp);
}
