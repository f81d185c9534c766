// The resources linked into the program: dialog templates, the About item's
// text, the icon, the version block and the manifest, as the system reads them.
// The two dialogs are pinned here on purpose, style for style and word for
// word: users know these windows, and any change to them must be a decision
// made here, not a side effect.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog_template.h"
#include "framework.h"
#include "resource.h"

namespace tarvik::test {
namespace {

// The style bits that every control in both pinned dialogs carries; each expected control adds its
// own bits to these.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// What a control is, without where it stands.
struct Control {
    std::wstring windowClass;
    std::wstring text;
    int id;
    DWORD style;

    // Compares all four fields, and vectors of Control compare in order, so a reordered, retitled
    // or restyled control fails the test; position and size are left to ExpectLaidOut.
    bool operator==(const Control&) const = default;
};

// Lets googletest print a Control in failure messages as class, id and style in hex. The wide
// class name is narrowed one character at a time, which keeps plain ASCII names such as Static
// readable.
void PrintTo(const Control& control, std::ostream* out) {
    *out << std::string(control.windowClass.begin(), control.windowClass.end()) << " id "
         << control.id << " style 0x" << std::hex << control.style;
}

// Keeps the template's order of items, which is the order the expected lists are written in.
std::vector<Control> ControlsOf(const DialogTemplate& dialog) {
    std::vector<Control> controls;
    for (const TemplateItem& item : dialog.items) {
        controls.push_back({item.windowClass, item.text, item.id, item.style});
    }
    return controls;
}

// Every control lies inside its dialog, no two overlap, and the ids of the
// controls that have one are unique.
void ExpectLaidOut(const DialogTemplate& dialog) {
    std::set<int> ids;
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const TemplateItem& item = dialog.items[i];
        // Labels each failure below with the control's text, narrowed the same way as in PrintTo.
        SCOPED_TRACE(std::string(item.text.begin(), item.text.end()));
        EXPECT_GT(item.cx, 0);
        EXPECT_GT(item.cy, 0);
        EXPECT_GE(item.x, 0);
        EXPECT_GE(item.y, 0);
        // The right and bottom edges may reach the dialog's edge but not pass it: x 7 with cx 50
        // fits a dialog 57 wide, but not one 56 wide.
        EXPECT_LE(item.x + item.cx, dialog.cx);
        EXPECT_LE(item.y + item.cy, dialog.cy);
        // Id -1 is the id that the static texts and the icon carry, and several controls share it,
        // so only the other ids must be unique.
        if (item.id != -1) {
            EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id;
        }
        // Compares each control with the earlier ones only, so every pair is checked once.
        for (std::size_t k = 0; k < i; ++k) {
            const TemplateItem& other = dialog.items[k];
            // Two boxes are apart when one lies wholly to the left of, right of, above or below
            // the other. Shared edges count as apart, so a control that ends at x 10 and one that
            // starts at x 10 both pass.
            const bool apart = item.x >= other.x + other.cx || other.x >= item.x + item.cx ||
                               item.y >= other.y + other.cy || other.y >= item.y + item.cy;
            EXPECT_TRUE(apart) << "overlaps control " << k;
        }
    }
}

TEST(ResourcesTest, MainWindowTemplate) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_TARVIK_DIALOG);
    // Of the two dialogs, only the main window is shown with WS_VISIBLE and takes dropped files,
    // as WS_EX_ACCEPTFILES asks.
    EXPECT_EQ(dialog.style,
              DWORD{DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU});
    EXPECT_EQ(dialog.exStyle, DWORD{WS_EX_ACCEPTFILES | WS_EX_APPWINDOW});
    // The main dialog's template has no caption of its own.
    EXPECT_EQ(dialog.caption, L"");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.font, L"MS UI Gothic");
    const std::vector<Control> controls = {
        {L"Static",
         L"Spinasmのhやhexファイルをドラッグドロップするとascii形式の.hファイルに変換します。", -1,
         kChild | SS_LEFT},
        {L"Button", L"閉じる", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    };
    EXPECT_EQ(ControlsOf(dialog), controls);
    ExpectLaidOut(dialog);
}

