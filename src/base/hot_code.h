// Marks the functions that a drawing runs for each of its shapes.
#pragma once

// GDI's code for a shape fills much of the instruction cache. Ours, spread among the library's
// other functions, took more lines of it than it needs, and each shape fetched some of them again.
// The linker sorts the sections named ".text$..." by name, and so places the marked functions side
// by side, where they take fewer lines. Nothing else about them changes.
#if defined(_WIN32) && !defined(__clang__)
#define TVN_HOT [[gnu::section(".text$hot")]]
#else
#define TVN_HOT
#endif
