// Components, pages, symbols and geometry in the RIFF form.
#include "support/scene/riff_encoder.h"

#include <algorithm>

#include "support/archives.h"

namespace tvn::test::scene {
namespace {

// Groups.
constexpr uint32_t kComponentHeader = 0x80000000;
constexpr uint32_t kPropertySet = 0x80000010;
constexpr uint32_t kTextByName = 0x80000012;  // Then number by name, text by id, number by id.
constexpr uint32_t kPageList = 0x80000020;
constexpr uint32_t kPage = 0x80000030;
constexpr uint32_t kPageFormat = 0x80000032;
constexpr uint32_t kLayer = 0x80000040;
constexpr uint32_t kStyleHolder = 0x80000042;
constexpr uint32_t kOwnerProperties = 0x80000044;
constexpr uint32_t kSymbolList = 0x80000046;
constexpr uint32_t kSymbolBase = 0x80000052;
constexpr uint32_t kLinks = 0x80000054;
constexpr uint32_t kGroup = 0x80000056;
constexpr uint32_t kBitmap = 0x80000058;
constexpr uint32_t kEmbedded = 0x8000005a;
constexpr uint32_t kShape = 0x8000005c;
constexpr uint32_t kImageRecord = 0xc0000060;
constexpr uint32_t kClipGroup = 0x80000062;
constexpr uint32_t kClipShape = 0x80000066;
constexpr uint32_t kEllipse = 0x80000072;
constexpr uint32_t kLine = 0x80000074;
constexpr uint32_t kRegular = 0x80000076;
constexpr uint32_t kCompound = 0x80000078;
constexpr uint32_t kPoly = 0x8000007a;
constexpr uint32_t kRect = 0x8000007c;
constexpr uint32_t kScene3D = 0x88000090;
constexpr uint32_t kPicture = 0x800000a0;
// A bit that is added to a group's tag or to the marker of a data chunk; kScene3D already contains
// it.
constexpr uint32_t kServiceSupplied = 0x08000000;

// Fields.
constexpr uint32_t kPropertyFlags = 16;
constexpr uint32_t kPropertyKey = 17;
constexpr uint32_t kPropertyValue = 18;
constexpr uint32_t kCurrentPage = 32;
constexpr uint32_t kPageSettings = 48;
constexpr uint32_t kPaper = 49;
constexpr uint32_t kPageMatrix = 52;
constexpr uint32_t kAttributeWord = 64;
constexpr uint32_t kOrigin = 80;
constexpr uint32_t kVisualBounds = 82;
constexpr uint32_t kBitmapPlacement = 83;
constexpr uint32_t kEllipseData = 112;
constexpr uint32_t kLineData = 113;
constexpr uint32_t kRegularData = 114;
constexpr uint32_t kCompoundClosed = 115;
constexpr uint32_t kPointFlags = 116;
constexpr uint32_t kRectData = 117;
constexpr uint32_t kPictureHeader = 160;
constexpr uint32_t kPictureBits = 161;
constexpr uint32_t kPictureBounds = 163;
constexpr uint32_t kClipValue = 210;
constexpr uint32_t kPolygonValue = 212;
constexpr uint32_t kTransformValue = 219;
constexpr uint32_t kImageValue = 226;
constexpr uint32_t kDataChunkFollows = 0x20000052;

// Factories.
constexpr uint32_t kPictureClass = 0x10001;
constexpr uint32_t kScene3DClass = 0x1b0001;
// The component is in the high word and the class within it in the low one, as in the two above:
// 0x770001.
constexpr uint32_t kAbsentClass = kAbsentComponent << 16 | 1;

// Packs each stretch of up to 4096 bytes by itself, so no run crosses from one block into the
// next. A run becomes the escape, its length and the byte: five times 0x41 gives fe 05 41, and
// twice 0x41 stays 41 41. Empty data gives no blocks.
Bytes RunLengthBlocks(std::span<const uint8_t> data) {
  constexpr size_t kBlockSize = 4096;  // Even at three bytes for one, a reader has room for it.
  constexpr uint8_t kEscape = 0xfe;
  Bytes blocks;
  for (size_t start = 0; start < data.size(); start += kBlockSize) {
    const size_t end = std::min(start + kBlockSize, data.size());
    Bytes stored;
    for (size_t at = start, run; at < end; at += run) {
      // Stops at 255, the most that the length byte can hold; a longer run goes on as a new one.
      for (run = 1; run < 255 && at + run < end && data[at + run] == data[at];) ++run;
      // A run of three costs the same either way, and longer ones gain. The escape byte itself is
      // always written as a run, even alone as fe 01 fe, because a reader would take a bare one
      // for the start of a run.
      if (run > 2 || data[at] == kEscape) {
        stored.U8(kEscape).U8(run).U8(data[at]);
      } else {
        stored.Repeat(run, data[at]);
      }
    }
    blocks.Add(Block(BlockMethod::RunLength, stored));
  }
  return blocks;
}

// Numbers are stored in 16 bits, whether they are keys or values.
Bytes PropertyPart(const std::variant<int, std::string>& part) {
  const int* number = std::get_if<int>(&part);
  return number ? Bytes().U16(*number) : Bytes().Text(std::get<std::string>(part));
}

}  // namespace

Bytes RiffEncoder::DocumentProperties(const Properties& properties) {
  chunk_id_ = "prop";
  Put(properties);
  EndChunk();
  return std::move(chunks_);
}

Bytes RiffEncoder::PageList(const Properties& properties, const std::vector<Page>& pages,
                            int current) {
  // The name has to be set before anything is written, as EndChunk uses whatever is current. It
  // needn't be the same at the end: each embedded block changes it on the way.
  chunk_id_ = "drst";
  PutGroup(kPageList, [&] {
    PutGroup(kComponentHeader, [&] { Put(properties); });
    out_.Field(kCurrentPage, Bytes().I16(current));
    for (const Page& page : pages) Put(page);
  });
  EndChunk();
  return List("dids", chunks_);
}

Bytes RiffEncoder::Component(const RawComponent& component) {
  return List(component.type, DataChunk("data", component.data));
}

// Hands back the bare record without a chunk around it. This suits symbols with no picture or data
// inside, since those close chunks midway and so move the start of the record from out_ to
// chunks_.
Bytes RiffEncoder::OneSymbol(const Symbol& symbol) {
  Put(symbol);
  return std::move(out_);
}

// Empties out_ for the next chunk but leaves the ids alone, so an object in a later chunk can
// refer back to one in an earlier chunk.
void RiffEncoder::EndChunk() {
  chunks_.Add(Chunk(chunk_id_, compressed_ ? RunLengthBlocks(out_) : StoredBlocks(out_)));
  out_.clear();
}

void RiffEncoder::Put(const Properties& properties) {
  // Visible without items is the default, and is stored as nothing at all.
  if (properties.visible && properties.items.empty()) return;
  PutGroup(kPropertySet, [&] {
    if (!properties.visible) out_.Field(kPropertyFlags, Bytes().U16(0));
    for (const auto& [key, value] : properties.items) {
      const bool by_id = std::holds_alternative<int>(key);
      const bool number = std::holds_alternative<int>(value);
      // The four tags are 2 apart: a key that is a number adds 4, and a value that is a number
      // adds 2. A named key with a number has 0x80000014, and a numbered key with a number
      // 0x80000018.
      out_.Group(kTextByName + 4 * by_id + 2 * number,
                 Bytes()
                     .Field(kPropertyKey, PropertyPart(key))
                     .Field(kPropertyValue, PropertyPart(value)));
    }
  });
}

void RiffEncoder::Put(const Page& page) {
  PutGroup(kPage, [&] {
    PutStyleHolder(page.properties, page.style, page.attribute_word);
    PutGroup(kPageFormat, [&] {
      PutField(kPaper, [&] {
        // A square page does not count as landscape.
        out_.U16(true).U16(page.paper.cx > page.paper.cy);  // Changed; landscape.
        PutPaper(page);
      });
    });
    out_.Field(kPageSettings, Bytes().I16(page.current_layer).Repeat(10).I16(-1).Repeat(16));
    // The identity, in the order a, b, c, d, tx, ty.
    out_.Field(kPageMatrix, Bytes().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0));
    for (const Layer& layer : page.layers) {
      PutGroup(kLayer, [&] {
        PutStyleHolder(layer.properties, layer.style, layer.attribute_word);
        PutSymbolList(layer.symbols);
      });
    }
  });
}

