/*
 * Writes the parts of a drawing as nested binary records by appending to one buffer, out_. Two
 * templates do the framing: PutField measures what its callback wrote and patches the length in,
 * while PutGroup brackets its callback's output between a start tag and an end tag. The Put
 * overloads are picked by argument type and call one another. Bytes go out as the calls are made,
 * so reordering calls changes the stored form.
 */
#pragma once

#include <functional>
#include <string_view>

#include "support/scene/encoder.h"

namespace tvn::test::scene {

// Encodes one top-level chunk of the RIFF form.
class RiffEncoder : Encoder {
 public:
  explicit RiffEncoder(bool compressed = false) : compressed_(compressed) {}

  Bytes DocumentProperties(const Properties& properties);
  Bytes PageList(const Properties& properties, const std::vector<Page>& pages, int current);
  Bytes Component(const RawComponent& component);
  Bytes OneSymbol(const Symbol& symbol);

 private:
  // Writes the tag and a zero length, runs the callback, then overwrites the length with the
  // number of bytes that the callback appended. The place is kept as an index, so it stays valid
  // when the buffer grows or fields nest.
  template <class Contents>
  void PutField(uint32_t tag, Contents contents) {
    const size_t start = out_.U32(tag).U32(0).size();
    contents();
    const size_t length = out_.size() - start;
    // Lowest byte first: 300 bytes of contents, 0x12C, are stored as 2C 01 00 00.
    for (size_t i = 0; i < 4; ++i) out_[start - 4 + i] = static_cast<uint8_t>(length >> 8 * i);
  }
  // A group has no length; its end is the start tag with the lowest bit set, so 0x800000c0 closes
  // with 0x800000c1. Start tags must therefore be even.
  template <class Contents>
  void PutGroup(uint32_t tag, Contents contents) {
    out_.U32(tag);
    contents();
    out_.U32(tag | 1);
  }
  // Makes a chunk of the data so far.
  void EndChunk();

  // riff_encoder.cpp
  void Put(const Properties& properties);
  void Put(const Page& page);
  void PutStyleHolder(const Properties& properties, const Style& style, uint32_t attribute_word);
  void PutTransform(const Matrix& matrix, const std::vector<Warp>& warps);
  void PutSymbolList(const Symbols& symbols);
  void Put(const Symbol& symbol);
  void PutBase(const Symbol& symbol);
  void PutBody(const Symbol& symbol, const ShapeBody& shape);
  void PutBody(const Symbol& symbol, const GroupBody& group);
  void PutBody(const Symbol& symbol, const BitmapBody& bitmap);
  void PutBody(const Symbol& symbol, const PictureBody& picture);
  void PutBody(const Symbol& symbol, const DataBody& data);
  void PutBody(const Symbol& symbol, const UnknownBody& unknown);
  void PutEmbedded(const Symbol& symbol, bool tagged, const std::function<void()>& block);
  void PutClip(const Symbol& symbol);
  void PutGeometry(const Geometry& geometry, int share);
  void Put(const RectGeometry& rect);
  void Put(const EllipseGeometry& ellipse);
  void Put(const RegularGeometry& polygon);
  void Put(const LineGeometry& line);
  void Put(const PolyGeometry& poly);
  void Put(const CompoundGeometry& compound);
  void Put(const KeptRecord& record);

  // riff_paint.cpp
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
  // Unwraps the variant and calls the overload for the alternative it holds.
  template <class... Kinds>
  void Put(const std::variant<Kinds...>& value) {
    std::visit([&](const auto& kind) { Put(kind); }, value);
  }

  // riff_text.cpp
  void PutBody(const Symbol& symbol, const PlainTextBody& text);
  void PutBody(const Symbol& symbol, const RichTextBody& text);
  void PutBody(const Symbol& symbol, const DimensionBody& dimension);
  void PutFrame(const RichTextBody& text);
  void PutTextStyle(const Style& style, const Held<Fill>& background);
  void PutParagraphFormat(const Paragraph& paragraph);
  void PutTextAttributes(const TextRun& run);
  void PutLayout(const TextArea& area, Align align);
  void PutStory(const Story& story);

  bool compressed_;
  // Does not own its characters, so what it views must outlive its use.
  std::string_view chunk_id_;
  Bytes chunks_;
};

}  // namespace tvn::test::scene
