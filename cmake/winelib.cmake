# Builds Winelib programs: Linux code, which the sanitizers can instrument, over Wine's real GDI.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(TVN_ARCH x86_64)
set(TVN_WINELIB ON)