// Pages and layers begin alike, with their properties, attribute word and style inside one group.
void RiffEncoder::PutStyleHolder(const Properties& properties, const Style& style,
                                 uint32_t attribute_word) {
  PutGroup(kStyleHolder, [&] {
    PutGroup(kOwnerProperties, [&] { Put(properties); });
    out_.Field(kAttributeWord, Bytes().U32(attribute_word));
    Put(style);
  });
}

void RiffEncoder::PutTransform(const Matrix& matrix, const std::vector<Warp>& warps) {
  PutField(kTransformValue, [&] {
    PutMatrix(matrix);
    out_.U16(warps.size());
    for (const Warp& warp : warps) {
      // These three values settle how many points the grid has: one cell has 2 * 2 = 4 if flat,
      // and 4 * 4 = 16 if curved. The grid has to match them, as its own size is not written.
      out_.U16(warp.across).U16(warp.down).U16(warp.curved).U16(0);
      out_.I32(warp.box.Width()).I32(warp.box.Height()).Point(warp.box.TopLeft());
      PutPoints(warp.grid);
    }
  });
}

void RiffEncoder::PutSymbolList(const Symbols& symbols) {
  PutGroup(kSymbolList, [&] {
    for (const Symbol& symbol : symbols) Put(symbol);
  });
}

