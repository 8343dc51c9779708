/*
 * Turns a LegacyRecord into symbols. MakeLegacySymbols is the shared core: it charges the parser's
 * allowance, tries for a geometry, falls back to groups, bitmaps and texts when there is none, and
 * then sets each symbol's transform. One ConvertLegacyRecord appends the result to a list, and
 * groups and tiles come back through it recursively. The other puts a top-level record on the
 * pages, so it needs a parser with an import target.
 */
#include "import/legacy/converter.h"

#include "import/legacy/dimension_label.h"
#include "import/legacy/paint.h"
#include "import/legacy/record_transform.h"
#include "import/legacy/shapes.h"
#include "import/legacy/text_conversion.h"
#include "model/paint/tile_fill.h"
#include "model/symbols/bitmap_symbol.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "raster/frame_dib.h"
#include "text/text_symbol.h"

namespace tvn {
namespace {

constexpr int32_t kPercent = 100;

// A single tile keeps its place in the shape.
void CenterTile(const CLegacyFileParser& parser, const LegacyRecord& record, const CRect& tile,
                CTileFill& fill) {
  // The stretch is in file units like the bounds, so it is added before scaling and the sum is
  // truncated only once.
  CRect shape = record.bounds;
  shape.right = SaturatingAdd(shape.right, record.stretch.cx);
  shape.bottom = SaturatingAdd(shape.bottom, record.stretch.cy);
  shape = parser.ScaleLegacyRect(shape);
  // From the tile's centre to the shape's, as a percentage of the shape's size: 50 units in a
  // width of 200 give an offset of 25.
  const CPoint distance = shape.Center() - tile.Center();
  fill.arrangement().layout = TileLayout::Single;
  fill.SetTileOffset(MulDivTrunc(distance.x, kPercent, shape.Width()),
                     MulDivTrunc(distance.y, kPercent, shape.Height()));
}

// A grid of tiles keeps its phase.
void AnchorTiles(const LegacyRecord& record, const LegacyRecord& tile, CTileFill& fill) {
  // Only the part of a tile that is left over matters, with its sign turned: a distance of 250
  // over a length of 200 leaves 50, which gives -25. A length of 0 has no remainder and gives 0.
  // The 64-bit operand keeps the remainder of INT32_MIN by -1 defined.
  const auto phase = [](int32_t distance, int32_t length) {
    return length == 0 ? 0 : -MulDivTrunc(Saturate(int64_t{distance} % length), kPercent, length);
  };
  // Unscaled on purpose: both the distance and the length in `phase` are in file units, and the
  // scale cancels out.
  const CPoint distance = tile.bounds.TopLeft() - record.origin - tile.origin;
  fill.arrangement().layout = TileLayout::Rows;
  fill.SetTileOffset(phase(distance.x, record.bounds.Width()),
                     phase(distance.y, record.bounds.Height()));
}

// The tile's record is converted first, into a group of its own, because CenterTile measures that
// group. The group stays empty when the symbol allowance has run out.
CTileFill SetUpTileFill(CLegacyFileParser& parser, const LegacyRecord& record, LegacyRecord& tile) {
  const auto group = MakeRef<CGroupSymbol>();
  ConvertLegacyRecord(parser, group->EditChildren(), tile);
  CTileFill fill;
  fill.SetTileSymbol(group.GetPtr());
  fill.SetFillMode(LegacyFillMode(record));
  fill.SetRecolorMode({});
  // With a solid fill the record's fill colour shows behind the tiles, so MakeShapeSymbols needs
  // no second shape for it.
  fill.SetOpaqueBackground((record.fill & kLegacyFillClassMask) == kLegacySolidFill);
  if (fill.opaque_background()) fill.SetBackColor(LegacyColor(record.fill_color));
  if (record.type == LegacyType::CenteredTiles) {
    CenterTile(parser, record, group->GetBounds(kFillMask), fill);
  } else {
    AnchorTiles(record, tile, fill);
  }
  return fill;
}

// Gives one symbol, or two when tiles lie over a fill that they cannot carry as their background.
// Line ends and pen come first, since an open shape returns before any fill is looked at.
CSymbolList MakeShapeSymbols(CLegacyFileParser& parser, LegacyRecord& record,
                             CRefPtr<CShapeGeometry> geometry) {
  const CRefPtr<CSymbol> shape = MakeRef<CShapeSymbol>(std::move(geometry));
  CSymbolList symbols{shape};
  ApplyLegacyLineEnds(record, *shape);
  ApplyLegacyPen(parser, record, *shape);
  if (!LegacyTypeIsClosed(record.type)) return symbols;

  // Tiles can have a plain colour behind them; over any other fill they need a second shape.
  LegacyGroup* compound = record.Get<LegacyGroup>();
  LegacyRecord* tile = compound ? compound->tile.get() : nullptr;
  if (!tile || record.fill >= kLegacyPatternFill) {
    // The copy is taken after the pen is set but before the fill, which goes to the first shape
    // alone.
    if (tile) symbols.AddTail(shape->Copy());
    ApplyLegacyFill(parser, record, *shape);
  }
  if (tile) {
    const CTileFill tiles = SetUpTileFill(parser, record, *tile);
    // The last symbol is the right one in both cases: the only shape, or the copy that lies over
    // the filled one.
    symbols.back()->SetFill(&tiles);
  }
  return symbols;
}

template <class Image>
CRefPtr<CSymbol> MakeBitmapSymbol(const CLegacyFileParser& parser, const LegacyRecord& record,
                                  Image image, const CRect& source) {
  // Starts at the origin, because the position comes with the transform that MakeLegacySymbols
  // sets later.
  const CRect destination{0, 0, SaturatingAdd(record.bounds.Width(), record.stretch.cx),
                          SaturatingAdd(record.bounds.Height(), record.stretch.cy)};
  return MakeRef<CBitmapSymbol>(MakeRef<CImageRef>(std::move(image)), source,
                                parser.ScaleLegacyRect(destination));
}

CRefPtr<CSymbol> MakeDibSymbol(const CLegacyFileParser& parser, const LegacyRecord& record,
                               const LegacyDib& dib) {
  CFrameImage image;
  // Null when the DIB gives no frame; the image is moved on only after that test.
  image.Attach(DIBToFrame(dib.packed));
  return image.frame() ? MakeBitmapSymbol(parser, record, std::move(image), dib.source) : nullptr;
}

CRefPtr<CSymbol> MakeTextSymbol(CRefPtr<CTextFrame> frame) {
  return frame ? MakeRef<CTextSymbol>(std::move(frame)) : nullptr;
}

// Of a record that is no shape.
CRefPtr<CSymbol> MakeLegacySymbol(CLegacyFileParser& parser, LegacyRecord& record) {
  // The order of the tests counts. A group without children or a bitmap without an image does not
  // end the search, and whatever matches nothing is converted as a text block.
  if (auto* group = record.Get<LegacyGroup>(); group && !group->children.empty()) {
    return MakeRef<CGroupSymbol>(ConvertLegacyRing(parser, group->children));
  }
  if (const auto* bitmap = record.Get<LegacyBitmap>(); bitmap && bitmap->image) {
    return MakeBitmapSymbol(parser, record, *bitmap->image, bitmap->source);
  }
  if (const auto* dib = record.Get<LegacyDib>()) return MakeDibSymbol(parser, record, *dib);
  if (record.type == LegacyType::Text) return MakeTextSymbol(ConvertLegacyText(parser, record));
  return MakeTextSymbol(ConvertLegacyTextBlock(parser, record));
}

// Each with its transform, followed by `offset`.
CSymbolList MakeLegacySymbols(CLegacyFileParser& parser, LegacyRecord& record, DoublePoint offset) {
  CSymbolList symbols;
  // Charged before anything is built, and once for a record even if it becomes two shapes. A
  // refusal gives an empty list, and the parser's ok() is false from then on.
  if (!parser.AllowSymbols(1)) return symbols;
  if (CRefPtr<CShapeGeometry> geometry = BuildLegacyGeometry(parser, record)) {
    symbols = MakeShapeSymbols(parser, record, std::move(geometry));
  } else {
    symbols.AddTail(MakeLegacySymbol(parser, record));
  }
  for (const CRefPtr<CSymbol>& symbol : symbols) {
    // A bitmap refuses a transform that rotates, and would lose its position with it.
    const int32_t rotation = symbol->GetKind() == SymbolKind::Bitmap ? 0 : record.rotation;
    CTransform transform = BuildLegacyTransform(parser, record, *symbol, rotation);
    // The offset comes after the record's own transform, so it is not rotated with the symbol.
    // Nested records pass zero, top-level ones the target's margin.
    MatrixTranslate(transform.matrix, offset);
    symbol->SetTransform(transform);
  }
  return symbols;
}

// A numeric name wins over a text; with neither, the property is left unset.
void GiveName(const LegacyRecord& record, CSymbol& symbol) {
  if (record.flags.Has(LegacyFlag::NumericName)) {
    symbol.properties().SetNumber(kNameProperty, record.name_number);
  } else if (!record.name.empty()) {
    symbol.properties().SetString(kNameProperty, record.name);
  }
}

}  // namespace

void ConvertLegacyRecord(CLegacyFileParser& parser, CSymbolList& symbols, LegacyRecord& record) {
  CSymbolList made = MakeLegacySymbols(parser, record, {});
  for (const CRefPtr<CSymbol>& symbol : made) GiveName(record, *symbol);
  // Moves the nodes over without copying a symbol, and keeps the order: a filled shape stays
  // before its tiles.
  symbols.splice(symbols.end(), made);
}

CSymbolList ConvertLegacyRing(CLegacyFileParser& parser, LegacyRing& ring) {
  CSymbolList symbols;
  for (LegacyRecord& record : ring) ConvertLegacyRecord(parser, symbols, record);
  return symbols;
}

void ConvertLegacyRecord(CLegacyFileParser& parser, LegacyRecord& record) {
  // Dereferenced untested: SetImportTarget must have been called.
  LegacyImportTarget& target = *parser.target();
  const LegacyLine* line = record.Get<LegacyLine>();
  for (const CRefPtr<CSymbol>& symbol : MakeLegacySymbols(parser, record, target.MarginOffset())) {
    // A symbol that the target refuses gets neither a label nor a name. The bounds are passed in
    // file units.
    if (!target.PlaceLegacySymbol(symbol, record.bounds)) continue;
    if (line && line->dimension != 0) BuildDimensionLabel(parser, record, symbol);
    // Only now, so that the name stays unique when further pages have copies.
    GiveName(record, *symbol);
  }
}

}  // namespace tvn
