/*
 * A thin Win32 layer: application start, message boxes titled with the executable's file stem,
 * string resources, and a modal Dialog base. Dialog's static procedure finds its object through
 * the pointer passed with WM_INITDIALOG; each message goes first to the OnMessage override, then
 * to the WM_INITDIALOG and WM_COMMAND defaults, and exceptions stop in DispatchSafely before
 * reaching the system.
 */
#include "framework.h"

#include <exception>

namespace tarvik::framework {

namespace {

// The text of the box shown when a handler fails in a way nobody anticipated.
constexpr wchar_t kUnexpectedErrorText[] = L"予期しないエラーが発生しました。";

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    // A result equal to the buffer size means the path was cut, so the buffer doubles and the call
    // repeats: 260, then 520 characters.
    for (;;) {
        const auto size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length < size) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// The file name of a path without its extension.
std::wstring FileStem(std::wstring_view path) {
    // "C:\apps\tarvik.exe" gives "tarvik"; only the last dot counts, so "a.b.exe" gives "a.b", and
    // a name without a dot stays whole.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    return std::wstring(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

RECT WorkAreaOf(HWND hwnd) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

}  // namespace

int RunApplication(Application& application) {
    application.InitInstance();
    return 0;
}

std::wstring ApplicationName() {
    return FileStem(ModulePath());
}

int ShowMessage(HWND owner, std::wstring_view text, UINT type) {
    return MessageBoxW(owner, std::wstring(text).c_str(), ApplicationName().c_str(), type);
}

std::wstring LoadResourceString(UINT id) {
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a pointer to the resource's own text, which
    // has no terminating null, and returns its length; hence the copy by length, and an empty
    // string for a missing id.
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

Dialog::Dialog(UINT templateId, HWND owner) : templateId_(templateId), owner_(owner) {}

INT_PTR Dialog::DoModal() {
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner_,
                        &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is gone once DialogBoxParamW returns, so the object keeps no stale handle.
    hwnd_ = nullptr;
    return result;
}

BOOL Dialog::OnInitDialog() {
    CenterWindow();
    return TRUE;
}

MessageResult Dialog::OnMessage(UINT, WPARAM, LPARAM) {
    return kDefault;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Only WM_INITDIALOG carries the object pointer given to DialogBoxParamW; storing it in
        // the window's user data lets later messages find it, while messages before it find none
        // and return FALSE.
        reinterpret_cast<Dialog*>(lParam)->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    }
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return dialog ? dialog->DispatchSafely(message, wParam, lParam) : FALSE;
}

// No exception may cross the system's code that called the dialog procedure.
INT_PTR Dialog::DispatchSafely(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return Dispatch(message, wParam, lParam);
    } catch (const std::exception&) {
        ShowMessage(hwnd_, kUnexpectedErrorText, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // An override that returns a value takes the message wholly; an empty result leaves it to the
    // defaults below.
    if (const MessageResult result = OnMessage(message, wParam, lParam)) return *result;
    // clang-format off
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: return OnCommand(LOWORD(wParam)).value_or(FALSE);
    }
    // clang-format on
    return FALSE;
}

MessageResult Dialog::OnCommand(WORD id) {
    // clang-format off
    switch (id) {
        case IDOK: OnOK(); return kHandled;
        case IDCANCEL: OnCancel(); return kHandled;
    }
    // clang-format on
    return kDefault;
}

void Dialog::CenterWindow() {
    RECT area = WorkAreaOf(hwnd_);
    // Centres on the owner when it is visible and not minimised, else on the monitor's work area:
    // an area 1920 wide and a window 400 wide give x = 760.
    if (owner_ && IsWindowVisible(owner_) && !IsIconic(owner_)) GetWindowRect(owner_, &area);
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const int x = area.left + ((area.right - area.left) - (window.right - window.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (window.bottom - window.top)) / 2;
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarvik::framework