// The body's type picks the PutBody overload, so a new kind of body doesn't compile until it has
// one. A back-reference keeps nothing of the symbol passed in, neither its matrix nor its style;
// to place a shared symbol elsewhere, put it in a group that has the matrix.
void RiffEncoder::Put(const Symbol& symbol) {
  PutGroup(kSymbolRecordTag, [&] {
    if (PutId(Object::Symbol, symbol.share)) {
      std::visit([&](const auto& body) { PutBody(symbol, body); }, *symbol.body);
    } else {
      out_.Group(kShape, {});  // A back-reference's class is not looked at.
    }
  });
}

void RiffEncoder::PutBase(const Symbol& symbol) {
  PutGroup(kSymbolBase, [&] {
    PutGroup(kOwnerProperties, [&] { Put(symbol.properties); });
    PutTransform(symbol.matrix, symbol.warps);
    const bool linked = !symbol.links.empty();
    // Left out when it would hold nothing but defaults. Links alone are enough to require it,
    // because its last value announces the group of links below.
    if (symbol.origin != CPoint{} || symbol.attribute_word != 0 || linked)
      out_.Field(kOrigin, Bytes().Point(symbol.origin).U32(symbol.attribute_word).U16(linked));
    if (symbol.stored_bounds) out_.Field(kVisualBounds, Bytes().Rect(*symbol.stored_bounds));
    if (!linked) return;
    PutGroup(kLinks, [&] {
      // A link is a full symbol record: if this is the first use of its key, the body is stored
      // here, and the symbol's own place in the list gets the back-reference.
      for (const Symbol& link : symbol.links) Put(link);
    });
  });
}

void RiffEncoder::PutClip(const Symbol& symbol) {
  if (symbol.clip) out_.Field(kClipValue, Bytes().Rect(*symbol.clip));
}

