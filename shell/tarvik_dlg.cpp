/*
 * The main window's behaviour: on creation it adds an About item to the system menu, sets its icon
 * for both sizes and stays on top. OnMessage sends four messages to handlers, each answering
 * kDefault to leave a message to the dialog manager. Drops are queued and converted in arrival
 * order, and converting_ keeps a nested drop from starting a second loop.
 */
#include "tarvik_dlg.h"

#include <string>

#include "about_dlg.h"
#include "drop_conversion.h"
#include "dropped_files.h"
#include "file_io.h"
#include "resource.h"

namespace tarvik::shell {

using framework::kDefault;
using framework::kHandled;
using framework::MessageResult;

// Worked example: a client 41 wide with a 32-wide icon gives (41 - 32 + 1) / 2 = 5 pixels from the
// left.
POINT MinimisedIconOrigin(SIZE client, SIZE icon) {
    return {(client.cx - icon.cx + 1) / 2, (client.cy - icon.cy + 1) / 2};
}

CtarvikDlg::CtarvikDlg() : Dialog(IDD_TARVIK_DIALOG), icon_(IDR_MAINFRAME) {}

BOOL CtarvikDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    AddAboutItem();
    SetIcons();
    StayOnTop();
    return TRUE;  // the dialog manager gives the focus to "閉じる"
}

MessageResult CtarvikDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // clang-format off
    switch (message) {
        case WM_SYSCOMMAND: return OnSysCommand(wParam);
        case WM_PAINT: return OnPaint();
        case WM_QUERYDRAGICON: return OnQueryDragIcon();
        case WM_DROPFILES: return OnDropFiles(wParam, lParam);
    }
    // clang-format on
    return kDefault;
}

// Appends a separator and the About item to the system menu, when the
// item's text exists.
void CtarvikDlg::AddAboutItem() {
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    const std::wstring text = framework::LoadResourceString(IDS_ABOUTBOX);
    if (!menu || text.empty()) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

void CtarvikDlg::SetIcons() {
    const auto icon = reinterpret_cast<LPARAM>(icon_.get());
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, icon);
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, icon);
}

void CtarvikDlg::StayOnTop() {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

MessageResult CtarvikDlg::OnSysCommand(WPARAM command) {
    // The system uses the low four bits of a WM_SYSCOMMAND value, so they are masked off before
    // the comparison.
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return kDefault;
    CAboutDlg about(Handle());
    about.DoModal();
    return kHandled;
}

MessageResult CtarvikDlg::OnPaint() {
    // Only the minimised window is drawn here; otherwise the dialog manager paints as usual.
    if (!IsIconic(Handle())) return kDefault;
    PaintMinimised();
    return kHandled;
}

void CtarvikDlg::PaintMinimised() {
    const PaintDc dc(Handle());
    SendMessageW(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    RECT client{};
    GetClientRect(Handle(), &client);
    const POINT origin =
        MinimisedIconOrigin({client.right - client.left, client.bottom - client.top},
                            {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)});
    DrawIcon(dc.get(), origin.x, origin.y, icon_.get());
}

MessageResult CtarvikDlg::OnQueryDragIcon() {
    // The icon handle, returned as the message result, is what the system shows while the
    // minimised window is dragged.
    return reinterpret_cast<INT_PTR>(icon_.get());
}

// Converts every dropped path, then leaves the message to default processing
// and releases the drop, whatever happened. Drops are converted one after the
// other, each to its end, in the order they came.
MessageResult CtarvikDlg::OnDropFiles(WPARAM wParam, LPARAM lParam) {
    waitingDrops_.push_back(std::make_unique<DroppedFiles>(reinterpret_cast<HDROP>(wParam)));
    // A drop that arrives while the loop below is running only joins the queue; the running loop
    // converts it later.
    if (!converting_) ConvertWaitingDrops(lParam);
    return kHandled;
}

void CtarvikDlg::ConvertWaitingDrops(LPARAM lParam) {
    converting_ = true;
    // The destructor clears converting_ however the loop is left, even by an exception, so later
    // drops still start a loop.
    const struct Done {
        bool& converting;
        ~Done() { converting = false; }
    } done{converting_};
    while (!waitingDrops_.empty()) {
        // The drop is taken off the queue before conversion, so a nested drop pushed meanwhile
        // leaves this one untouched.
        const std::unique_ptr<DroppedFiles> drop = std::move(waitingDrops_.front());
        waitingDrops_.pop_front();
        ConvertDroppedFiles(*drop, NativeFileSystem(), Handle());
        Default(WM_DROPFILES, reinterpret_cast<WPARAM>(drop->handle()), lParam);
    }
}

}  // namespace tarvik::shell
