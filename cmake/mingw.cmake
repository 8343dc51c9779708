# Cross-compiles for Windows. TVN_ARCH is i686 or x86_64.
set(CMAKE_SYSTEM_NAME Windows)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TVN_ARCH)
set(CMAKE_C_COMPILER ${TVN_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${TVN_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${TVN_ARCH}-w64-mingw32-windres)
