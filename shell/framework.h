// A small window framework for tarvik's shell: one application object and
// modal dialogs built from templates, each dialog dispatching its messages to
// named handlers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::framework {

class Dialog;

// The process's single application object. Its start-up hook runs the whole
// program; the framework enters a message loop only when the hook asks for it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();

    // The start-up hook. Returning false ends the program at once.
    virtual bool InitInstance() { return true; }
    // A command no dialog handled; returns whether it was handled.
    virtual bool OnCommand(WORD id);

    // The executable's file name without its extension.
    std::wstring Name() const;
    HWND MainWindow() const;
    void SetMainWindow(Dialog* window) { mainWindow_ = window; }

    // A modal message box owned by the main window, captioned with Name().
    int ShowMessage(std::wstring_view text, UINT type) const;

private:
    Dialog* mainWindow_ = nullptr;
};

// A string resource of the executable; empty when it is missing.
std::wstring LoadResourceString(UINT id);

// The framework's main routine: runs the start-up hook and, when it asks for
// one, a message loop. Returns the process exit code.
int RunApplication();

// What a message handler answers: a result, or nothing to leave the message to
// the dialog manager's default processing.
using MessageResult = std::optional<INT_PTR>;
inline constexpr MessageResult kDefault = std::nullopt;
inline constexpr MessageResult kHandled = TRUE;

// A modal dialog made from a dialog template of the executable.
class Dialog {
public:
    // Without an owner the dialog belongs to the application's main window.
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
    MessageResult OnOkCommand();
    MessageResult OnCancelCommand();
    void CenterWindow();

    UINT templateId_;
    HWND owner_;
    HWND hwnd_ = nullptr;
};

}  // namespace tarvik::framework
