// Finding, reading and waiting for the windows of the program under test,
// from a thread other than the one that owns them.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tarvik::test {

// Polls until the condition holds or the time is up; returns whether it held.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);
// The visible top-level windows of a thread.
std::vector<HWND> VisibleWindows(DWORD thread);
// A visible dialog of the thread with exactly this owner, or null.
HWND FindDialog(DWORD thread, HWND owner);
HWND WaitForDialog(DWORD thread, HWND owner);
// The child windows, in their order.
std::vector<HWND> Children(HWND parent);
HWND FocusOf(DWORD thread);

// What a message box showed.
struct SeenMessageBox {
    HWND box = nullptr;
    std::wstring text;
    std::wstring caption;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

// Waits for a message box of the thread and reads it; a box that does not
// come gives a null box.
SeenMessageBox WaitForMessageBox(DWORD thread, HWND owner);
// Presses OK and waits for the box to go.
void Dismiss(const SeenMessageBox& seen);
SeenMessageBox DismissMessageBox(DWORD thread, HWND owner);

}  // namespace tarvik::test
