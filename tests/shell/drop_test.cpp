// Files dropped onto the real main window: the conversions, their order and
// the message boxes, with a drop made as the shell makes one.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bank_image.h"
#include "drop_conversion.h"
#include "dropped_files.h"
#include "hdrop.h"
#include "process_handles.h"
#include "recording.h"
#include "running_app.h"
#include "test_files.h"
#include "windows_under_test.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Message boxes are captioned with the executable's name.
constexpr wchar_t kCaption[] = L"tarvik_shell_tests";
constexpr wchar_t kReadFailure[] = L"ファイルの読み込みに失敗しました";
constexpr wchar_t kCreateFailure[] = L"ファイルの作成に失敗しました";

// The three records of a small HEX file and the header they give.
constexpr char kHex[] = ":0400000001020304F2\r\n:04000400A0B0C0D018\r\n:00000001FF\r\n";
constexpr char kHexHeader[] =
    "const unsigned char ROM_00[] PROGMEM = {\r\n"
    "0x01,0x02,0x03,0x04,\r\n"
    "0xA0,0xB0,0xC0,0xD0,\r\n"
    "};\r\n";
constexpr char kEmptyHexHeader[] = "};\r\n";

// The file's bytes, or empty while it is missing or held open by its writer.
std::string BytesIfReadable(const fs::path& file) {
    try {
        return ReadBytes(file);
    } catch (const std::exception&) {
        return {};
    }
}

// Holds a file open without sharing, as another program may.
class LockedFile {
public:
    explicit LockedFile(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~LockedFile() { CloseHandle(handle_); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// A folder whose path has exactly this many characters.
fs::path FolderWithPathLength(const fs::path& base, std::size_t length) {
    fs::path folder = base;
    while (folder.wstring().size() < length) {
        const std::size_t left = length - folder.wstring().size();
        folder /= std::wstring(std::min<std::size_t>(left - 1, 200), L'd');
    }
    fs::create_directories(folder);
    return folder;
}

// A drop in a folder of its own in which every other file converts and the
// files between fail in turn in five ways: missing, a folder, an output held
// open without sharing, a path over 259 characters, a header marked FE FF.
struct FailingDrop {
    std::vector<fs::path> paths;
    std::vector<std::wstring> boxes;  // the warnings, in the drop's order
    std::set<fs::path> names;         // what the folder holds afterwards
    std::vector<fs::path> converted;  // outputs from kHex
    std::vector<fs::path> held;       // outputs held open, each "LOCKED"
    std::vector<std::unique_ptr<LockedFile>> locks;

    FailingDrop(const fs::path& folder, const fs::path& longFolder, int count) {
        fs::create_directory(folder);
        for (int i = 0; i < count; ++i) {
            const std::string name = std::to_string(i);
            const fs::path hex = folder / (name + ".hex");
            if (i % 2 == 0) {
                Input(hex, kHex);
                Output(folder / (name + ".h"), converted);
                continue;
            }
            switch (i / 2 % 5) {
                case 0:
                    paths.push_back(hex);
                    break;
                case 1:
                    fs::create_directory(hex);
                    Input(hex, {});
                    break;
                case 2:
                    Input(hex, kHex);
                    WriteBytes(folder / (name + ".h"), "LOCKED");
                    Output(folder / (name + ".h"), held);
                    locks.push_back(std::make_unique<LockedFile>(folder / (name + ".h")));
                    break;
                case 3:
                    paths.push_back(longFolder / ("a_file_name_of_some_length_" + name + ".hex"));
                    break;
                case 4:
                    Input(folder / (name + ".h"),
                          "\xFE\xFF" + Utf16Le(u"const int x[] = {1};\r\n"));
                    break;
            }
            boxes.push_back(i / 2 % 5 == 2 ? kCreateFailure : kReadFailure);
        }
    }

    void Input(const fs::path& file, std::string_view bytes) {
        if (!fs::exists(file)) WriteBytes(file, bytes);
        paths.push_back(file);
        names.insert(file.filename());
    }
    void Output(const fs::path& file, std::vector<fs::path>& list) {
        list.push_back(file);
        names.insert(file.filename());
    }
};

// The bank a file gives as a bank input; nothing while it gives none, as
// while its writer still holds it.
std::optional<BankBytes> BankOf(const fs::path& file) {
    BankImage image;
    if (image.Add({file.u16string()}, NativeFileSystem())) return std::nullopt;
    return image.bytes();
}

BankBytes CorpusBank(const char* name) {
    const std::string bytes = ReadBytes(DataDir() / name);
    BankBytes bank{};
    std::copy(bytes.begin(), bytes.end(), bank.begin());
    return bank;
}

std::set<fs::path> Names(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

class DropTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(app_.mainWindow(), nullptr); }

    void Drop(const std::vector<fs::path>& paths) {
        PostMessageW(app_.mainWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    }
    // The next message box, still open: the drop waits for it.
    SeenMessageBox NextBox() { return WaitForMessageBox(app_.thread(), app_.mainWindow()); }
    void ExpectWarning(const SeenMessageBox& box, const wchar_t* text) {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, kCaption);
        EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_WARNING));
        EXPECT_EQ(box.owner, app_.mainWindow());
    }
    // The drop is handled and the window takes messages again.
    void ExpectIdle() {
        DWORD_PTR ignored = 0;
        EXPECT_TRUE(
            SendMessageTimeoutW(app_.mainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored));
        EXPECT_EQ(VisibleWindows(app_.thread()), std::vector<HWND>{app_.mainWindow()});
        EXPECT_TRUE(IsWindowEnabled(app_.mainWindow()));
    }

