// The host's side of a frame's text block: its rectangles, its area, and what was drawn of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "geometry/shape_list.h"
#include "geometry/transform.h"
#include "text/engine_doc.h"
#include "text/format_holder.h"

namespace tvn {

// Its address is the block's host data in the engine.
struct TextBlockHostRecord {
  uint32_t host_word0 = 0;  // Both are only carried from load to save.
  uint32_t host_word1 = 0;
  TeTextBlock* block = nullptr;
  CRect frame_rect;
  CRect text_rect;
  TeRect text_bounds;  // Relative to the frame's top left corner.
  int32_t width = 0;   // The block's size.
  int32_t height = 0;
};

inline constexpr uint32_t kBlockHostTag = 0x80000084;

// The engine's block belongs to the document, and does not go with the host. Where an operation
// takes `status`, it may be null.
class CTextBlockHost : Pinned {
 public:
  // Without a block, for the readers.
  CTextBlockHost() = default;
  // With a new block whose area is the shapes'.
  CTextBlockHost(CTextEngineDoc& doc, CShapeList shapes, const CTransform& transform,
                 TeStatus* status);
  // With a new block like that of another document's frame; see CopyBlock.
  CTextBlockHost(CTextEngineDoc& doc, CTextFrame& source, bool copy_text, TeStatus* status);

  const CRect& GetFrameRect() const { return record.frame_rect; }
  // 1 to 5; 2 without a block or with any other code.
  int32_t GetAlignment() const;
  // The horizontal codes without a block.
  TeFlowCodes GetFlowCodes(CTextEngineDoc& doc) const;
  bool SetFlowCodes(CTextEngineDoc& doc, TeFlowCodes codes);
  bool HasOverflow(CTextEngineDoc& doc) const;

  // Makes the block a rectangle that is no shape, so that its lines can be aligned in it.
  TeStatus SetPlainRect(CTextEngineDoc& doc, const CRect& rect);
  bool SetFrameRect(CTextEngineDoc& doc, const CRect& rect, TeStatus* status, bool flow_now);
  bool LayoutIntoShapes(CTextEngineDoc& doc, const CShapeList& shapes, const CTransform& transform,
                        TeStatus* status, bool flow_now,
                        std::optional<TeFlowCodes> codes = std::nullopt);

  // Gives the holder the record's drop capital; false, and none, when that is higher than the
  // frame.
  bool ApplyAttrExtension(CTextFormatHolder& holder, const TextAttrRecord& attr) const;

  // The readers come after kBlockHostTag, or before the record's length; the writer writes the
  // whole group. `place` is the frame's in its chain, counting from 1, or 0 for a frame alone.
  bool ReadRiff(CDocArchive& in);
  bool ReadStream(CDocArchive& in);
  bool WriteRiff(CDocArchive& out, uint32_t place) const;

  TextBlockHostRecord record;
  std::optional<BandRegion> region;  // The block has its own copy.
  // 0: drawing leaves drawn_bounds alone; 1 while the editor or a measure wants them. Other values
  // from files collect too, and are written back as they were until a measure leaves 1 in them.
  int32_t collect_bounds = 0;
  CRect drawn_bounds;  // Of the text drawn last while bounds were collected.
  // As read: the place that the writer gave, or, from other writers, the block's address then.
  uint32_t stored_place = 0;

 private:
  // Gives the new block the source's size, flow, alignment and area and, if asked, its text; of a
  // chain's text, what the source shows.
  TeStatus CopyBlock(CTextEngineDoc& doc, const TeTextBlock* source, bool copy_text);
  void SetVerticalFontFlag(CTextEngineDoc& doc, bool vertical);
  void SetFrameSize(const CRect& rect);
  // The record's size and the region, if there is one; composes once.
  TeStatus GiveAreaToBlock(CTextEngineDoc& doc);
  bool LayoutIntoShape(CTextEngineDoc& doc, const CShapeRecord& polygon, TeStatus* status,
                       bool flow_now, bool vertical);
  bool IntersectShapes(CTextEngineDoc& doc, std::span<const CShapeRecord> shapes);
};

}  // namespace tvn
