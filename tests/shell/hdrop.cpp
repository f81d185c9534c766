/*
 * Builds in movable memory the DROPFILES block that WM_DROPFILES carries: the header, then the
 * wide paths.
 */
#include "hdrop.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace tarvik::test {

HGLOBAL MakeDrop(const std::vector<std::filesystem::path>& paths) {
    std::wstring list;
    for (const auto& path : paths) list += path.wstring() + L'\0';
    // Each path ends in a null and one more null ends the list, so "a" and "b" give "a\0b\0\0".
    list += L'\0';
    const std::size_t listBytes = list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + listBytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), listBytes);
    GlobalUnlock(memory);
    return memory;
}

}  // namespace tarvik::test
