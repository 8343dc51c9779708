/*
 * Writes parts of a document as nested, length-prefixed records into one buffer, out_. The order
 * of the calls is the layout, since each Put method appends at the end. Symbols lead to bodies,
 * bodies to styles and geometry, and groups, links and compound geometry back to symbols. Where an
 * object can be shared, PutId decides whether its contents follow. DocumentProperties, PageList
 * and OneSymbol move out_ to the caller when done, so each such call needs a fresh encoder.
 */
#pragma once

#include "support/scene/encoder.h"

namespace tvn::test::scene {

// Encodes one top-level record of the compound form's stream.
class StreamEncoder : Encoder {
 public:
  // The stream is compressed as a whole, and not here.
  explicit StreamEncoder(bool /*compressed*/ = false) {}

  Bytes DocumentProperties(const Properties& properties);
  Bytes PageList(const Properties& properties, const std::vector<Page>& pages, int current);
  Bytes Component(const RawComponent& component);
  Bytes OneSymbol(const Symbol& symbol);

 private:
  // Marks the last item of a property set or an attribute set.
  static constexpr uint8_t kLastItem = 0x80;

  // The length is known only once contents has run, so it is inserted in front afterwards and
  // everything written since start moves back. Contents must only append. An index into out_ taken
  // inside contents is valid until contents returns, but not after. Nested calls work because
  // inner lengths are inserted first and are counted in the outer one.
  template <class Contents>
  void PutRecord(Contents contents) {
    const size_t start = out_.size();
    contents();
    const Bytes length = Bytes().Length(out_.size() - start);
    out_.insert(out_.begin() + start, length.begin(), length.end());
  }
  // The length counts the bytes of the string, without a terminating null.
  void PutText(const std::string& text) { out_.Length(text.size()).Text(text); }

  // stream_encoder.cpp
  void Put(const Properties& properties);
  void Put(const Page& page);
  void PutStyleHolder(const Properties& properties, const Style& style, uint32_t attribute_word);
  void PutTransform(const Matrix& matrix, const std::vector<Warp>& warps);
  void PutSymbolList(const Symbols& symbols);
  void Put(const Symbol& symbol);
  // The type code, and the fields that all symbols have.
  void PutBase(int type, const Symbol& symbol);
  void PutBody(const Symbol& symbol, const ShapeBody& shape);
  void PutBody(const Symbol& symbol, const GroupBody& group);
  void PutBody(const Symbol& symbol, const BitmapBody& bitmap);
  void PutBody(const Symbol& symbol, const PictureBody& picture);
  void PutBody(const Symbol& symbol, const DataBody& data);
  void PutBody(const Symbol& symbol, const UnknownBody& unknown);
  void PutValueList(uint32_t code, const KeptRecord& record);
  void PutGeometry(const Geometry& geometry, int share);
  void Put(const RectGeometry& rect);
  void Put(const EllipseGeometry& ellipse);
  void Put(const RegularGeometry& polygon);
  void Put(const LineGeometry& line);
  void Put(const PolyGeometry& poly);
  void Put(const CompoundGeometry& compound);
  void Put(const KeptRecord& foreign);

  // stream_paint.cpp
  void Put(const Style& style);
  void Put(const Color& color);
  void Put(const Image& image);
  void Put(const Font& font);
  void Put(const NoFill&);
  void Put(const SolidFill& fill);
  void Put(const GradientFill& fill);
  void Put(const HatchFill& fill);
  void Put(const ImageFill& fill);
  void Put(const TileFill& fill);
  void Put(const NoPen&);
  void Put(const ColorPen& pen);
  void Put(const WidePen& pen);
  void Put(const LineEnds& ends);
  void Put(const NoShadow&);
  void Put(const CastShadow& shadow);
  // A fill, a pen or a shadow.
  template <class... Kinds>
  void PutAttribute(const std::variant<Kinds...>& value) {
    // Each kind held by the variant needs its own Put overload, which writes the type byte first.
    // The record around it is added here, so those overloads must not add one.
    PutRecord([&] { std::visit([&](const auto& kind) { Put(kind); }, value); });
  }

  // stream_text.cpp
  void PutBody(const Symbol& symbol, const PlainTextBody& text);
  void PutBody(const Symbol& symbol, const RichTextBody& text);
  void PutBody(const Symbol& symbol, const DimensionBody& dimension);
  void PutFrame(const RichTextBody& text);
  void PutTextStyle(const Style& style, const Held<Fill>& background);
  void PutParagraphFormat(const Paragraph& paragraph);
  void PutTextAttributes(const TextRun& run);
  void PutLayout(const TextArea& area, Align align);
  void PutStory(const Story& story);
};

}  // namespace tvn::test::scene
