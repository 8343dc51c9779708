/*
 * Plays a metafile's records on a memory device context and turns those that draw into legacy
 * records. For each sound record, RecordBuilder first reads the state that earlier records left,
 * and only then does the playback state apply the record itself; the order matters, as a line
 * starts at the old position. BuildGeometry picks the shape by the record's function and maps its
 * points to device units, and FinishMetafileRecord adds fill, pen and colours from the current
 * tools and context.
 */
#include "import/metafile/metafile_interpreter.h"

#include "base/text.h"
#include "geometry/rects.h"
#include "import/metafile/metafile_blit.h"
#include "import/metafile/playback_state.h"
#include "raster/dib_layout.h"

namespace tvn {
namespace {

using Built = std::optional<LegacyRecord>;

// Keeps the red, green and blue of a COLORREF, whose high byte can mark a palette colour:
// 0x020000ff becomes 0x0000ff.
constexpr uint32_t kColorBits = 0xffffff;
constexpr uint8_t kRectangleJoinCap = MakeLegacyJoinCap(JoinKind::Round, CapKind::Square);

LegacyRecord MakeRecord(LegacyType type, CPoint origin, const CRect& bounds,
                        decltype(LegacyRecord::part) part) {
  return {.type = type, .origin = origin, .bounds = bounds, .part = std::move(part)};
}

// The end is stored relative to the origin, while the bounds are absolute. A line from (10, 40) to
// (30, 20) has the origin (10, 40), the offset (20, -20) and the bounds 10, 20, 30, 40.
LegacyRecord MakeLineRecord(CPoint from, CPoint to) {
  return MakeRecord(LegacyType::Line, from, NormalizedRect({from.x, from.y, to.x, to.y}),
                    LegacyLine{.start = to - from});
}

LegacyRecord MakeRectRecord(LegacyType type, const CRect& box, int32_t corner_radius = 0) {
  // Relative to the box's corner, and at least one unit each way, so that the coinciding corners
  // of a pixel still give a shape with an extent.
  const CRect rect{0, 0, std::max(box.Width(), 1), std::max(box.Height(), 1)};
  return MakeRecord(type, box.TopLeft(), box, LegacyRectangle{rect, corner_radius});
}

// Styles other than solid and hatched give no fill. The mask keeps a hatch number within the index
// bits of the code.
uint8_t BrushFillCode(const MetafilePlaybackState::Brush& brush) {
  if (brush.style == BS_HATCHED) return kLegacyHatchFill | (brush.hatch & kLegacyFillIndexMask);
  return brush.style == BS_SOLID ? kLegacySolidFill : kLegacyNoFill;
}

uint32_t CountTextChars(std::string_view text) {
  uint32_t count = 0;
  // A lead byte and its trail byte count as one character, so four bytes with one such pair in
  // them give 3. A lead byte at the very end counts as one and ends the loop.
  for (size_t at = 0; at < text.size(); at += IsDBCSLeadByte(text[at]) ? 2 : 1) ++count;
  return count;
}

LegacyFontStyles StylesOf(const LOGFONTA& font) {
  LegacyFontStyles styles;
  // Weights from just above 400 count as bold, so a medium 500 does, while 400 and an unspecified
  // 0 do not.
  styles.Set(LegacyFontStyle::Bold, font.lfWeight > FW_NORMAL);
  styles.Set(LegacyFontStyle::Italic, font.lfItalic);
  styles.Set(LegacyFontStyle::StrikeOut, font.lfStrikeOut);
  styles.Set(LegacyFontStyle::Underline, font.lfUnderline);
  return styles;
}

uint8_t AlignmentOf(UINT text_align) {
  using enum LegacyAlign;
  const UINT across = text_align & TA_CENTER;  // Whose bits include TA_RIGHT's.
  // TA_BASELINE includes the bit of TA_BOTTOM, so baseline text is aligned Far as well;
  // BuildTextRecord moves its origin to match.
  return MakeLegacyAlignment(across == TA_CENTER  ? Center
                             : across == TA_RIGHT ? Far
                                                  : Near,
                             text_align & TA_BOTTOM ? Far : Near);
}

// Turns drawing records into legacy records, in device units of the playback context.
class RecordBuilder {
 public:
  RecordBuilder(const MetafilePlaybackState& state, const LegacyFontTable& fonts)
      : state_(state), fonts_(fonts), reference_(CreateICA("display", nullptr, nullptr, nullptr)) {}

  // Nothing for a record that draws nothing.
  Built Build(const MetafileRecord& source) const {
    Built record = BuildGeometry(source);
    if (record) FinishMetafileRecord(*record, source);
    return record;
  }

