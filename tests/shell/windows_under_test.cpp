/*
 * Looks at a thread's windows from outside that thread. It lists the thread's visible top-level
 * windows, picks the dialog with a given owner, and polls through WaitUntil until that dialog
 * appears. Message boxes are read into SeenMessageBox and dismissed by posting IDOK, then waiting
 * until the window is destroyed.
 */
#include "windows_under_test.h"

namespace tarvik::test {

namespace {

// Control ids of a message box's text and icon.
constexpr int kMessageTextId = 0xFFFF;
constexpr int kWineMessageIconId = 0x0440;
constexpr int kWindowsMessageIconId = 0x0014;

BOOL CALLBACK Collect(HWND hwnd, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

HICON MessageIcon(HWND box) {
    // The icon control's id differs between systems, so both ids are tried. With neither control
    // present, the box reports no icon.
    HWND icon = GetDlgItem(box, kWineMessageIconId);
    if (!icon) icon = GetDlgItem(box, kWindowsMessageIconId);
    return icon ? reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) : nullptr;
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
    // Leaves room for the text plus its terminator. The length actually copied then trims the
    // string, in case the text changed between the two calls.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::vector<HWND> VisibleWindows(DWORD thread) {
    std::vector<HWND> all;
    EnumThreadWindows(thread, &Collect, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> visible;
    for (HWND hwnd : all) {
        if (IsWindowVisible(hwnd)) visible.push_back(hwnd);
    }
    return visible;
}

HWND FindDialog(DWORD thread, HWND owner) {
    for (HWND hwnd : VisibleWindows(thread)) {
        // The owner must match exactly, so a null owner finds only unowned dialogs such as the
        // main window.
        if (ClassOf(hwnd) == L"#32770" && GetWindow(hwnd, GW_OWNER) == owner) return hwnd;
    }
    return nullptr;
}

HWND WaitForDialog(DWORD thread, HWND owner) {
    HWND found = nullptr;
    // found keeps the last hit, and it stays null on timeout.
    WaitUntil([&] { return (found = FindDialog(thread, owner)) != nullptr; });
    return found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

SeenMessageBox WaitForMessageBox(DWORD thread, HWND owner) {
    HWND box = WaitForDialog(thread, owner);
    if (!box) return {};
    // The caption is the box's own text. The message text comes from the static control with
    // kMessageTextId and stays empty if there is none.
    SeenMessageBox seen{box, L"", WindowText(box), MessageIcon(box), GetWindow(box, GW_OWNER)};
    if (HWND text = GetDlgItem(box, kMessageTextId)) seen.text = WindowText(text);
    return seen;
}

void Dismiss(const SeenMessageBox& seen) {
    if (!seen.box) return;
    PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
    // Waits for the window to be destroyed, not merely hidden.
    WaitUntil([&] { return !IsWindow(seen.box); });
}

SeenMessageBox DismissMessageBox(DWORD thread, HWND owner) {
    const SeenMessageBox seen = WaitForMessageBox(thread, owner);
    Dismiss(seen);
    return seen;
}

}  // namespace tarvik::test
