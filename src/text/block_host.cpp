/*
 * Fits a frame's text block to a rectangle or to outlines, and makes blocks like those of other
 * frames. LayoutIntoShapes flattens and transforms the first shape, LayoutIntoShape scans it into
 * a band region or passes a plain rectangle to SetFrameRect, and IntersectShapes narrows the
 * region by the remaining shapes. These paths change `record` and `region` first; the engine's
 * block learns of both only through GiveAreaToBlock, so a step that fails before it leaves the
 * block with its old area. Flowing the lines into rectangles comes last.
 */
#include "text/block_host.h"

#include <algorithm>
#include <vector>

#include "geometry/rects.h"
#include "model/measuring_context.h"
#include "text/frame_drawing.h"
#include "text/layout_cache.h"
#include "text/line_flow.h"
#include "text/selection_display.h"
#include "text/startup.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

constexpr size_t kRectangleCorners = 4;
// The limit is in flow direction. SetFrameRect gives a taller area to the block as a plain
// rectangle, without a region.
constexpr int32_t kMaxRegionHeight = BandRegion::kMaxSpans * kTextBandHeight;
// Scanning a shape into bands: finding an edge's place in a band and sorting it among the others.
constexpr uint64_t kStepsPerScanCrossing = 8;

bool Report(TeStatus result, TeStatus* status) {
  if (status) *status = result;
  return result == TE_OK;
}

// Sides must be level and upright by turns, whichever comes first. A closed outline repeats its
// first corner and so needs five points: (0,0) (9,0) (9,5) (0,5) (0,0) passes with a level first
// side.
bool IsAxisRectangle(PointSpan points, bool closed) {
  if (points.size() != kRectangleCorners + closed) return false;
  const auto alternates = [&](bool upright) {
    for (size_t i = 1; i < points.size(); ++i, upright = !upright) {
      if (upright ? points[i].x != points[i - 1].x : points[i].y != points[i - 1].y) return false;
    }
    return true;
  };
  return alternates(true) || alternates(false);
}

CShapeRecord ToPolygon(CShapeRecord shape, const CTransform& transform) {
  shape.ToPolygon();
  shape.ApplyTransform(transform, true);
  shape.ToPolygon();  // A warp bends it again.
  return shape;
}

bool IsVertical(const TextBlockHostRecord& record) {
  return record.block && record.block->flow_codes.IsVertical();
}

// Relative to the frame, and turned like the block's flow. The scan is paid for from the call's
// allowance before it runs, once for a polygon that many frames share; `refused` tells that it
// could not be, and nothing was scanned.
std::optional<BandRegion> RegionOfPolygon(PointSpan points, const TextBlockHostRecord& record,
                                          bool& refused) {
  // An empty result alone does not tell the cause. With `refused` false there were no points or
  // the scan failed, which callers treat as an error; with it true they fall back.
  refused = false;
  if (points.empty()) return std::nullopt;
  std::vector<BandVertex> vertices;
  for (const CPoint point : points) {
    // Taking the frame's corner away lets equal outlines in different places share one cache
    // entry.
    const CPoint inside = point - record.frame_rect.TopLeft();
    vertices.push_back({inside.x, inside.y, BandVertexKind::Ordinary});
  }
  vertices.front().kind = BandVertexKind::First;
  // The outline is closed explicitly: three points become four vertices, First, Ordinary, Ordinary
  // and Last, the last one at the place of the first.
  vertices.push_back({vertices.front().x, vertices.front().y, BandVertexKind::Last});
  const bool vertical = IsVertical(record);
  TextLayoutCache* cache = TextLayoutCache::Current();
  if (cache) {
    if (const auto* kept = cache->FindRegion(vertices, vertical, record.width)) return *kept;
  }
  const uint64_t crossings = BandRegion::CountScanCrossingsInFlow(vertices, vertical, record.width);
  if (!Pay(CallAllowance(), crossings * kStepsPerScanCrossing)) {
    refused = true;
    return std::nullopt;
  }
  std::optional<BandRegion> region(std::in_place);
  if (!region->FromPolygonInFlow(vertices, vertical, record.width)) region.reset();
  // A failed scan is kept as well, as an empty region, so that it is not paid for again. A refused
  // one never gets here, and can be tried anew when there is allowance.
  if (cache) cache->KeepRegion(vertices, vertical, record.width, region);
  return region;
}

}  // namespace

CTextBlockHost::CTextBlockHost(CTextEngineDoc& doc, CShapeList shapes, const CTransform& transform,
                               TeStatus* status) {
  const MeasuringPortGuard guard(doc);
  if (const CRect bounds = shapes.Bounds(); bounds.IsValid()) SetFrameSize(bounds);
  if (Report(TeCreateBlock(doc.context, &record, record.block, record.width, record.height),
             status)) {
    LayoutIntoShapes(doc, shapes, transform, status, true);
  }
}