    // Dismisses the next count boxes and gives their texts; stops early when
    // none comes.
    std::vector<std::wstring> DismissBoxes(std::size_t count) {
        std::vector<std::wstring> texts;
        while (texts.size() < count) {
            const SeenMessageBox box = DismissMessageBox(app_.thread(), app_.mainWindow());
            if (!box.box) break;
            texts.push_back(box.text);
        }
        return texts;
    }

    TempDir dir_;
    RunningApp app_;
};

TEST_F(DropTest, ConvertsEveryFileInTheDropsOrderAndReportsEachFailureOnTheWay) {
    WriteBytes(dir_ / "a.hex", kHex);
    fs::create_directory(dir_ / "folder");
    WriteBytes(dir_ / "b.h", "\xFF\xFE" + Utf16Le(u"// 音色\r\nconst int x[] = {\r\n1,2};\r\n"));
    WriteBytes(dir_ / "locked.hex", kHex);
    WriteBytes(dir_ / "locked.h", "LOCKED");
    WriteBytes(dir_ / "last.hex", "");
    std::optional<LockedFile> lock(dir_ / "locked.h");
    ASSERT_TRUE(lock->held());

    Drop({dir_ / "a.hex", dir_ / "folder", dir_ / "b.h", dir_ / "locked.hex", dir_ / "last.hex"});

    const SeenMessageBox folderBox = NextBox();
    ExpectWarning(folderBox, kReadFailure);
    EXPECT_EQ(BytesIfReadable(dir_ / "a.h"), kHexHeader);
    EXPECT_FALSE(fs::exists(dir_ / "b_c.h"));
    Dismiss(folderBox);

    const SeenMessageBox lockedBox = NextBox();
    ExpectWarning(lockedBox, kCreateFailure);
    EXPECT_TRUE(LockedFile(dir_ / "locked.hex").held()) << "the input is still open";
    // Code page 932: 音色 is 89 B9 90 46.
    EXPECT_EQ(BytesIfReadable(dir_ / "b_c.h"),
              "// \x89\xB9\x90\x46\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n1,2};\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "last.h"));
    Dismiss(lockedBox);

    EXPECT_TRUE(WaitUntil([&] { return BytesIfReadable(dir_ / "last.h") == kEmptyHexHeader; }));
    ExpectIdle();
    EXPECT_EQ(dir_.Listing(), "a.h a.hex b.h b_c.h folder last.h last.hex locked.h locked.hex");
    EXPECT_EQ(ReadBytes(dir_ / "a.h"), kHexHeader);  // not touched again
    lock.reset();
    EXPECT_EQ(ReadBytes(dir_ / "locked.h"), "LOCKED");
}

// The window's outputs, in code page 932, read back as bank inputs give the
// banks they came from: the vendor IDE's HEX file (CR LF) and the vendor's
// UTF-16 header with Japanese comments.
TEST_F(DropTest, ItsOutputsReadBackAsBankInputsGiveTheBank) {
    std::string hex;
    for (const char c : ReadBytes(DataDir() / "bank1.hex")) {
        if (c == '\n') hex += '\r';
        hex += c;
    }
    WriteBytes(dir_ / "bank.hex", hex);
    const BankBytes bank3 = CorpusBank("bank3.bin");
    std::u16string header = u"// エフェクト・バンク（高機能版）\r\n\r\n";
    for (std::size_t program = 0; program < 8; ++program) {
        header += u"/* プログラム " + std::u16string(1, char16_t(u'0' + program)) + u" */\r\n";
        header += u"const unsigned char prog" + std::u16string(1, char16_t(u'0' + program)) +
                  u"[] = {\r\n";
        for (std::size_t i = 0; i < 512; ++i) {
            const std::uint8_t byte = bank3[program * 512 + i];
            header += u"0x";
            header += u"0123456789ABCDEF"[byte >> 4];
            header += u"0123456789ABCDEF"[byte & 0xF];
            header += i == 511 ? u"\r\n" : i % 8 == 7 ? u",\r\n" : u",";
        }
        header += u"};\r\n\r\n";
    }
    WriteBytes(dir_ / "effects.h", "\xFF\xFE" + Utf16Le(header));

    Drop({dir_ / "bank.hex", dir_ / "effects.h"});

    EXPECT_TRUE(WaitUntil([&] { return BankOf(dir_ / "bank.h") == CorpusBank("bank1.bin"); }));
    EXPECT_TRUE(WaitUntil([&] { return BankOf(dir_ / "effects_c.h") == bank3; }));
    // Code page 932: the comments are in Shift-JIS.
    EXPECT_TRUE(ReadBytes(dir_ / "effects_c.h").starts_with("// \x83\x47\x83\x74"));
    ExpectIdle();
}

TEST_F(DropTest, RefusesAPathLongerThan259CharactersInsteadOfCuttingItShort) {
    // Cut back to 259 characters, the longer path would name x.hex.
    const fs::path folder = FolderWithPathLength(dir_.path(), 259 - 6);
    const fs::path exact = folder / "x.hex";
    const fs::path longer = folder / "x.hexA";
    ASSERT_EQ(exact.wstring().size(), 259u);
    ASSERT_EQ(longer.wstring().size(), 260u);
    WriteBytes(exact, "");

    Drop({longer, exact});

    const SeenMessageBox box = NextBox();
    ExpectWarning(box, kReadFailure);
    EXPECT_FALSE(fs::exists(folder / "x.h"));
    Dismiss(box);
    EXPECT_TRUE(WaitUntil([&] { return BytesIfReadable(folder / "x.h") == kEmptyHexHeader; }));
    ExpectIdle();
}

// Every input and output of a large drop is closed again, whether its
// conversion worked or failed; a first drop takes the one-time allocations.
TEST_F(DropTest, ADropOfAThousandFilesHalfFailingLeavesNoHandleBehind) {
    const fs::path longFolder = FolderWithPathLength(dir_.path(), 240);
    FailingDrop warmUp(dir_ / "warm-up", longFolder, 10);
    FailingDrop drop(dir_ / "drop", longFolder, 1000);
    ASSERT_EQ(drop.paths.size(), 1000u);
    ASSERT_EQ(drop.boxes.size(), 500u);
    for (const auto& lock : drop.locks) ASSERT_TRUE(lock->held());

    Drop(warmUp.paths);
    EXPECT_EQ(DismissBoxes(warmUp.boxes.size()), warmUp.boxes);
    ExpectIdle();

    const HANDLE self = GetCurrentProcess();
    const HandleCount handlesBefore = CountOwnHandles();
    ASSERT_NE(handlesBefore.count, 0u);
    const DWORD gdiBefore = GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD userBefore = GetGuiResources(self, GR_USEROBJECTS);
    const auto start = std::chrono::steady_clock::now();

    Drop(drop.paths);
    EXPECT_EQ(DismissBoxes(drop.boxes.size()), drop.boxes);
    ExpectIdle();

    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    const HandleCount handlesAfter = CountOwnHandles();
    EXPECT_LE(handlesAfter.count, handlesBefore.count);
    const DWORD gdiAfter = GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD userAfter = GetGuiResources(self, GR_USEROBJECTS);
    std::printf(
        "1,000 files in %.1f s; handles %zu before, %zu after, counted by %s; "
        "GDI objects %lu/%lu, USER objects %lu/%lu\n",
        seconds.count(), handlesBefore.count, handlesAfter.count, handlesAfter.source.c_str(),
        gdiBefore, gdiAfter, userBefore, userAfter);
    if (gdiBefore == 0 && userBefore == 0) {
        std::printf(
            "GetGuiResources counts nothing on this system (Wine gives 0): "
            "GDI and USER objects not checked\n");
    } else {
        EXPECT_LE(gdiAfter, gdiBefore);
        EXPECT_LE(userAfter, userBefore);
    }

    drop.locks.clear();
    EXPECT_EQ(Names(dir_ / "drop"), drop.names);
    for (const auto& output : drop.converted) ASSERT_EQ(ReadBytes(output), kHexHeader) << output;
    for (const auto& output : drop.held) ASSERT_EQ(ReadBytes(output), "LOCKED") << output;
}

// A drop that comes while another is converted, its message box open, waits
// until that drop is done: the box's message loop hands it to the window,
// which only keeps it.
TEST_F(DropTest, ADropThatComesDuringAnotherWaitsForItsEnd) {
    WriteBytes(dir_ / "a.hex", kHex);
    WriteBytes(dir_ / "b.hex", kHex);
    Drop({dir_ / "missing1.hex", dir_ / "a.hex"});
    const SeenMessageBox first = NextBox();
    ExpectWarning(first, kReadFailure);

    DWORD_PTR ignored = 0;
    const auto second = reinterpret_cast<WPARAM>(MakeDrop({dir_ / "missing2.hex", dir_ / "b.hex"}));
    ASSERT_TRUE(SendMessageTimeoutW(app_.mainWindow(), WM_DROPFILES, second, 0, SMTO_BLOCK, 5000,
                                    &ignored));
    EXPECT_FALSE(fs::exists(dir_ / "a.h"));
    EXPECT_FALSE(fs::exists(dir_ / "b.h"));

    Dismiss(first);
    const SeenMessageBox secondBox = NextBox();
    ExpectWarning(secondBox, kReadFailure);
    EXPECT_EQ(BytesIfReadable(dir_ / "a.h"), kHexHeader);
    EXPECT_FALSE(fs::exists(dir_ / "b.h"));
    Dismiss(secondBox);
    ExpectIdle();
    EXPECT_EQ(BytesIfReadable(dir_ / "b.h"), kHexHeader);
}

// A write error in the middle of a file, made by the file system seam: the
// box names the file, the file keeps what was written and the drop ends.
TEST(DropErrorTest, AnErrorInTheMiddleOfAFileIsShownAndEndsTheDrop) {
    TempDir dir;
    WriteBytes(dir / "a.hex", kHex);
    WriteBytes(dir / "b.hex", kHex);
    WatchedFileSystem files(NativeFileSystem());
    files.FailWrite(2);

    std::atomic<DWORD> worker{0};
    std::thread thread([&] {
        worker = GetCurrentThreadId();
        const shell::DroppedFiles drop(
            static_cast<HDROP>(MakeDrop({dir / "a.hex", dir / "b.hex"})));
        shell::ConvertDroppedFiles(drop, files, nullptr);
    });
    ASSERT_TRUE(WaitUntil([&] { return worker != 0; }));
    const SeenMessageBox box = DismissMessageBox(worker, nullptr);
    thread.join();

    EXPECT_EQ(box.text, L"ファイルの書き込み中にエラーが発生しました\n\n" +
                            (dir / "a.hex").wstring() + L"\n\ninjected write error");
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(ReadBytes(dir / "a.h"), "const unsigned char ROM_00[] PROGMEM = {\r\n");
    EXPECT_EQ(dir.Listing(), "a.h a.hex b.hex");
}

}  // namespace
}  // namespace tarvik::test
