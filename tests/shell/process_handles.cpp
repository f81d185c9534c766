/*
 * Counts the kernel handles the current process holds. CountOwnHandles uses GetProcessHandleCount
 * when it succeeds with a nonzero count. Otherwise it walks the system-wide handle table and
 * counts the entries whose owner is this process id. Each result carries a text naming which way
 * was used.
 */
#include "process_handles.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace tarvik::test {

namespace {

constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

// The entries of the system's handle table that belong to this process.
std::size_t HandlesInSystemTable() {
    std::vector<char> buffer(1 << 16);
    NTSTATUS status = 0;
    // The table's size is not known in advance, so the buffer starts at 64 KiB and doubles for as
    // long as the call reports a length mismatch.
    while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), nullptr)) ==
           kInfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    // Any other failure gives a count of 0.
    if (status != 0) return 0;
    const auto* table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    std::size_t count = 0;
    for (ULONG i = 0; i < table->Count; ++i) {
        if (table->Handle[i].OwnerPid == self) ++count;
    }
    return count;
}

}  // namespace

HandleCount CountOwnHandles() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) {
        return {count, "GetProcessHandleCount"};
    }
    return {HandlesInSystemTable(),
            "the system handle table (GetProcessHandleCount gives 0 on this system)"};
}

}  // namespace tarvik::test
