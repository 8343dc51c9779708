// The layout of the stored form. Every number is big-endian.
//
//   header     u32 magic, u16 type, u16 version, u16 record size, u16 id, u16 0, u32 flags,
//              u32 next id, u32 previous id, u32 0
//   block      header, 2 x u16 flow codes, u32 0, width, height, text bounds, span count, u32 0,
//              size mode, damage, reserved rectangle, text id, u32 0, default style, u32 0, index,
//              u16 0, alignment
//   region     marker, bounds, span box, origin, band height, u16 count, u16 capacity, u32 0,
//              capacity x (left, right, y)
//   paragraph  header, u32 0, run count, run capacity, u32 0, length, cell capacity, u32 0,
//              2 x reserved, serial, index; the cells; run count x (start, style)
//   cell       u16 code, u16 flags, and the value of a fixed or scaled space
//   end        a header of type 0
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvn {

inline constexpr uint32_t kTeObjectMagic = 0xEEDADAEE;
inline constexpr uint16_t kTeRecordVersion = 1;

enum class TeRecordType : uint16_t { End = 0, Paragraph = 2, Block = 3 };

// What headers state as the record size; not the size on the stream.
inline constexpr uint16_t kTeBlockRecordSize = 136;
inline constexpr uint16_t kTeParagraphRecordSize = 76;

// A flag bit that must be clear on the stream, and is ignored when it is not.
inline constexpr uint32_t kTeLinksResolvedFlag = 0x40000;

}  // namespace tvn
