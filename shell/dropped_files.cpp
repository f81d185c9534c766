/*
 * Reads each dropped path with DragQueryFileW, first its length, then the characters.
 */
#include "dropped_files.h"

#include "wide_text.h"

namespace tarvik::shell {

UINT DroppedFiles::PathLength(UINT index) const {
    return DragQueryFileW(drop_, index, nullptr, 0);
}

std::u16string DroppedFiles::Path(UINT index, UINT length) const {
    std::wstring path(length + 1, L'\0');
    // The buffer has room for the terminating null; resizing to the copied count removes it.
    path.resize(DragQueryFileW(drop_, index, path.data(), length + 1));
    return FromWide(path);
}

}  // namespace tarvik::shell
