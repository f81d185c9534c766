# How tarvik's Windows code sees <windows.h>: the wide-character interfaces,
# nothing beyond the core headers, and no min and max macros.
add_library(tarvik_win32 INTERFACE)
target_compile_definitions(tarvik_win32 INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
