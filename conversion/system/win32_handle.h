// Owners of the system's objects on Windows: each closes what it holds with
// the function that object needs, once, on every way out of its scope.
// Files and ports are kernel handles; a device's registry key and a list of
// devices have closers of their own.
#pragma once

#include <windows.h>

#include <setupapi.h>

#include <utility>

namespace tarvik::win32 {

// What one kind of object is: its type, the value that holds none, and how
// it is closed.
struct KernelObject {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static BOOL Close(Type handle) { return CloseHandle(handle); }
};
struct RegistryKey {
    using Type = HKEY;
    static Type None() { return nullptr; }
    static BOOL Close(Type key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
struct DeviceList {
    using Type = HDEVINFO;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static BOOL Close(Type list) { return SetupDiDestroyDeviceInfoList(list); }
};

template <class Kind>
class Owned {
public:
    using Type = typename Kind::Type;

    explicit Owned(Type value = Kind::None()) : value_(value) {}
    Owned(Owned&& other) noexcept : value_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = other.release();
        }
        return *this;
    }
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    bool valid() const { return value_ != Kind::None(); }
    Type get() const { return value_; }
    Type release() { return std::exchange(value_, Kind::None()); }
    // Closes it now; false when the system says closing failed (a file's
    // last bytes may not have been written).
    bool close() { return !valid() || Kind::Close(release()); }

private:
    void reset() {
        if (valid()) Kind::Close(release());
    }

    Type value_;
};

using Handle = Owned<KernelObject>;
using Key = Owned<RegistryKey>;
using Devices = Owned<DeviceList>;

}  // namespace tarvik::win32
