# Windows x86-64 from Linux: Debian's MinGW-w64 with POSIX threads
# (g++-mingw-w64-x86-64-posix), whose std::thread the parallel prefault uses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# C for GoogleTest's own project, which enables it.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and packages for the target only: the build machine's
# GoogleTest is not one the target can link.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread linked in: the .exe needs no DLL
# beside it, under wine or on a Windows machine without MinGW.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
