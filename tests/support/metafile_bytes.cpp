/*
 * Builds one small metafile out of records that create and select objects, move the window, draw
 * shapes, copy bitmaps and write text. The parameters stand as the 16-bit format stores them,
 * mostly the last argument first, so a rectangle reads bottom, right, top, left.
 */
#include "support/metafile_bytes.h"

#include "base/win32.h"

namespace tvn::test {

// Objects are selected by slot, and each new one takes the lowest free slot: brush 0, pen 1, font
// 2. Moving a create record would change what the select records pick. The restore undoes both the
// pen and the window offset, so the later shapes have neither.
Bytes RichMetafile() {
  // Both are 2 by 2 pixels: red, green, blue and black; and a black and white check.
  const Bytes dib = Bytes().U32(40).I32(2).I32(2).U16(1).U16(24).Repeat(24).Add(
      {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0});
  // Rows take whole 16-bit words, so each has one pad byte.
  const Bytes bitmap = Bytes().U16(0).U16(2).U16(2).U16(2).Add({1, 1, 0x80, 0, 0x40, 0});
  // "Odd" has three letters and needs a pad byte before its position.
  return MetafileBytes()
      .Add(META_SETWINDOWORG, {-5, -10})
      .Add(META_SETWINDOWEXT, {100, 100})
      .Add(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x80ff, 0, 0})
      .Add(META_CREATEPENINDIRECT, {PS_SOLID, 2, 0, 0, 0xff})
      .Add(META_CREATEFONTINDIRECT, {-10, 0, 0, 0, 700, 0, 0, 0, 0}, Bytes().Text("Arial").U8(0))
      .Add(META_SELECTOBJECT, {0})
      .Add(META_ELLIPSE, {15, 15, 0, -5})
      .Add(META_SAVEDC)
      .Add(META_SELECTOBJECT, {1})
      .Add(META_OFFSETWINDOWORG, {0, -20})
      .Add(META_RECTANGLE, {15, 15, 0, 0})
      .Add(META_MOVETO, {0, 20})
      .Add(META_LINETO, {15, 35})
      .Add(META_RESTOREDC, {-1})
      .Add(META_ROUNDRECT, {8, 8, 15, 85, 0, 60})
      .Add(META_PIE, {30, -5, 30, 15, 40, 15, 20, -5})
      .Add(META_CHORD, {40, 30, 30, 40, 40, 40, 20, 20})
      .Add(META_ARC, {20, 55, 30, 65, 40, 65, 20, 45})
      .Add(META_PATBLT, {LOWORD(PATCOPY), HIWORD(PATCOPY), 20, 15, 20, 70})
      .Add(META_POLYPOLYGON, {2, 3, 3, -5, 45, 25, 45, 10, 70, 5, 50, 15, 50, 10, 60})
      .Add(META_POLYGON, {3, 30, 45, 50, 50, 35, 70})
      .Add(META_POLYLINE, {3, 55, 45, 85, 55, 55, 70})
      .Add(META_STRETCHDIB, {LOWORD(SRCCOPY), HIWORD(SRCCOPY), 0, 2, 2, 0, 0, 16, 16, 75, -5}, dib)
      .Add(META_STRETCHBLT, {LOWORD(SRCCOPY), HIWORD(SRCCOPY), 2, 2, 0, 0, 16, 16, 75, 15}, bitmap)
      .Add(META_SELECTOBJECT, {2})
      .Add(META_SETBKMODE, {TRANSPARENT})
      .Add(META_SETTEXTALIGN, {TA_BASELINE | TA_CENTER})
      .Add(META_TEXTOUT, {3}, Bytes().Text("Odd").U8(0).I16(88).I16(48))
      .Add(META_EXTTEXTOUT, {88, 75, 4, 0}, Bytes().Text("Even"))
      .Add(META_DELETEOBJECT, {1})
      .Finish();
}

}  // namespace tvn::test