CTextBlockHost::CTextBlockHost(CTextEngineDoc& doc, CTextFrame& source, bool copy_text,
                               TeStatus* status)
    : record(source.state.block_host->record), region(source.state.block_host->region) {
  const MeasuringPortGuard guard(doc);
  // The copied record still names the source's block, which belongs to another document, so it
  // must go before CopyBlock makes a new one. The source must have a host, but its block may be
  // missing: that gives TE_ERR_NOT_OBJECT.
  record.block = nullptr;
  if (Report(CopyBlock(doc, source.state.block(), copy_text), status)) {
    FlowLinesIntoRects(doc, doc.frame);
  }
}

TeStatus CTextBlockHost::CopyBlock(CTextEngineDoc& doc, const TeTextBlock* source, bool copy_text) {
  if (!source) return TE_ERR_NOT_OBJECT;
  TextEngineContext& context = doc.context;
  // Each step runs only if those before it succeeded. After a later failure the new block stays in
  // the record with what it has been given so far.
  TeStatus status = TeCreateBlock(context, &record, record.block, source->width, source->height);
  if (status == TE_OK) status = TeSetBlockFlowCodes(context, record.block, source->flow_codes);
  if (status == TE_OK) status = TeSetBlockAlignment(context, record.block, source->alignment);
  if (status == TE_OK && source->region) {
    status = TeSetBlockRegion(context, record.block, &*source->region);
  }
  if (status != TE_OK || !copy_text || !source->text) return status;

  const bool chained = source->previous || source->next;
  TeParagraph* text = chained ? TeCopyPieces(context, TeShownPieces(*source))
                              : &TeCopyChain(context, *source->text);
  // No paragraphs to copy is no error; the block then stays empty.
  return text ? TeAttachParagraphs(context, record.block, text) : TE_OK;
}

int32_t CTextBlockHost::GetAlignment() const {
  const int32_t code = record.block ? static_cast<int32_t>(record.block->alignment) : kAlignTop;
  return kAlignCenter <= code && code <= kAlignJustify ? code : kAlignTop;
}

TeFlowCodes CTextBlockHost::GetFlowCodes(CTextEngineDoc& doc) const {
  TeFlowCodes codes = kTeHorizontalFlow;
  TeGetBlockFlowCodes(doc.context, record.block, codes);
  return codes;
}

bool CTextBlockHost::SetFlowCodes(CTextEngineDoc& doc, TeFlowCodes codes) {
  if (!DoubleByteInputSwitch()) return false;
  const MeasuringPortGuard guard(doc);
  // Any codes but kTeVerticalFlow clear the flag.
  SetVerticalFontFlag(doc, codes == kTeVerticalFlow);
  if (TeSetBlockFlowCodes(doc.context, record.block, codes) != TE_OK) return false;
  InvalidateArea(doc);
  return TeForceRecomposeBlock(doc.context, record.block) == TE_OK;
}

void CTextBlockHost::SetVerticalFontFlag(CTextEngineDoc& doc, bool vertical) {
  FrameShowingBlock(doc, record.block)
      .state.RestyleText([&](CTextFormatHolder& copy, const CTextFormatHolder&) {
        copy.char_format.style.Set(FontStyle::Vertical, vertical);
      });
  FlowLinesIntoRects(doc, doc.frame);
  doc.selection = nullptr;
}

bool CTextBlockHost::HasOverflow(CTextEngineDoc& doc) const {
  // The block is dereferenced only after the context has recognised it as its own.
  return TeIsContextBlock(doc.context, record.block) && TeTextOverflows(*record.block);
}

void CTextBlockHost::SetFrameSize(const CRect& rect) {
  record.frame_rect = rect;
  record.width = rect.Width();
  record.height = rect.Height();
}

TeStatus CTextBlockHost::GiveAreaToBlock(CTextEngineDoc& doc) {
  TextEngineContext& context = doc.context;
  {
    // Composition is held back while the old region goes and the size changes, so that the text is
    // not composed for a half-changed area. The scope must end before the last call, which does
    // compose.
    const ScopedValue suspended(context.composition_allowed, false);
    std::optional<BandRegion> old_region;
    TeStatus status = TeTakeBlockRegion(context, record.block, old_region);
    if (status == TE_OK) {
      status = TeSetBlockSize(context, record.block, record.width, record.height);
    }
    if (status != TE_OK) return status;
  }
  return region ? TeSetBlockRegion(context, record.block, &*region)
                : TeRecomposeBlock(context, record.block);
}

TeStatus CTextBlockHost::SetPlainRect(CTextEngineDoc& doc, const CRect& rect) {
  SetFrameSize(rect);
  region.reset();
  return GiveAreaToBlock(doc);
}