TEST(ResourcesTest, AboutBoxTemplate) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_ABOUTBOX);
    EXPECT_EQ(dialog.style, DWORD{DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU});
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.caption, L"tarvik について");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.font, L"MS UI Gothic");
    const std::vector<Control> controls = {
        {L"Static", L"#128", -1, kChild | SS_ICON},
        {L"Static", L"tarvik、バージョン 1.0", -1, kChild | WS_GROUP | SS_LEFT | SS_NOPREFIX},
        {L"Static", L"Copyright (C) 2026 tarvik", -1, kChild | WS_GROUP | SS_LEFT},
        {L"Button", L"OK", IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    EXPECT_EQ(ControlsOf(dialog), controls);
    ExpectLaidOut(dialog);
}

TEST(ResourcesTest, AboutItemText) {
    // The (&A) part makes A the access key of the menu item.
    EXPECT_EQ(framework::LoadResourceString(IDS_ABOUTBOX), L"tarvikについて(&A)...");
}

#pragma pack(push, 2)
// One directory entry of an icon group resource. Packing to 2 makes the struct 14 bytes, as the
// entry is stored. With default alignment it would be padded to 16, and every entry after the
// first would be read from the wrong offset.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Finds a resource in the running executable (module null) and gives null when it is absent.
// LockResource gives a pointer into the loaded image, so nothing is freed afterwards.
const BYTE* ResourceData(LPCWSTR name, LPCWSTR type, DWORD* size = nullptr) {
    HRSRC resource = FindResourceW(nullptr, name, type);
    if (!resource) return nullptr;
    if (size) *size = SizeofResource(nullptr, resource);
    return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
}

// The pixel size of an icon image, as the system makes an icon of it.
int IconImageSize(WORD id) {
    DWORD size = 0;
    const BYTE* data = ResourceData(MAKEINTRESOURCEW(id), RT_ICON, &size);
    // A width and height of zero keep the image's own size, so the width returned shows what the
    // image holds rather than a system default.
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(data), size, TRUE, 0x00030000, 0, 0,
                                          LR_DEFAULTCOLOR);
    if (!icon) return 0;
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    // Measures the mask, which a monochrome icon has while it lacks a colour bitmap. The mask's
    // width is the icon's width even where its height is doubled.
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    // GetIconInfo hands back bitmaps that the caller must delete.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return bitmap.bmWidth;
}

TEST(ResourcesTest, IconHoldsThirteenImagesThatAllLoad) {
    const BYTE* group = ResourceData(MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    WORD count = 0;
    // The group header is three words, with the image count as the third at byte 4, and the
    // entries follow from byte 6. memcpy reads them without relying on alignment.
    std::memcpy(&count, group + 4, sizeof count);
    std::set<std::pair<int, int>> images;
    for (WORD i = 0; i < count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group + 6 + i * sizeof entry, sizeof entry);
        // A width byte of 0 stands for 256, since a byte stops at 255.
        const int size = entry.width == 0 ? 256 : entry.width;
        images.insert({size, entry.bitCount});
        EXPECT_EQ(IconImageSize(entry.id), size) << "image " << i;
    }
    // Four sizes in three colour depths each, plus one 256-pixel image at 32 bits: 4 × 3 + 1 = 13.
    const std::set<std::pair<int, int>> expected = {{16, 4},  {16, 8},  {16, 32}, {24, 4},  {24, 8},
                                                    {24, 32}, {32, 4},  {32, 8},  {32, 32}, {48, 4},
                                                    {48, 8},  {48, 32}, {256, 32}};
    // The count is checked apart from the set, because duplicate entries would collapse in the set
    // and still match.
    EXPECT_EQ(count, 13);
    EXPECT_EQ(images, expected);
}

std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    // A missing value, or one of length zero, gives an empty string.
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

