// The program's real start-up, run on a thread of its own so that the test
// can drive the window from the outside.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "tarvik_app.h"

namespace tarvik::test {

// The test program's application object, as tarvik.exe has its own.
extern shell::CtarvikApp theApp;

class RunningApp {
public:
    // Starts the application and waits for its main window.
    RunningApp();
    // Ends the application if it still runs, whatever it shows.
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    HWND mainWindow() const { return mainWindow_; }
    DWORD thread() const { return threadId_; }
    // Waits for the start-up hook to return; gives its result, or nothing
    // when it did not return in time.
    bool WaitForEnd();
    bool ended() const { return ended_; }
    bool result() const { return result_; }

private:
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> ended_{false};
    std::atomic<bool> result_{true};
    std::thread thread_;
    HWND mainWindow_ = nullptr;
};

}  // namespace tarvik::test
