// A small window framework for tarvik's shell, holding what its two modal
// dialogs need: an application object whose start-up hook runs the program,
// dialogs built from templates that dispatch their messages to named
// handlers, and the program's message box. Every window of the program is a
// modal dialog, which runs its own message loop, so the framework has none.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::framework {

// The process's single application object.
class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up hook: runs the whole program. Returns whether the framework
    // should go on running; this framework always ends the process after it.
    virtual bool InitInstance() = 0;
};

// The framework's main routine: runs the start-up hook, returns the exit code.
int RunApplication(Application& application);

// The executable's file name without its extension: the caption of the
// program's message boxes.
std::wstring ApplicationName();

// A modal message box owned by owner, captioned with ApplicationName().
int ShowMessage(HWND owner, std::wstring_view text, UINT type);

// A string resource of the executable; empty when it is missing.
std::wstring LoadResourceString(UINT id);

// What a message handler answers: a result, or nothing to leave the message to
// the dialog manager's default processing.
using MessageResult = std::optional<INT_PTR>;
inline constexpr MessageResult kDefault = std::nullopt;
inline constexpr MessageResult kHandled = TRUE;

// A modal dialog made from a dialog template of the executable.
class Dialog {
public:
    // owner: the window the dialog is modal to, none for the main window.
    explicit Dialog(UINT templateId, HWND owner = nullptr);
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog until it ends; returns the value it ended with.
    INT_PTR DoModal();
    HWND Handle() const { return hwnd_; }

protected:
    // The dialog exists; centres it. Returns TRUE to let the dialog manager
    // give the focus to the first control that takes it.
    virtual BOOL OnInitDialog();
    // The message map of a derived dialog; kDefault for messages it leaves alone.
    virtual MessageResult OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    void EndDialog(INT_PTR result) { ::EndDialog(hwnd_, result); }
    // What the system does with a message no dialog code handles.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR DispatchSafely(UINT message, WPARAM wParam, LPARAM lParam);
    MessageResult OnCommand(WORD id);
    void CenterWindow();

    UINT templateId_;
    HWND owner_;
    HWND hwnd_ = nullptr;
};

}  // namespace tarvik::framework
