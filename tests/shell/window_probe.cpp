// tarvik_window_probe.exe: finds and drives the window of a running
// tarvik.exe from another process, for the smoke run of the real program.
// usage: tarvik_window_probe wait | about | close-about | close
// Every command waits for its effect and exits with 0 when it came.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "resource.h"

namespace {

constexpr DWORD kTimeoutMs = 60000;  // a ceiling for a busy machine, not a pace

// GetClassNameW truncates the name to the buffer, which is ample for the dialog class it is
// compared with.
std::wstring ClassName(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// The full path of the process's image, or empty when the process cannot be opened or queried.
// size holds the characters written, or 0 on failure.
std::wstring ProcessImage(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameW(process, 0, path, &size)) size = 0;
    CloseHandle(process);
    return std::wstring(path, size);
}

// Compares the end of the image path without regard to case, with the backslash included, so
// C:\bin\Tarvik.EXE matches while mytarvik.exe does not.
bool IsTarvikProcess(HWND hwnd) {
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    const std::wstring image = ProcessImage(processId);
    const std::wstring_view suffix = L"\\tarvik.exe";
    return image.size() >= suffix.size() &&
           _wcsicmp(image.c_str() + image.size() - suffix.size(), suffix.data()) == 0;
}

// A visible dialog of tarvik.exe with the given owner (none for the main window).
struct Search {
    HWND owner;
    HWND found = nullptr;
};

// EnumWindows callback: skips windows that are not visible dialogs of class #32770, that have
// another owner or that belong to another program. It returns FALSE at the first match to stop the
// enumeration.
BOOL CALLBACK Match(HWND hwnd, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    if (ClassName(hwnd) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
    if (GetWindow(hwnd, GW_OWNER) != search.owner || !IsTarvikProcess(hwnd)) return TRUE;
    search.found = hwnd;
    return FALSE;
}

// Searches top-level windows, which include owned dialogs such as the About box.
HWND FindDialog(HWND owner) {
    Search search{owner};
    EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls every 100 ms for up to kTimeoutMs, which is 600 tries.
HWND WaitForDialog(HWND owner) {
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        if (HWND hwnd = FindDialog(owner)) return hwnd;
        Sleep(100);
    }
    return nullptr;
}

// A hidden window counts as gone, as well as a destroyed one.
bool WaitUntilGone(HWND hwnd) {
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return true;
        Sleep(100);
    }
    return false;
}

void Print(const char* what, HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    std::printf("%s: window %p, caption \"%ls\"\n", what, static_cast<void*>(hwnd), text);
}

int Wait() {
    HWND main = WaitForDialog(nullptr);
    // puts prints the message, and the comma operator then yields exit code 1.
    if (!main) return std::puts("no tarvik window"), 1;
    Print("main", main);
    return 0;
}

int OpenAbout() {
    HWND main = FindDialog(nullptr);
    if (!main) return std::puts("no tarvik window"), 1;
    // Sends the About command as a system-menu command, then waits for a dialog owned by the main
    // window.
    PostMessageW(main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = WaitForDialog(main);
    if (!about) return std::puts("no About box"), 1;
    Print("about", about);
    return 0;
}

int CloseAbout() {
    HWND main = FindDialog(nullptr);
    // The About box is found as the dialog owned by the main window.
    HWND about = main ? FindDialog(main) : nullptr;
    if (!about) return std::puts("no About box"), 1;
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    return WaitUntilGone(about) ? 0 : (std::puts("About box still open"), 1);
}

// Closes the main window with its close command and waits for the process.
int Close() {
    HWND main = FindDialog(nullptr);
    if (!main) return std::puts("no tarvik window"), 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    // The process is opened before the close is posted, so the wait holds the process even if it
    // ends at once.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    const bool ended = process && WaitForSingleObject(process, kTimeoutMs) == WAIT_OBJECT_0;
    DWORD code = 0;
    if (ended) GetExitCodeProcess(process, &code);
    if (process) CloseHandle(process);
    // code stays 0 when the process did not end; the second format ignores it.
    std::printf(ended ? "tarvik.exe ended with %lu\n" : "tarvik.exe still running\n", code);
    return ended ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // A missing argument compares as an empty command and falls through to the usage text.
    const std::wstring_view command = argc > 1 ? argv[1] : L"";
    if (command == L"wait") return Wait();
    if (command == L"about") return OpenAbout();
    if (command == L"close-about") return CloseAbout();
    if (command == L"close") return Close();
    std::puts("usage: tarvik_window_probe wait | about | close-about | close");
    // Exit code 2 tells a usage error apart from a command that failed with 1.
    return 2;
}
