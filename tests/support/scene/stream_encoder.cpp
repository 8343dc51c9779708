// Components, pages, symbols and geometry in the compound form.
#include "support/scene/stream_encoder.h"

namespace tvn::test::scene {
namespace {

constexpr int kDocumentMark = 0x23;
constexpr int kPageListComponent = 10;
constexpr int kPictureComponent = 1;

enum SymbolType {
  kShape = 1,
  kBitmap = 3,
  kEmbedded = 4,
  kGroup = 5,
  kClipGroup = 101,
  kClipShape = 102,
  kKeptSymbol = 107
};
enum GeometryType { kRect = 1, kEllipse, kRegular, kLine, kPoly, kCompound, kForeign = 101 };
// Number by name, text by id and number by id follow.
enum PropertyItem { kFlagsItem = 1, kTextByName };
enum ValueItem { kStartItem = 0, kEndItem = 1, kTagItem = 4, kDataItem = 5, kSymbolItem = 7 };

}  // namespace

// Put(properties) writes its own length, so the property set ends up in two nested records after
// the mark.
Bytes StreamEncoder::DocumentProperties(const Properties& properties) {
  out_.U8(kDocumentMark);
  PutRecord([&] { Put(properties); });
  return std::move(out_);
}

Bytes StreamEncoder::PageList(const Properties& properties, const std::vector<Page>& pages,
                              int current) {
  out_.U8(kPageListComponent);
  PutRecord([&] {
    Put(properties);
    // The cast narrows current to 16 bits, so -1, for example, goes out as 65535. Both numbers
    // come before the page records, which have no other count.
    out_.Length(pages.size()).Length(static_cast<uint16_t>(current));
    for (const Page& page : pages) Put(page);
  });
  return std::move(out_);
}

// Builds its result in a separate Bytes and leaves out_ alone, unlike the other public methods.
// The data is copied in as it stands, behind its length.
Bytes StreamEncoder::Component(const RawComponent& component) {
  return Bytes().U8(component.id).Record(component.data);
}

// No component byte comes first; the result is just the symbol's own record, as it would appear
// inside a symbol list.
Bytes StreamEncoder::OneSymbol(const Symbol& symbol) {
  Put(symbol);
  return std::move(out_);
}

// The set has no count. Its end is marked by kLastItem on the type byte of the final item, so the
// number of items must be known before the first is written. A visible set without items is an
// empty record.
void StreamEncoder::Put(const Properties& properties) {
  constexpr int kHiddenFlag = 2;
  const auto put_part = [&](const std::variant<int, std::string>& part) {
    if (const int* number = std::get_if<int>(&part)) {
      out_.U16(*number);
    } else {
      PutText(std::get<std::string>(part));
    }
  };
  PutRecord([&] {
    size_t left = properties.items.size();
    // Only a hidden set gets a flags item. It comes first and is also the last when there are no
    // other items, in which case its type byte is 0x81.
    if (!properties.visible) out_.U8(kFlagsItem | (left == 0 ? kLastItem : 0)).U8(kHiddenFlag);
    for (const auto& [key, value] : properties.items) {
      const bool by_id = std::holds_alternative<int>(key);
      const bool number = std::holds_alternative<int>(value);
      // The type is computed from the two variants: 2 is text by name, 3 number by name, 4 text by
      // id and 5 number by id. A final item with an id and a text is thus 4 with 0x80 added, or
      // 0x84. The order of PropertyItem must keep this arithmetic valid.
      out_.U8((kTextByName + 2 * by_id + number) | (--left == 0 ? kLastItem : 0));
      put_part(key);
      put_part(value);
    }
  });
}

void StreamEncoder::Put(const Page& page) {
  PutRecord([&] {
    PutStyleHolder(page.properties, page.style, page.attribute_word);
    PutRecord([&] {
      // The shift binds tighter than the bitwise or, so a wide page gives 3 and a tall or square
      // one gives 1.
      out_.U8(1 | (page.paper.cx > page.paper.cy) << 1);  // Changed; landscape.
      PutPaper(page);
    });
    PutRecord([&] {
      out_.U8(0).I16(page.current_layer).I16(-1).Repeat(24).U8(true);
      PutMatrix({});
    });
    out_.Length(page.layers.size());
    for (const Layer& layer : page.layers) {
      PutRecord([&] {
        PutStyleHolder(layer.properties, layer.style, layer.attribute_word);
        PutSymbolList(layer.symbols);
      });
    }
  });
}

void StreamEncoder::PutStyleHolder(const Properties& properties, const Style& style,
                                   uint32_t attribute_word) {
  PutRecord([&] {
    Put(properties);
    out_.U32(attribute_word);
    Put(style);
  });
}

// The number of warps is always written, even when it is 0. Each warp has its own record.
void StreamEncoder::PutTransform(const Matrix& matrix, const std::vector<Warp>& warps) {
  PutMatrix(matrix);
  out_.Length(warps.size());
  for (const Warp& warp : warps) {
    PutRecord([&] {
      // The grid gets no count here; only across and down, written ahead of it, describe its
      // extent.
      out_.U8(warp.curved).U32(0).Length(warp.across).Length(warp.down);
      out_.I32(warp.box.Width()).I32(warp.box.Height()).Point(warp.box.TopLeft());
      PutPoints(warp.grid);
    });
  }
}

void StreamEncoder::PutSymbolList(const Symbols& symbols) {
  PutRecord([&] {
    // An empty list is a record of length 0 without a count inside. The count appears only when at
    // least one symbol follows.
    if (!symbols.empty()) out_.Length(symbols.size());
    for (const Symbol& symbol : symbols) Put(symbol);
  });
}

// The body is written only if PutId returns true; otherwise the record ends after what PutId
// wrote. The visit picks the PutBody overload for the kind of body, and groups, links and compound
// geometry lead back here for their members.
void StreamEncoder::Put(const Symbol& symbol) {
  PutRecord([&] {
    if (PutId(Object::Symbol, symbol.share))
      std::visit([&](const auto& body) { PutBody(symbol, body); }, *symbol.body);
  });
}

void StreamEncoder::PutBase(int type, const Symbol& symbol) {
  out_.U8(type);
  Put(symbol.properties);
  PutTransform(symbol.matrix, symbol.warps);
  out_.Record({});  // The geometric bounds.
  // Absent bounds still take up an empty record, so the fields after them keep their place.
  out_.Record(symbol.stored_bounds ? Bytes().Rect(*symbol.stored_bounds) : Bytes());
  PutRecord([&] {
    const bool linked = !symbol.links.empty();
    // The three fields are written together or not at all. A symbol that has links but a zero
    // origin and attribute word still writes all of them, with the first byte 1; with none set,
    // the record is empty.
    if (symbol.origin != CPoint{} || symbol.attribute_word != 0 || linked)
      out_.U8(linked).U32(symbol.attribute_word).Point(symbol.origin);
  });
  PutSymbolList(symbol.links);
}

void StreamEncoder::PutBody(const Symbol& symbol, const ShapeBody& shape) {
  PutBase(symbol.clip ? kClipShape : kShape, symbol);
  Put(symbol.style);
  out_.U8(shape.geometry != nullptr);
  if (symbol.clip) out_.Rect(*symbol.clip);
  if (shape.geometry) PutGeometry(*shape.geometry, shape.share);
}

void StreamEncoder::PutBody(const Symbol& symbol, const GroupBody& group) {
  PutBase(symbol.clip ? kClipGroup : kGroup, symbol);
  Put(symbol.style);
  if (symbol.clip) out_.Rect(*symbol.clip);
  PutSymbolList(group.members);
}

void StreamEncoder::PutBody(const Symbol& symbol, const BitmapBody& bitmap) {
  PutBase(kBitmap, symbol);
  // Only the fill of the symbol's style is kept for a bitmap; pen, line ends, shadow and font are
  // dropped.
  Put(Style{.fill = symbol.style.fill});
  out_.Record(Bytes().U8(bitmap.image != nullptr).Rect(bitmap.source).Rect(bitmap.destination));
  // The flag byte in the record above is already 0 here, so nothing more is expected for a bitmap
  // without an image.
  if (!bitmap.image) return;
  PutRecord([&] {
    if (PutId(Object::Image, bitmap.share)) Put(*bitmap.image);
  });
}

void StreamEncoder::PutBody(const Symbol& symbol, const PictureBody& picture) {
  PutBase(kEmbedded, symbol);
  out_.U8(0).U8(kPictureComponent);
  // The id stands outside the record, whereas for a bitmap's image it stands inside. When PutId
  // returns false there is no record at all, not an empty one.
  if (!PutId(Object::Picture, picture.share)) return;
  PutRecord([&] {
    PutPictureHeader(picture);
    out_.Rect(picture.bounds).Record(picture.metafile);
  });
}

void StreamEncoder::PutBody(const Symbol& symbol, const DataBody& data) {
  PutBase(kEmbedded, symbol);
  // Shares the type kEmbedded with pictures; the component byte tells them apart. The zero stands
  // where a picture has its id.
  out_.U8(data.tagged).U8(kAbsentComponent).I32(0);
  if (data.tagged) {
    // Both branches yield exactly one record: a value list with its own inner length, or the raw
    // bytes.
    PutRecord([&] { PutValueList(kUnknownGroupTag, data.record); });
  } else {
    out_.Record(data.record.bytes);
  }
}

// This form has no 3D scenes; a hidden placeholder stands for one.
void StreamEncoder::PutBody(const Symbol&, const UnknownBody& unknown) {
  if (unknown.kind == UnknownBody::kOfAbsentComponent) {
    // There are no base fields and no length here. The record that encloses the symbol bounds the
    // bytes.
    out_.U8(kAbsentComponent).Add(unknown.record.bytes);
    return;
  }
  // The base comes from a default symbol with only the visibility set, so nothing of the symbol
  // passed in is used.
  PutBase(kKeptSymbol, {.properties = {.visible = unknown.kind != UnknownBody::kScene3D}});
  PutValueList(kSymbolRecordTag, unknown.record);
}

void StreamEncoder::PutValueList(uint32_t code, const KeptRecord& record) {
  constexpr size_t kItemsBesideSymbols = 4;
  PutRecord([&] {
    // Item numbers and values are counted separately, which gives the factor 2. The four fixed
    // items are start, tag, data and end; with two symbols the count is 2 * (4 + 2) = 12. Adding
    // an item below means raising the constant.
    out_.U32(code).Length(2 * (kItemsBesideSymbols + record.symbols.size()));
    out_.Length(kStartItem).U32(code);
    out_.Length(kTagItem).U32(kUnknownFieldTag).Length(kDataItem).Record(record.bytes);
    for (const Symbol& symbol : record.symbols) {
      out_.Length(kSymbolItem);
      Put(symbol);
    }
    // The closing item repeats the code with its lowest bit set.
    out_.Length(kEndItem).U32(code | 1);
  });
}

void StreamEncoder::PutGeometry(const Geometry& geometry, int share) {
  PutRecord([&] {
    // As for symbols, the kind and its fields are left out when PutId returns false. The visit
    // needs a Put overload for each kind of geometry.
    if (PutId(Object::Geometry, share)) std::visit([&](const auto& kind) { Put(kind); }, geometry);
  });
}

void StreamEncoder::Put(const RectGeometry& rect) {
  out_.U8(kRect).I32(rect.radius).Rect(rect.box);
}

void StreamEncoder::Put(const EllipseGeometry& ellipse) {
  out_.U8(kEllipse).U8(ellipse.kind).Point(ellipse.start).Point(ellipse.end).Rect(ellipse.box);
}

void StreamEncoder::Put(const RegularGeometry& polygon) {
  out_.U8(kRegular).U8(polygon.corner_is_mid_edge).U16(polygon.star_percent).U16(polygon.corners);
  out_.Point(polygon.center).Point(polygon.corner);
}

void StreamEncoder::Put(const LineGeometry& line) {
  out_.U8(kLine).Point(line.start).Point(line.end);
}

void StreamEncoder::Put(const PolyGeometry& poly) {
  // The flags have a length of their own, independent of the number of points.
  out_.U8(kPoly).Record(poly.flags).Length(poly.points.size());
  PutPoints(poly.points);
}

void StreamEncoder::Put(const CompoundGeometry& compound) {
  out_.U8(kCompound).U8(compound.closed);
  // Members are whole symbols with properties and transforms, not bare geometry.
  PutSymbolList(compound.members);
}

void StreamEncoder::Put(const KeptRecord& foreign) {
  out_.U8(kForeign);
  PutValueList(kGeometryRecordTag, foreign);
}

}  // namespace tvn::test::scene
