// The three members of CFrameTypeConvert that stand in the export table, with the calling
// convention that Visual C++ gives them. The module-definition file supplies their decorated names.
#pragma once

#include <cstdint>

#include "raster/frame_type_convert.h"

#ifdef __i386__
#define TVN_THISCALL __attribute__((thiscall))
#else
#define TVN_THISCALL
#endif

namespace tvn {

// The bits of a deleting destructor's argument.
inline constexpr uint32_t kFreeMemory = 1;
inline constexpr uint32_t kDestroyArray = 2;

extern "C" {

// When memory is short, `self` is left as a converter that converts nothing.
CFrameTypeConvert* TVN_THISCALL TvnFrameTypeConvertAssign(CFrameTypeConvert* self,
                                                          const CFrameTypeConvert* other) noexcept;

// Both answer with the start of the memory. An array's length stands in the word before it.
void* TVN_THISCALL TvnFrameTypeConvertVectorDelete(CFrameTypeConvert* self,
                                                   uint32_t flags) noexcept;
void* TVN_THISCALL TvnFrameTypeConvertScalarDelete(CFrameTypeConvert* self,
                                                   uint32_t flags) noexcept;

}  // extern "C"

}  // namespace tvn
