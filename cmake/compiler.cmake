# Compiler and linker settings of the three builds.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Every build must round alike, or they draw different pixels.
add_compile_options(-ffp-contract=off)

if(TVN_WINELIB)
  execute_process(COMMAND clang -print-runtime-dir
    OUTPUT_VARIABLE TVN_CLANG_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_path(TVN_WINE_INCLUDE windows.h
    PATHS /usr/include/wine/wine/windows /usr/include/wine/windows NO_DEFAULT_PATH REQUIRED)
  # The vptr check misreads COM objects, and Wine runs a program on a stack of its own.
  add_compile_options(-O1 -gline-tables-only -fPIC -fno-omit-frame-pointer
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr -fno-sanitize-recover=all
    "SHELL:-mllvm -asan-stack=0")
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # Clang's would tie the compiler cache to one checkout; this build also proves the includes whole.
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
  set(CMAKE_EXECUTABLE_SUFFIX .exe.so)
  set(CMAKE_CXX_LINK_EXECUTABLE "wineg++ -m64 <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -lpthread \
${TVN_CLANG_RUNTIME}/libclang_rt.asan-x86_64.so ${TVN_CLANG_RUNTIME}/libclang_rt.asan_static-x86_64.a")
else()
  add_compile_options(-O2)
  add_link_options(-static)
  if(TVN_ARCH STREQUAL i686)
    # A host may call with a stack that is aligned to 4 bytes only.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
  endif()
endif()

find_program(TVN_CCACHE ccache)
if(TVN_CCACHE)
  # These settings let several checkouts share the cache, precompiled headers included.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_INODECACHE=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TVN_CCACHE})
endif()

# What every target of our own is compiled with.
add_library(tvn_options INTERFACE)
target_include_directories(tvn_options INTERFACE src include)
target_include_directories(tvn_options SYSTEM INTERFACE ${TVN_WINE_INCLUDE})
target_compile_options(tvn_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(TVN_WINELIB)
  # Wine's WINAPI also realigns the stack, which means nothing in a function type.
  target_compile_options(tvn_options INTERFACE -Wno-ignored-attributes)
endif()
target_link_libraries(tvn_options INTERFACE gdi32 user32 advapi32 ole32)

set(TVN_PRECOMPILED <algorithm> <array> <atomic> <cmath> <functional> <map> <memory> <optional>
  <span> <string> <string_view> <unordered_map> <utility> <variant> <vector> <base/win32.h>)
