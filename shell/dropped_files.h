// The paths of one shell drop, released when the object goes.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace tarvik::shell {

class DroppedFiles {
public:
    explicit DroppedFiles(HDROP drop) : drop_(drop) {}
    ~DroppedFiles() { DragFinish(drop_); }
    DroppedFiles(const DroppedFiles&) = delete;
    DroppedFiles& operator=(const DroppedFiles&) = delete;

    // The length in characters of the index-th path, 0 past the last one.
    UINT PathLength(UINT index) const;
    // The index-th path, whose length PathLength() gave.
    std::u16string Path(UINT index, UINT length) const;
    HDROP handle() const { return drop_; }

private:
    HDROP drop_;
};

}  // namespace tarvik::shell
