/*
 * Loads a dialog resource from the executable and parses it as an extended dialog template into a
 * DialogTemplate holding its TemplateItem controls. TemplateReader holds a raw pointer and a
 * running offset, and each read moves the offset past what it read. The caller must therefore read
 * the fields in the template's exact order. LoadDialogTemplate reads the header, caption and
 * optional font, then calls ReadItem once per control. PredefinedClass makes class names
 * comparable whether the template stores an ordinal or a name, and PrintTo writes an item for test
 * messages with non-ASCII characters escaped.
 */
#include "dialog_template.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tarvik::test {

namespace {

// Walks the template's fields in order.
class TemplateReader {
public:
    // The reader keeps no length, so a template shorter than the fields read from it is not
    // noticed.
    explicit TemplateReader(const BYTE* data) : data_(data) {}

    template <class T>
    T Read() {
        // Copied with memcpy because template fields need not sit at an offset aligned for T.
        T value;
        std::memcpy(&value, data_ + offset_, sizeof value);
        offset_ += sizeof value;
        return value;
    }
    // A string or, behind 0xFFFF, an ordinal; empty for 0x0000.
    std::wstring ReadNameOrOrdinal() {
        const auto first = Read<WORD>();
        // For example, 0xFFFF followed by 0x0080 gives "#128", which PredefinedClass turns into
        // "Button".
        if (first == 0xFFFF) return L"#" + std::to_wstring(Read<WORD>());
        std::wstring text;
        // The WORD already read is the first character, so a leading 0x0000 gives an empty string
        // and reads nothing more.
        for (WORD c = first; c != 0; c = Read<WORD>()) text += static_cast<wchar_t>(c);
        return text;
    }
    std::wstring ReadString() {
        std::wstring text;
        for (WORD c = Read<WORD>(); c != 0; c = Read<WORD>()) text += static_cast<wchar_t>(c);
        return text;
    }
    // Rounds up to a multiple of four: offset 13 becomes 16, and 16 stays 16.
    void AlignToDword() { offset_ = (offset_ + 3) & ~static_cast<std::size_t>(3); }
    void Skip(std::size_t bytes) { offset_ += bytes; }

private:
    const BYTE* data_;
    std::size_t offset_ = 0;
};

// The predefined classes by one name, whether the template gives their
// ordinal or their name in any letter case.
std::wstring PredefinedClass(const std::wstring& name) {
    for (const auto& [ordinal, canonical] :
         {std::pair{L"#128", L"Button"}, std::pair{L"#129", L"Edit"},
          std::pair{L"#130", L"Static"}}) {
        // The comparison ignores case, so "#128", "button" and "BUTTON" all give "Button". Any
        // other name is returned as it came.
        if (name == ordinal || _wcsicmp(name.c_str(), canonical) == 0) return canonical;
    }
    return name;
}

TemplateItem ReadItem(TemplateReader& reader) {
    // Every item in an extended template starts on a DWORD boundary after the previous item's
    // variable-length data.
    reader.AlignToDword();
    TemplateItem item{};
    reader.Read<DWORD>();  // help id
    item.exStyle = reader.Read<DWORD>();
    item.style = reader.Read<DWORD>();
    item.x = reader.Read<short>();
    item.y = reader.Read<short>();
    item.cx = reader.Read<short>();
    item.cy = reader.Read<short>();
    item.id = static_cast<int>(reader.Read<DWORD>());
    item.windowClass = PredefinedClass(reader.ReadNameOrOrdinal());
    item.text = reader.ReadNameOrOrdinal();
    // The leading WORD counts the bytes of extra creation data, and a count of zero skips nothing.
    reader.Skip(reader.Read<WORD>());
    return item;
}

const BYTE* TemplateData(UINT id) {
    // Resource type 5 is the dialog type, and the null module means the running executable.
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
    if (!resource) throw std::runtime_error("no dialog template");
    return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
}

}  // namespace

void PrintTo(const TemplateItem& item, std::ostream* out) {
    const auto narrow = [](const std::wstring& wide) {
        std::string text;
        for (wchar_t c : wide) {
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                text += escape;
            }
        }
        return text;
    };
    *out << "{" << narrow(item.windowClass) << ", \"" << narrow(item.text) << "\", id " << item.id
         << ", " << item.x << "," << item.y << " " << item.cx << "x" << item.cy << ", style 0x"
         << std::hex << item.style << ", ex 0x" << item.exStyle << std::dec << "}";
}

DialogTemplate LoadDialogTemplate(UINT id) {
    TemplateReader reader(TemplateData(id));
    // A version of 1 followed by 0xFFFF marks an extended template. Because || short-circuits, the
    // second WORD is read only when the first is 1.
    if (reader.Read<WORD>() != 1 || reader.Read<WORD>() != 0xFFFF) {
        throw std::runtime_error("not an extended dialog template");
    }
    DialogTemplate dialog;
    reader.Read<DWORD>();  // help id
    dialog.exStyle = reader.Read<DWORD>();
    dialog.style = reader.Read<DWORD>();
    // The control count sits between the styles and the coordinates and bounds the item loop
    // below.
    const auto count = reader.Read<WORD>();
    dialog.x = reader.Read<short>();
    dialog.y = reader.Read<short>();
    dialog.cx = reader.Read<short>();
    dialog.cy = reader.Read<short>();
    // Menu and class are read only to move past them.
    reader.ReadNameOrOrdinal();  // menu
    reader.ReadNameOrOrdinal();  // class
    dialog.caption = reader.ReadString();
    // The font fields exist only with DS_SETFONT; without it the first item follows the caption.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.Read<WORD>();
        // Weight is a WORD, and italic and character set are one byte each, four bytes in all.
        reader.Skip(sizeof(WORD) + 2);  // weight, italic, character set
        dialog.font = reader.ReadString();
    }
    for (WORD i = 0; i < count; ++i) dialog.items.push_back(ReadItem(reader));
    return dialog;
}

}  // namespace tarvik::test
