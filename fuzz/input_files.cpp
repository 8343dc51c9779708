/*
 * Turns a fuzz input into the bytes of a whole RIFF drawing file. Symbol records and text fields
 * go through one shared frame of nested groups, while a metafile is wrapped by the scene builders
 * as a picture on a page. The text prefix and suffix must stay a matching pair, because the text
 * seeds are cut out with the same tags.
 */
#include "input_files.h"

#include "support/archives.h"
#include "support/scene/drawing_file.h"
#include "support/scene/encoder.h"

namespace tvn::test {
namespace {

constexpr uint32_t kPageList = 0x80000020;
constexpr uint32_t kPage = 0x80000030;
constexpr uint32_t kLayer = 0x80000040;
constexpr uint32_t kSymbolList = 0x80000046;
constexpr uint32_t kSymbolBase = 0x80000052;
constexpr uint32_t kText = 0x8000005e;
constexpr uint32_t kTextBody = 0xc0000080;
constexpr uint32_t kCurrentPage = 32;
constexpr uint32_t kPageSettings = 48;

Bytes FileOfSymbols(const Bytes& records) {
  const Bytes page = Bytes()
                         .Field(kPageSettings, Bytes().Repeat(30))
                         .Group(kLayer, Bytes().Group(kSymbolList, records));
  const Bytes pages = Bytes().Field(kCurrentPage, {0, 0}).Group(kPage, page);
  return RiffForm(
      Chunk("prop", {}).Add(List("dids", DataChunk("drst", Bytes().Group(kPageList, pages)))));
}

}  // namespace

Bytes RiffInputFile(const Bytes& input) {
  const Bytes mark = Bytes().Text("RIFF");
  // The size is tested first, so an input shorter than four bytes, even an empty one, is taken as
  // symbol records.
  const bool whole = input.size() >= mark.size() && input.First(mark.size()) == mark;
  return whole ? input : FileOfSymbols(input);
}

Bytes TextInputPrefix() {
  return Bytes()
      .U32(scene::kSymbolRecordTag)
      .I32(0)
      .U32(kText)
      .Group(kSymbolBase, {})
      .U32(kTextBody);
}

Bytes TextInputSuffix() {
  // A closing tag is the opening one with its lowest bit set, so 0xc0000080 is closed by
  // 0xc0000081. They close from the inside out, the reverse of the order in which the prefix opens
  // them.
  return Bytes().U32(kTextBody | 1).U32(kText | 1).U32(scene::kSymbolRecordTag | 1);
}

Bytes TextInputFile(const Bytes& input) {
  return FileOfSymbols(TextInputPrefix().Add(input).Add(TextInputSuffix()));
}

Bytes MetafileInputFile(const Bytes& input) {
  using namespace scene;
  return RiffFile(OnePage({Make(PictureBody{input, {0, 0, Mm(30), Mm(20)}})}));
}

}  // namespace tvn::test