bool CTextBlockHost::SetFrameRect(CTextEngineDoc& doc, const CRect& rect, TeStatus* status,
                                  bool flow_now) {
  const MeasuringPortGuard guard(doc);
  // Read before the layout changes and put back after it; a failed layout clears the selection
  // instead.
  const std::optional<SelectionEnds> ends = GetSelectionEnds(doc);
  SetFrameSize(rect);
  TeRect area{0, 0, record.width, record.height};
  // Regions are measured along the flow: a vertical frame 300 wide and 200 high gives an area 200
  // wide and 300 high, and it is the 300 that is held against the limit.
  if (IsVertical(record)) std::swap(area.width, area.height);

  // Stands if SetRect refuses the area; the block is then left untouched.
  TeStatus result = TE_ERR_NO_POSITION;
  if (area.height > kMaxRegionHeight) {
    result = SetPlainRect(doc, rect);
  } else if (region.emplace().SetRect(area)) {
    result = GiveAreaToBlock(doc);
  }
  if (result == TE_OK && flow_now) FlowLinesIntoRects(doc, doc.frame);
  SetSelectionEnds(doc, result == TE_OK ? ends : std::nullopt);
  return Report(result, status);
}

bool CTextBlockHost::LayoutIntoShapes(CTextEngineDoc& doc, const CShapeList& shapes,
                                      const CTransform& transform, TeStatus* status, bool flow_now,
                                      std::optional<TeFlowCodes> codes) {
  // Leaves `status` alone, so after the constructor it still holds the result of creating the
  // block.
  if (shapes.empty()) return false;
  const MeasuringPortGuard guard(doc);
  // This only decides whether an upright rectangle may skip the scan. The direction of the region
  // itself comes from the block's own codes.
  const bool vertical = DoubleByteInputSwitch() && codes == kTeVerticalFlow;
  bool laid = false;
  if (!transform.Warps()) {
    laid = LayoutIntoShape(doc, ToPolygon(shapes[0], transform), status, flow_now, vertical);
  } else {
    CShapeRecord polygon = shapes[0];
    polygon.ToPolygon();
    // A shape whose warps cannot be paid for holds the text in bounds that they reach.
    CRect bounds;
    const std::optional<CShapeRecord> warped = WarpOutline(polygon, transform, bounds);
    laid = warped ? LayoutIntoShape(doc, *warped, status, flow_now, vertical)
                  : SetFrameRect(doc, bounds, status, flow_now);
  }
  // False may also mean that the first shape was laid but a later one failed, and `status` does
  // not show that.
  return laid && (shapes.size() == 1 || IntersectShapes(doc, {shapes.begin() + 1, shapes.end()}));
}

bool CTextBlockHost::LayoutIntoShape(CTextEngineDoc& doc, const CShapeRecord& polygon,
                                     TeStatus* status, bool flow_now, bool vertical) {
  if (polygon.points.empty()) return Report(TE_ERR_NO_POSITION, status);
  const CRect bounds = BoundsOfPoints(polygon.points);
  // An open outline encloses nothing to scan, so its bounds serve. An upright rectangle equals its
  // bounds and needs no scan to be paid for.
  if (!polygon.closed || (!vertical && IsAxisRectangle(polygon.points, polygon.closed))) {
    return SetFrameRect(doc, bounds, status, flow_now);
  }
  const ScopedHiddenSelection hidden(doc);
  // Must come before the scan, which reads the frame's corner and width from the record.
  SetFrameSize(bounds);
  bool refused = false;
  region = RegionOfPolygon(polygon.points, record, refused);
  // A shape whose scan cannot be paid for holds the text in its bounds.
  if (refused) return SetFrameRect(doc, bounds, status, flow_now);
  if (!Report(region ? GiveAreaToBlock(doc) : TE_ERR_NO_POSITION, status)) return false;
  if (flow_now) FlowLinesIntoRects(doc, doc.frame);
  return true;
}

bool CTextBlockHost::IntersectShapes(CTextEngineDoc& doc, std::span<const CShapeRecord> shapes) {
  const ScopedHiddenSelection hidden(doc);
  const CSymbol* owner = FrameShowingBlock(doc, record.block).owner;
  // The owner's matrix is undone, so that the shapes are cut in the frame's own coordinates;
  // without an owner they are taken as they are.
  const CTransform into_frame(owner ? owner->GetTransform().matrix.Inverse() : CAffineMatrix());
  // A shape whose scan cannot be paid for leaves the area as it was.
  const bool intersected =
      region && std::ranges::all_of(shapes, [&](const CShapeRecord& shape) {
        bool refused = false;
        const auto other = RegionOfPolygon(ToPolygon(shape, into_frame).points, record, refused);
        return refused || (other && region->Intersect(*other));
      });
  // Done even when a shape failed, since earlier ones may have narrowed `region` already and the
  // block must match it.
  if (GiveAreaToBlock(doc) != TE_OK) return false;
  FlowLinesIntoRects(doc, doc.frame);
  return intersected;
}

bool CTextBlockHost::ApplyAttrExtension(CTextFormatHolder& holder,
                                        const TextAttrRecord& attr) const {
  // Equal heights fit: in a frame 500 high, an extension of 500 is kept and one of 501 is dropped.
  const bool fits = !attr.extension || attr.extension->height <= record.frame_rect.Height();
  holder.text_attr.SetExtension(fits ? attr.GetExtension() : nullptr);
  return fits;
}

}  // namespace tvn