 private:
  Built BuildGeometry(const MetafileRecord& source) const;
  CRect DeviceBox(CPoint corner, CPoint opposite) const;
  // Of the four parameters that hold a rectangle.
  CRect DeviceBox(const MetafileRecord& source, size_t index) const {
    return DeviceBox(source.ReversedPoint(index), source.ReversedPoint(index + 2));
  }
  Built BuildPolyRecord(const MetafileRecord& source, size_t index, size_t count,
                        bool closed) const;
  Built BuildPolyPolygonRecord(const MetafileRecord& source) const;
  LegacyRecord BuildArcRecord(LegacyType type, const MetafileRecord& source) const;
  Built BuildTextRecord(std::string_view text, CPoint position) const;
  TEXTMETRICA MeasureFont() const;
  Built BuildBlitRecord(const MetafileBlit& blit) const;
  void FinishMetafileRecord(LegacyRecord& record, const MetafileRecord& source) const;

  const MetafilePlaybackState& state_;
  const LegacyFontTable& fonts_;
  UniqueDc reference_;  // Measures fonts.
};

Built RecordBuilder::BuildGeometry(const MetafileRecord& source) const {
  switch (source.function) {
    case META_LINETO:
      // The current position is still the one before this record, because the record is applied
      // only after it has been built.
      return MakeLineRecord(state_.ToDevice(state_.CurrentPosition()),
                            state_.ToDevice(source.ReversedPoint(0)));
    case META_POLYGON:
    case META_POLYLINE:
      // The count is in word 0 and the points follow from word 1, x before y, unlike the reversed
      // points of most other records.
      return BuildPolyRecord(source, 1, source.Word(0), source.function == META_POLYGON);
    case META_POLYPOLYGON:
      return BuildPolyPolygonRecord(source);
    case META_ELLIPSE:
      return MakeRectRecord(LegacyType::Ellipse, DeviceBox(source, 0));
    case META_RECTANGLE: {
      // GDI leaves out the right and bottom edges of a rectangle, so a device box of 10, 10, 20,
      // 30 becomes 10, 10, 19, 29.
      const CRect box = DeviceBox(source, 0);
      return MakeRectRecord(LegacyType::Rectangle, {box.left, box.top, SaturatingSub(box.right, 1),
                                                    SaturatingSub(box.bottom, 1)});
    }
    case META_ROUNDRECT:  // The size of the corners' ellipse, then the rectangle.
      // Word 1 is the width of the corner ellipse and word 0 its height. The radius is half the
      // width in device units, so 20 gives 10; the height has no part in it.
      return MakeRectRecord(LegacyType::RoundedRectangle, DeviceBox(source, 2),
                            state_.LogicalToDeviceSize({source.Int(1), source.Int(0)}).cx / 2);
    case META_SETPIXEL:  // The colour, then the point.
      return MakeRectRecord(LegacyType::Rectangle,
                            DeviceBox(source.ReversedPoint(2), source.ReversedPoint(2)));
    case META_PATBLT:  // The raster operation, the size and the corner.
      // The size is added to the corner in logical units, before the mapping, so a negative size
      // just puts the opposite corner on the other side.
      return MakeRectRecord(
          LegacyType::Rectangle,
          DeviceBox(source.ReversedPoint(4), source.ReversedPoint(4) + source.ReversedPoint(2)));
    case META_ARC:
      return BuildArcRecord(LegacyType::Arc, source);
    case META_PIE:
      return BuildArcRecord(LegacyType::Pie, source);
    case META_CHORD:
      return BuildArcRecord(LegacyType::Chord, source);
    case META_TEXTOUT:
      return BuildTextRecord(source.Text(1, source.Word(0)),
                             source.ReversedPoint(TextOutPointIndex(source)));
    case META_EXTTEXTOUT:
      return BuildTextRecord(source.Text(ExtTextIndex(source), source.Word(2)),
                             source.ReversedPoint(0));
  }
  // Records that are not named above come here too; those that only change the state are no blits
  // and give nothing.
  const auto blit = ParseBlit(source);
  return blit ? BuildBlitRecord(*blit) : std::nullopt;
}

// Both corners are mapped before the bounds are taken, so neither their order nor a mapping that
// flips an axis matters.
CRect RecordBuilder::DeviceBox(CPoint corner, CPoint opposite) const {
  const CPoint corners[] = {state_.ToDevice(corner), state_.ToDevice(opposite)};
  return BoundsOfPoints(corners);
}

Built RecordBuilder::BuildPolyRecord(const MetafileRecord& source, size_t index, size_t count,
                                     bool closed) const {
  if (count < 2) return std::nullopt;
  std::vector<CPoint> points;
  for (; points.size() < count; index += 2)
    points.push_back(state_.ToDevice({source.Int(index), source.Int(index + 1)}));
  // Two points make a line even when the shape is closed, so a polygon of two points gets no
  // polygon record.
  if (count == 2) return MakeLineRecord(points[0], points[1]);
  // Taken before the points are moved into the record. They are absolute, which is why the origin
  // stays at zero.
  const CRect bounds = BoundsOfPoints(points);
  return MakeRecord(closed ? LegacyType::Polygon : LegacyType::Polyline, {}, bounds,
                    LegacyPoints{std::move(points)});
}

Built RecordBuilder::BuildPolyPolygonRecord(const MetafileRecord& source) const {
  LegacyGroup group;
  CRect bounds = kEmptyRect;
  const size_t polygons = source.Word(0);
  // The counts fill words 1 to n and the points follow them. With counts of 3 and 4, the first
  // polygon starts at word 3 and the second at 3 + 2 * 3 = 9. The step also runs after a skipped
  // polygon, so the next one is still read from its own place.
  for (size_t i = 1, index = 1 + polygons; i <= polygons; index += 2 * source.Word(i++)) {
    Built polygon = BuildPolyRecord(source, index, source.Word(i), /*closed=*/true);
    if (!polygon) continue;
    UnionRects(bounds, bounds, polygon->bounds);
    group.children.push_back(std::move(*polygon));
  }
  if (group.children.empty()) return std::nullopt;
  // Only this group goes through FinishMetafileRecord; its children carry geometry alone.
  return MakeRecord(LegacyType::ClosedCompound, {}, bounds, std::move(group));
}

// The end, the start, and then the ellipse's rectangle.
LegacyRecord RecordBuilder::BuildArcRecord(LegacyType type, const MetafileRecord& source) const {
  const CRect box = DeviceBox(source, 4);
  return MakeRecord(type, {}, box,
                    LegacyArc{state_.ToDevice(source.ReversedPoint(2)),
                              state_.ToDevice(source.ReversedPoint(0)), box});
}

// The reference context has the default mapping of one unit to a pixel, so the metrics come in the
// units of lfHeight, and the caller still has to convert them to device units.
TEXTMETRICA RecordBuilder::MeasureFont() const {
  const UniqueFont font(CreateFontIndirectA(&state_.tools().font));
  const ScopedSelect select(reference_.get(), font.get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(reference_.get(), &metrics);
  return metrics;
}

Built RecordBuilder::BuildTextRecord(std::string_view text, CPoint position) const {
  text = UpToZero(text);
  if (text.empty()) return std::nullopt;
  const LOGFONTA& font = state_.tools().font;
  const UINT align = GetTextAlign(state_.dc());
  // The whole mask is compared, because TA_BOTTOM shares a bit with it and would pass a plain
  // test.
  const bool on_baseline = (align & TA_BASELINE) == TA_BASELINE;
  // The font is measured only if the descent or the cell height is needed; otherwise the zeros go
  // unused.
  const TEXTMETRICA metrics = font.lfHeight >= 0 || on_baseline ? MeasureFont() : TEXTMETRICA{};
  const auto device_height = [&](int32_t height) {
    return state_.LogicalToDeviceSize({0, height}).cy;
  };

  // With TA_UPDATECP, GDI ignores the point in the record and writes at the current position.
  CPoint origin = state_.ToDevice(align & TA_UPDATECP ? state_.CurrentPosition() : position);
  // The record is aligned by its bottom, which lies the descent below the baseline.
  if (on_baseline) origin = origin + CPoint{0, device_height(metrics.tmDescent)};
  // A negative lfHeight is a character height already and keeps its sign. Zero or a positive one
  // stands for a cell height, from which the internal leading is taken: a cell of 24 with a
  // leading of 4 gives 20.
  const int32_t height =
      font.lfHeight < 0 ? font.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
  LegacyRecord record =
      MakeRecord(LegacyType::Text, origin, {origin.x, origin.y, origin.x, origin.y},
                 LegacyText{.text = std::string(text),
                            .font_index = fonts_.FindFontByFace(FaceOf(font)),
                            .text_length = CountTextChars(text),
                            .font_height = device_height(height),
                            .alignment = AlignmentOf(align)});
  // The styles are carried over bit for bit, so the values of LegacyFontStyle have to agree with
  // those of LegacyFlag.
  record.flags = Flags<LegacyFlag>::FromBits(StylesOf(font).bits());
  // Both are in tenths of a degree; a full turn of 3600 fits the 16 bits.
  record.rotation = static_cast<int16_t>(font.lfEscapement);
  return record;
}

// A DIB is shown whole, whatever the record's source rectangle and raster operation.
Built RecordBuilder::BuildBlitRecord(const MetafileBlit& blit) const {
  const CRect box =
      DeviceBox(blit.destination,
                blit.destination + CPoint{blit.destination_size.cx, blit.destination_size.cy});
  const auto pixels = [](int32_t width, int32_t height) {
    // The last column and row are included, so 16 by 16 pixels give 0, 0, 15, 15. The height of a
    // top-down DIB is negative, hence the absolute value.
    return CRect{0, 0, width - 1, std::abs(height) - 1};
  };
  if (blit.bitmap) {
    const auto image = RenderBitmapBlit(blit);
    if (!image) return std::nullopt;
    return MakeRecord(LegacyType::Bitmap, box.TopLeft(), box,
                      LegacyBitmap{pixels(image->GetWidth(), image->GetHeight()), image});
  }
  const auto dib = ParsePackedDib(blit.dib);
  if (!dib) return std::nullopt;
  return MakeRecord(LegacyType::Dib, box.TopLeft(), box,
                    LegacyDib{pixels(dib->info.header.biWidth, dib->info.header.biHeight),
                              {blit.dib.begin(), blit.dib.end()}});
}

void RecordBuilder::FinishMetafileRecord(LegacyRecord& record, const MetafileRecord& source) const {
  const MetafilePlaybackState::Tools& tools = state_.tools();
  const HDC dc = state_.dc();
  const bool is_pixel = source.function == META_SETPIXEL;
  if (LegacyTypeIsClosed(record.type)) {
    // Under a pattern brush, the kind of the last plain brush is painted in black.
    record.fill = is_pixel ? kLegacySolidFill : BrushFillCode(tools.brush);
    // A pixel brings its own colour in its first two words and leaves the brush out of it.
    record.fill_color = (is_pixel        ? source.Long(0)
                         : tools.pattern ? 0
                                         : tools.brush.color) &
                        kColorBits;
    record.flags.Set(LegacyFlag::Winding, GetPolyFillMode(dc) == WINDING);
  }
  if (LegacyTypeHasOutline(record.type)) {
    // GDI draws no outline around a pixel or a PatBlt, so the current pen must not show up there.
    const bool has_pen = !is_pixel && source.function != META_PATBLT;
    record.flags |=
        Flags<LegacyFlag>::FromBits(has_pen ? tools.pen.style & kLegacyPenStyleMask : kLegacyNoPen);
    record.pen_width = has_pen ? tools.pen.width : 0;
    if (record.pen_width != 0 && record.type == LegacyType::Rectangle)
      record.join_cap = kRectangleJoinCap;
  }
  record.flags.Set(LegacyFlag::Opaque, GetBkMode(dc) != TRANSPARENT);
  record.back_color = GetBkColor(dc) & kColorBits;
  // Text is drawn in the context's text colour, which takes the place of the pen's.
  record.pen_color =
      (record.type == LegacyType::Text ? GetTextColor(dc) : tools.pen.color) & kColorBits;
}

}  // namespace

LegacyRing ConvertMetafileToRecords(const MetafileContents& contents, CSize extent,
                                    LegacyFontTable& fonts) {
  LegacyRing ring;
  const UniqueDc playback(CreateCompatibleDC(nullptr));
  const HDC dc = playback.get();
  // The extents take effect only in a mapping mode that lets them be set, so the mode comes first.
  // Equal window and viewport extents start the playback at one logical unit to a device unit. If
  // a step fails, the ring is returned empty.
  if (!dc || !SetMapMode(dc, MM_ANISOTROPIC) ||
      !SetWindowExtEx(dc, extent.cx, extent.cy, nullptr) ||
      !SetViewportExtEx(dc, extent.cx, extent.cy, nullptr)) {
    return ring;
  }
  MetafilePlaybackState state(dc, contents, fonts);
  // The builder keeps a reference to the state, so it sees each change that Apply makes.
  const RecordBuilder builder(state, fonts);
  for (const MetafileRecord& record : contents.records) {
    if (record.IsSound()) {
      if (Built built = builder.Build(record)) ring.push_back(std::move(*built));
      state.Apply(record);
    } else if (record.CreatesObject()) {
      // Later records name objects by their slot in the table. If the second of three creating
      // records is damaged, its slot is still taken, and the third object keeps index 2.
      state.ReserveSlot();
    }
  }
  return ring;
}

}  // namespace tvn
