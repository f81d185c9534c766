// The real main window and About box, started by the real start-up and
// driven from the test's thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "resource.h"
#include "running_app.h"
#include "windows_under_test.h"

namespace tarvik::test {
namespace {

// Google Test makes a new fixture for each test, so each test gets a RunningApp of its own. SetUp
// stops the test when no main window is there.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(main(), nullptr); }
    HWND main() const { return app_.mainWindow(); }
    DWORD thread() const { return app_.thread(); }
    // The close button is found by the IDCANCEL control id.
    HWND closeButton() const { return GetDlgItem(main(), IDCANCEL); }

    RunningApp app_;
};

// A rectangle of dialog units in pixels of the window's font.
SIZE DialogUnits(HWND dialog, int cx, int cy) {
    // MapDialogRect converts dialog units to pixels through the dialog's font, so the expected
    // size follows the font actually in use.
    RECT rect{0, 0, cx, cy};
    MapDialogRect(dialog, &rect);
    return {rect.right, rect.bottom};
}

TEST_F(MainWindowTest, ShowsItsTextsAndStylesStaysOnTopAndFocusesTheCloseButton) {
    // "#32770" is the system's dialog class, so the main window is a dialog box.
    EXPECT_EQ(ClassOf(main()), L"#32770");
    EXPECT_EQ(WindowText(main()), L"");
    EXPECT_EQ(GetWindow(main(), GW_OWNER), nullptr);

    const auto style = static_cast<DWORD>(GetWindowLongW(main(), GWL_STYLE));
    const DWORD wanted = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(style & wanted, wanted);
    // The window must not be resizable, must have no minimize or maximize box, and must be
    // enabled.
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_DISABLED), 0u);
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(main(), GWL_EXSTYLE));
    const DWORD wantedEx = WS_EX_ACCEPTFILES | WS_EX_APPWINDOW | WS_EX_TOPMOST;
    EXPECT_EQ(exStyle & wantedEx, wantedEx);

    const std::vector<HWND> children = Children(main());
    // Children come in z-order, here the static text first and the close button second.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(ClassOf(children[0]), L"Static");
    EXPECT_EQ(
        WindowText(children[0]),
        L"Spinasmのhやhexファイルをドラッグドロップするとascii形式の.hファイルに変換します。");
    EXPECT_EQ(children[1], closeButton());
    EXPECT_EQ(WindowText(children[1]), L"閉じる");
    // Focus belongs to the app's thread, so it is read through that thread's id.
    EXPECT_EQ(FocusOf(thread()), closeButton());

    RECT client{};
    GetClientRect(main(), &client);
    // The client area must be 222 by 72 dialog units in this window's font.
    const SIZE size = DialogUnits(main(), 222, 72);
    EXPECT_EQ(client.right, size.cx);
    EXPECT_EQ(client.bottom, size.cy);
}

TEST_F(MainWindowTest, UsesTheApplicationIconForBothSizesAndForDragging) {
    const LRESULT big = SendMessageW(main(), WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(big, 0);
    // The small icon and the drag icon must be the very same handle as the big one.
    EXPECT_EQ(SendMessageW(main(), WM_GETICON, ICON_SMALL, 0), big);
    EXPECT_EQ(SendMessageW(main(), WM_QUERYDRAGICON, 0, 0), big);
}

TEST_F(MainWindowTest, SystemMenuEndsWithTheAboutItemAfterASeparator) {
    HMENU menu = GetSystemMenu(main(), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    // Items are addressed by position: the separator is second to last and the About item is last.
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), UINT{IDM_ABOUTBOX});
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"tarvikについて(&A)...");
}

TEST_F(MainWindowTest, HelpChangesNothing) {
    HELPINFO help{};
    help.cbSize = sizeof help;
    help.iContextType = HELPINFO_WINDOW;
    // Sent with a window context; afterwards no window may have appeared, the main window stays
    // enabled and the app keeps running.
    SendMessageW(main(), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    EXPECT_EQ(VisibleWindows(thread()), std::vector<HWND>{main()});
    EXPECT_TRUE(IsWindowEnabled(main()));
    EXPECT_FALSE(app_.ended());
}

// One way of ending a dialog, given the dialog.
struct Ending {
    const char* name;
    // The ending gets the dialog to end and the app's thread, which the key and click endings need
    // to find the focused control.
    std::function<void(HWND dialog, DWORD thread)> end;
};

void PostKey(HWND target, WPARAM key) {
    // Posted rather than sent, so the keys pass through the dialog's message loop as typed keys
    // would.
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0);
}

// Each ending is run on both the About box and the main window. Esc, Enter and the click all act
// on the focused control, which the tests expect to be the OK or close button.
const Ending kEndings[] = {
    {"Esc", [](HWND, DWORD thread) { PostKey(FocusOf(thread), VK_ESCAPE); }},
    {"Enter", [](HWND, DWORD thread) { PostKey(FocusOf(thread), VK_RETURN); }},
    {"CloseCommand", [](HWND dialog, DWORD) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"ButtonClick", [](HWND, DWORD thread) { PostMessageW(FocusOf(thread), BM_CLICK, 0, 0); }},
};

class EndingTest : public MainWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, AboutBoxOpensFromTheSystemMenuAndCloses) {
    // The About item's id posted as a system command, as choosing it from the system menu would
    // send.
    PostMessageW(main(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = WaitForDialog(thread(), main());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(WindowText(about), L"tarvik について");
    // The modal About box disables its owner while it is open.
    EXPECT_FALSE(IsWindowEnabled(main()));
    const std::vector<HWND> children = Children(about);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_NE(SendMessageW(children[0], STM_GETICON, 0, 0), 0);
    EXPECT_EQ(WindowText(children[1]), L"tarvik、バージョン 1.0");
    EXPECT_EQ(WindowText(children[2]), L"Copyright (C) 2026 tarvik");
    EXPECT_EQ(WindowText(children[3]), L"OK");
    EXPECT_EQ(FocusOf(thread()), GetDlgItem(about, IDOK));

    GetParam().end(about, thread());
    // The endings only post messages, so the test waits until the box is destroyed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_TRUE(IsWindowEnabled(main()));
    EXPECT_EQ(VisibleWindows(thread()), std::vector<HWND>{main()});
    EXPECT_FALSE(app_.ended());
}

TEST_P(EndingTest, MainWindowEndsTheProgram) {
    GetParam().end(main(), thread());
    ASSERT_TRUE(app_.WaitForEnd());
    EXPECT_FALSE(app_.result());  // the framework runs no message loop after it
    EXPECT_FALSE(IsWindow(main()));
}

// Each test name ends in the ending's name, for example
// Ways/EndingTest.MainWindowEndsTheProgram/Esc.
INSTANTIATE_TEST_SUITE_P(Ways, EndingTest, ::testing::ValuesIn(kEndings),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik::test
