// Reads an extended dialog template from the executable's resources, to
// compare it with what the window must look like.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarvik::test {

struct TemplateItem {
    std::wstring windowClass;  // "Button", "Static", ... for the predefined ones
    std::wstring text;         // "#128" for a resource ordinal
    int id;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;

    bool operator==(const TemplateItem&) const = default;
};

// For GoogleTest's messages.
void PrintTo(const TemplateItem& item, std::ostream* out);

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring font;
    std::vector<TemplateItem> items;
};

// Throws std::runtime_error when the template is missing or not extended.
DialogTemplate LoadDialogTemplate(UINT id);

}  // namespace tarvik::test
