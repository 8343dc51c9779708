/*
 * Wraps assignment and destruction of CFrameTypeConvert in plain functions that let no exception
 * out and follow the flag bits of a deleting destructor.
 */
#include "raster/frame_type_convert_exports.h"

#include <memory>
#include <new>

namespace tvn {

CFrameTypeConvert* TVN_THISCALL TvnFrameTypeConvertAssign(CFrameTypeConvert* self,
                                                          const CFrameTypeConvert* other) noexcept {
  // Copying the colour maps allocates, and an exception that left this noexcept function would end
  // the program.
  try {
    *self = *other;
  } catch (const std::bad_alloc&) {
    *self = CFrameTypeConvert();
  }
  return self;
}

void* TVN_THISCALL TvnFrameTypeConvertVectorDelete(CFrameTypeConvert* self,
                                                   uint32_t flags) noexcept {
  if (!(flags & kDestroyArray)) return TvnFrameTypeConvertScalarDelete(self, flags);
  size_t* length = reinterpret_cast<size_t*>(self) - 1;
  std::destroy_n(self, *length);
  // The memory block begins at the length word, not at the first element.
  if (flags & kFreeMemory) ::operator delete[](length);
  return length;
}

void* TVN_THISCALL TvnFrameTypeConvertScalarDelete(CFrameTypeConvert* self,
                                                   uint32_t flags) noexcept {
  std::destroy_at(self);
  if (flags & kFreeMemory) ::operator delete(self);
  return self;
}

}  // namespace tvn