void RiffEncoder::PutBody(const Symbol& symbol, const ShapeBody& shape) {
  // The same condition chooses the tag here and the field in PutClip, so a clipping tag always
  // comes with its rectangle. Groups do likewise.
  PutGroup(symbol.clip ? kClipShape : kShape, [&] {
    PutBase(symbol);
    Put(symbol.style);
    // A shape may have no geometry, and then has no geometry record either.
    if (shape.geometry) PutGeometry(*shape.geometry, shape.share);
    PutClip(symbol);
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const GroupBody& group) {
  PutGroup(symbol.clip ? kClipGroup : kGroup, [&] {
    PutBase(symbol);
    Put(symbol.style);
    PutSymbolList(group.members);
    PutClip(symbol);
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const BitmapBody& bitmap) {
  PutGroup(kBitmap, [&] {
    PutBase(symbol);
    out_.Field(kBitmapPlacement, Bytes().U32(SRCCOPY).Rect(bitmap.source).Rect(bitmap.destination));
    // Of the style, a bitmap stores the fill alone; a pen, line ends, a shadow or a font set on it
    // are dropped.
    Put(Style{.fill = symbol.style.fill});
    if (!bitmap.image) return;
    PutGroup(kImageRecord, [&] {
      if (PutId(Object::Image, bitmap.share)) PutField(kImageValue, [&] { Put(*bitmap.image); });
    });
  });
}

// The block has a chunk of its own, and the record goes on in a third.
void RiffEncoder::PutEmbedded(const Symbol& symbol, bool tagged,
                              const std::function<void()>& block) {
  // The base has to be written before the first EndChunk, to stay in the chunk where the record
  // began, and the marker comes last there, right before the block. The name "drad" remains in
  // force afterwards, so the symbols that follow go there too: two embedded symbols in a page list
  // give drst, drbb, drad, drbb, drad.
  PutGroup(kEmbedded, [&] {
    PutBase(symbol);
    out_.U32(kDataChunkFollows | (tagged ? kServiceSupplied : 0));
    EndChunk();
    chunk_id_ = "drbb";
    block();
    EndChunk();
    chunk_id_ = "drad";
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const PictureBody& picture) {
  PutEmbedded(symbol, false, [&] {
    out_.U32(kPictureClass);
    // A repeated picture still gets a block of its own, with just the class and the negative id in
    // it.
    if (!PutId(Object::Picture, picture.share)) return;
    PutGroup(kPicture, [&] {
      PutField(kPictureHeader, [&] {
        PutPictureHeader(picture);
        out_.I16(0);
      });
      out_.Field(kPictureBounds, Bytes().Rect(picture.bounds))
          .Field(kPictureBits, picture.metafile);
    });
  });
}

void RiffEncoder::PutBody(const Symbol& symbol, const DataBody& data) {
  PutEmbedded(symbol, data.tagged, [&] {
    out_.U32(kAbsentClass).I32(0);
    // Tagged data is stored as a record with its symbols. Otherwise the bare bytes are written,
    // and the symbols of the record are not.
    if (data.tagged) {
      Put(data.record);
    } else {
      out_.Add(data.record.bytes);
    }
  });
}

// The symbol's properties, matrix and style are not stored, as these records have no base. A value
// list is the kept record alone, without a class in front of it.
void RiffEncoder::PutBody(const Symbol&, const UnknownBody& unknown) {
  if (unknown.kind == UnknownBody::kValueList) return Put(unknown.record);
  const bool is_scene = unknown.kind == UnknownBody::kScene3D;
  PutGroup(is_scene ? kScene3D : kUnknownGroupTag | kServiceSupplied, [&] {
    out_.U32(is_scene ? kScene3DClass : kAbsentClass);
    Put(unknown.record);
  });
}

// Works as for symbols: a repeated geometry has the negative id and an empty group, whose tag need
// not match the real kind.
void RiffEncoder::PutGeometry(const Geometry& geometry, int share) {
  PutGroup(kGeometryRecordTag, [&] {
    if (PutId(Object::Geometry, share)) {
      Put(geometry);
    } else {
      out_.Group(kRect, {});
    }
  });
}

void RiffEncoder::Put(const RectGeometry& rect) {
  out_.Group(kRect, Bytes().Field(kRectData, Bytes().I32(rect.radius).Rect(rect.box)));
}

void RiffEncoder::Put(const EllipseGeometry& ellipse) {
  Bytes data;
  data.I16(ellipse.kind).Point(ellipse.start).Point(ellipse.end).Rect(ellipse.box);
  out_.Group(kEllipse, Bytes().Field(kEllipseData, data));
}

void RiffEncoder::Put(const RegularGeometry& polygon) {
  Bytes data;
  data.I16(polygon.corner_is_mid_edge).U16(polygon.star_percent).U16(polygon.corners);
  out_.Group(kRegular,
             Bytes().Field(kRegularData, data.Point(polygon.center).Point(polygon.corner)));
}

void RiffEncoder::Put(const LineGeometry& line) {
  out_.Group(kLine, Bytes().Field(kLineData, Bytes().Point(line.start).Point(line.end)));
}

void RiffEncoder::Put(const PolyGeometry& poly) {
  PutGroup(kPoly, [&] {
    PutField(kPolygonValue, [&] {
      // The count has 16 bits, which limits a path to 65535 points.
      out_.U16(poly.points.size());
      PutPoints(poly.points);
    });
    out_.Field(kPointFlags, poly.flags);
  });
}

void RiffEncoder::Put(const CompoundGeometry& compound) {
  PutGroup(kCompound, [&] {
    // Closed is what the absence of the field means, so it is written for open compounds alone.
    if (!compound.closed) out_.Field(kCompoundClosed, Bytes().I16(false));
    // The members are complete symbol records, so they may be shared or be compounds themselves.
    PutSymbolList(compound.members);
  });
}

// The bytes go into one field, followed by the symbols as ordinary records, which take part in the
// numbering of ids like those of a page.
void RiffEncoder::Put(const KeptRecord& record) {
  PutGroup(kUnknownGroupTag, [&] {
    out_.Field(kUnknownFieldTag, record.bytes);
    for (const Symbol& symbol : record.symbols) Put(symbol);
  });
}

}  // namespace tvn::test::scene
