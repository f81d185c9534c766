// Owners of the drawing resources the main window uses.
#pragma once

#include <windows.h>

namespace tarvik::shell {

// An icon loaded from the executable's resources, destroyed with the object.
class OwnedIcon {
public:
    explicit OwnedIcon(UINT resourceId)
        : icon_(
              static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {}
    ~OwnedIcon() {
        if (icon_) DestroyIcon(icon_);
    }
    OwnedIcon(const OwnedIcon&) = delete;
    OwnedIcon& operator=(const OwnedIcon&) = delete;

    HICON get() const { return icon_; }

private:
    HICON icon_;
};

// A window's paint device context, from BeginPaint to EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~PaintDc() { EndPaint(hwnd_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace tarvik::shell
