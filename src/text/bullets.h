// Measuring and drawing the symbols that stand before paragraphs or in their lines.
#pragma once

#include <cstdint>

#include "text/engine_doc.h"
#include "text/format_holder.h"

namespace tvn {

// Whether the code only marks a place in a run of this holder.
inline bool TakesNoRoom(uint16_t code, const CTextFormatHolder& holder) {
  return code == kTeMarker ||
         (code == kHangingBullet && holder.flags.Has(HolderFlag::HangingBullet));
}

// Measures the bullet first when its bounds are stale.
int32_t InlineBulletAdvance(CTextFormatHolder& holder);

// Places the holder's bullet at a run, whose cell is `cell` but for the right edge, and draws it on
// the document's context. Returns the room that it takes in the line.
int32_t DrawBullet(CTextEngineDoc& doc, CTextFormatHolder& holder, const CRect& cell,
                   const TeTextBlock* block);

}  // namespace tvn
