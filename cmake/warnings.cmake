# Warnings every target of ours is built with.
add_library(tarvik_warnings INTERFACE)
if(MSVC)
    target_compile_options(tarvik_warnings INTERFACE /W4 /utf-8)
else()
    target_compile_options(tarvik_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion)
endif()
