/*
 * Runs theApp's InitInstance on a thread of its own. The constructor waits for that thread's id
 * and then for its unowned dialog. The destructor posts IDCANCEL to every visible window of the
 * thread every 200 ms until InitInstance returns, then joins the thread. WaitForEnd returns
 * whether the thread ended within the default wait.
 */
#include "running_app.h"

#include "windows_under_test.h"

namespace tarvik::test {

shell::CtarvikApp theApp;

RunningApp::RunningApp()
    : thread_([this] {
          threadId_ = GetCurrentThreadId();
          result_ = theApp.InitInstance();
          ended_ = true;
      }) {
    WaitUntil([this] { return threadId_ != 0; });
    mainWindow_ = WaitForDialog(threadId_, nullptr);
}

RunningApp::~RunningApp() {
    // Cancels every box the test left open, down to the main window.
    while (!WaitUntil([this] { return ended_.load(); }, std::chrono::milliseconds(200))) {
        for (HWND hwnd : VisibleWindows(threadId_)) PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    thread_.join();
}

bool RunningApp::WaitForEnd() {
    return WaitUntil([this] { return ended_.load(); });
}

}  // namespace tarvik::test