// Kernel handles closed at the end of the scope.
struct HandleCloser {
    // Lets unique_ptr close a kernel handle when the handle leaves scope.
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// What tarvik-cli.exe prints for --version, without the program name and the
// line end (CR LF from the C library's text mode), e.g. "1.0.0.1"; empty if
// it printed anything else.
std::wstring CliVersion() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // The handles are made inheritable so that the child receives the write end as its output and
    // error.
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {};
    const Handle reader(readEnd);
    Handle writer(writeEnd);
    // The read end stays with this process only, so the child gets just the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // Kept in a mutable string because CreateProcessW may write into the command line buffer.
    std::wstring commandLine = L"tarvik-cli --version";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(TARVIK_CLI_EXE, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
        return {};
    const Handle processHandle(process.hProcess), threadHandle(process.hThread);
    // Closes this process's copy of the write end right after the start, so that ReadFile reaches
    // the end once the child exits. While a copy stays open here, the read would block.
    writer.reset();

    std::string output;
    char buffer[256];
    DWORD got = 0;
    // Reads until the pipe is broken or a read returns nothing.
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);

    const std::string prefix = "tarvik-cli ";
    const std::string end = "\r\n";
    if (!output.starts_with(prefix) || !output.ends_with(end)) return {};
    const std::string version =
        output.substr(prefix.size(), output.size() - prefix.size() - end.size());
    return std::wstring(version.begin(), version.end());
}

// The four numbers of a version "a.b.c.d"; missing ones are 0.
std::array<WORD, 4> VersionNumbers(const std::wstring& version) {
    std::array<WORD, 4> numbers{};
    std::wistringstream parts(version);
    std::wstring part;
    // Takes at most four dot-separated parts, so 1.2 gives 1, 2, 0, 0, and any fifth part is
    // ignored.
    for (std::size_t i = 0; i < numbers.size() && std::getline(parts, part, L'.'); ++i)
        numbers[i] = static_cast<WORD>(std::stoul(part));
    return numbers;
}

// The version block and the manifest carry the version that tarvik-cli
// prints: both come from the one number in the build.
TEST(ResourcesTest, VersionBlockAndManifestCarryTheCliVersion) {
    const std::wstring version = CliVersion();
    ASSERT_FALSE(version.empty());
    const std::array<WORD, 4> numbers = VersionNumbers(version);

    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // GetFileVersionInfoSizeW gives 0 when the file has no version block, which leaves the buffer
    // empty and stops the test.
    std::vector<BYTE> block(GetFileVersionInfoSizeW(module, nullptr));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(module, 0, static_cast<DWORD>(block.size()), block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path gives the fixed part of the version block.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD{MAKELONG(numbers[1], numbers[0])});
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD{MAKELONG(numbers[3], numbers[2])});
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The translation table is a list of word pairs with the language first; only the first pair's
    // language is checked.
    EXPECT_EQ(translation[0], 1041);

    EXPECT_EQ(VersionString(block, L"FileVersion"), version);
    EXPECT_EQ(VersionString(block, L"ProductVersion"), version);
    EXPECT_EQ(VersionString(block, L"FileDescription"), L"tarvik");
    EXPECT_EQ(VersionString(block, L"InternalName"), L"tarvik.exe");
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), L"tarvik.exe");

    DWORD size = 0;
    // Resource 1 of type RT_MANIFEST is the manifest the loader reads for an executable.
    const BYTE* data = ResourceData(MAKEINTRESOURCEW(1), RT_MANIFEST, &size);
    ASSERT_NE(data, nullptr);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    // The numbers are printed back from their values, so the manifest must carry them without
    // leading zeros.
    const std::string identity = "<assemblyIdentity type=\"win32\" name=\"tarvik\" version=\"" +
                                 std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) +
                                 "." + std::to_string(numbers[2]) + "." +
                                 std::to_string(numbers[3]) + "\"";
    // A plain substring search, so the attribute order and spacing in the manifest must match this
    // text exactly.
    EXPECT_NE(manifest.find(identity), std::string::npos) << identity;
}

TEST(ResourcesTest, ManifestAsksForCommonControls6AsInvokerAndDpiAwareness) {
    DWORD size = 0;
    const BYTE* data = ResourceData(MAKEINTRESOURCEW(1), RT_MANIFEST, &size);
    ASSERT_NE(data, nullptr);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    for (
        const char* part : {
            R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
            R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
            R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>)",
        }) {
        // Each part is searched for as exact text, so any change in attribute order, quoting or
        // spacing fails here.
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace tarvik::test
