/*
 * Builds records whose class tags no reader knows, and 3D scenes, reads them and compares the
 * bytes that come back. SymbolsOfRecords reads the RIFF form and NextStreamSymbol the stream form,
 * while RecordsOfSymbols writes RIFF records for both. Much of it turns on object numbers, as a
 * reference inside kept contents must still name the right object after a copy or a new numbering.
 * The scene tests also need registered services, which guards hold for the length of a test.
 */
#include "model/bodies/rect_geometry.h"
#include "model/clipboard.h"
#include "model/symbols/scene_symbols.h"
#include "model/symbols/shape_symbol.h"
#include "record_bytes.h"

namespace tvn::test {
namespace {

constexpr uint32_t kStrangeTag = 0x80000100;
constexpr uint32_t kStrangeObjectTag = 0xc0000102;

// A positive id numbers an object for later use, 0 leaves it unnumbered, and a negative one refers
// back, so -1 without contents stands for object 1.
Bytes StrangeObject(int32_t id, const Bytes& contents = {}) {
  return Bytes().Group(kStrangeObjectTag, Bytes().I32(id).Add(contents));
}

Bytes SceneBytes(int32_t id, const Bytes& contents = {}, uint32_t tag = 0x88000090) {
  return SymbolBytes(id, tag, Bytes().U32(0x1b0001).Add(contents));
}

// Appends the list end to its own copy of the bytes, so a cut record fails for what it lacks
// itself and not for want of a list end.
bool CanReadSymbols(Bytes records) {
  RiffReader in(records.U32(0x80000047));
  return CSymbolList().ReadRiff(in);
}

TEST(Placeholder, RecordsComeBackByteForByte) {
  const Bytes field = Bytes().Field(5, {1, 2, 3});
  const Bytes line = GeometryBytes(0, 0x80000074, Bytes().Field(113, Bytes().Repeat(16, 1)));
  const Bytes cases[] = {
      SymbolBytes(0, kStrangeTag,
                  Bytes(field).Group(0x80000104, Bytes().Group(kStrangeTag, field))),
      SymbolBytes(0, 0x88000100, Bytes().U32(0x770001).Add(field)),
      SymbolBytes(0, kStrangeTag, Bytes().Group(0x800000c2, Bytes().U32(0x170008).Add(field))),
      // The word after these groups is no tag, though their tags have no bit that says so.
      SymbolBytes(0, kStrangeTag,
                  Bytes().Group(0x800000c2, Bytes().U32(9)).Group(0x8000008a, Bytes().U32(9))),
      SymbolBytes(
          0, kStrangeTag,
          Bytes(line).Add(GeometryBytes(0, kStrangeTag, field)).Add(SymbolBytes(0, kStrangeTag))),
      // References: to an earlier object, from inside one of the same tag, and to those around
      // them.
      SymbolBytes(0, kStrangeTag,
                  StrangeObject(1, field).Add(StrangeObject(0, StrangeObject(-1).Add(field)))),
      SymbolBytes(1, kStrangeTag, StrangeObject(2, StrangeObject(-2).Add(StrangeObject(-1)))),
      SymbolBytes(1, kStrangeTag, field).Add(SymbolBytes(-1, kStrangeTag)),
      SymbolBytes(0, kStrangeTag,
                  GeometryBytes(1, kStrangeTag, field).Add(GeometryBytes(-1, kStrangeTag))),
  };
  for (const Bytes& records : cases) {
    SCOPED_TRACE(&records - cases);
    const CSymbolList symbols = SymbolsOfRecords(records);
    EXPECT_EQ(RecordsOfSymbols(symbols), records);
    EXPECT_EQ(symbols.front()->GetKind(), SymbolKind::Placeholder);
    EXPECT_EQ(symbols.front()->GetBounds(), kEmptyRect);
    // A reference puts one symbol into the list twice, so two entries mean a count of 2 and a lone
    // record gives 1.
    for (const auto& symbol : symbols) EXPECT_EQ(symbol->RefCount(), symbols.size());
    // Cuts start at 4 because no bytes at all make a valid empty list. Lists of two are left out,
    // as a cut between the records leaves a complete first one.
    for (size_t size = 4; size < records.size() && symbols.size() == 1; size += 4)
      EXPECT_FALSE(CanReadSymbols(records.First(size)));
  }
}

TEST(Placeholder, ACopyBringsAlongWhatItRefersTo) {
  const Bytes object = StrangeObject(1, Bytes().Field(5, {1}));
  const auto copy =
      SymbolsOfRecords(
          SymbolBytes(0, kStrangeTag, object)
              .Add(SymbolBytes(0, kStrangeTag, StrangeObject(-1).Add(StrangeObject(-9)))))
          .back()
          ->Copy();
  // The copy must be readable without the first symbol, so the whole object takes the place of the
  // -1 and is numbered 1 anew. The -9 names no object and becomes an empty one with id 0.
  EXPECT_EQ(RecordsOfSymbols({copy}),
            SymbolBytes(0, kStrangeTag, Bytes(object).Add(StrangeObject(0))));
}

TEST(Placeholder, EndlessNestingAndBrokenMembersFail) {
  Bytes deep;
  // Every group here is closed, so depth is the one reason for the read to fail.
  for (int i = 0; i < 300; ++i) deep = StrangeObject(0, deep);
  EXPECT_FALSE(CanReadSymbols(SymbolBytes(0, kStrangeTag, deep)));
  // The field claims 1000 bytes where just closing words follow, and this failure inside the line
  // has to reach the symbol around it.
  const Bytes broken_line = GeometryBytes(0, 0x80000074, Bytes().U32(113).U32(1000));
  EXPECT_FALSE(CanReadSymbols(SymbolBytes(0, kStrangeTag, broken_line)));
}

TEST(Placeholder, StreamRecords) {
  const auto list = [](uint32_t count, const Bytes& items) {
    return Bytes{0}.U32(0xc0000050).Length(2 * count).Add(items);
  };
  const Bytes line = Bytes().Record(Bytes().I32(0).U8(4).Repeat(16));
  // Code 3 carries a word that stands for an object: 0x12345678 is first written as 1, its repeat
  // as -1, and 0x9abc as 2. Codes 4 and 5 together make one field, with tag 7 and the bytes 1 and
  // 2.
  const Bytes items = Bytes{0}
                          .U32(kStrangeObjectTag)
                          .U8(3)
                          .U32(0x12345678)
                          .U8(8)
                          .Add(list(2, Bytes{4}.U32(7).U8(5).Record({1, 2})))
                          .U8(10)
                          .Record({3})
                          .U8(6)
                          .Add(line)
                          .U8(3)
                          .U32(0x12345678)
                          .U8(3)
                          .U32(0x9abc);
  StreamReader in(StreamSymbolBytes(0, 107, list(7, items))
                      .Record(Bytes().I32(0).U8(200).Add({4, 5, 6}))
                      .Add(StreamSymbolBytes(0, 107, list(1, Bytes{6}.Record(Bytes().I32(-5)))))
                      .Add(StreamSymbolBytes(0, 107, list(1, {11}))));
  // A braced list evaluates its elements from left to right, which keeps the two reads in stream
  // order.
  const CSymbolList symbols{NextStreamSymbol(in), NextStreamSymbol(in)};
  EXPECT_EQ(Bytes(RefCast<CUnknownStreamSymbol>(symbols.back()->Copy())->bytes()),
            (Bytes{4, 5, 6}));
  // A reference keeps its stored word, which is no object, but is numbered as one.
  EXPECT_EQ(RecordsOfSymbols(symbols),
            Bytes()
                .U32(kStrangeObjectTag)
                .I32(1)
                .Field(7, {1, 2})
                .U8(3)
                .Add(GeometryBytes(0, 0x80000074, Bytes().Field(113, Bytes().Repeat(16))))
                .I32(-1)
                .I32(2));
  // NextStreamSymbol also expects ReadSymbol to succeed, so a list with a bad item, here a
  // reference to the absent object 5 and then the code 11, yields no symbol but leaves the reader
  // usable.
  EXPECT_FALSE(NextStreamSymbol(in));
  EXPECT_FALSE(NextStreamSymbol(in));
}

class Scene3D : public testing::Test {
 protected:
  Scene3D() { Register3DSceneServices(); }
  ScopedService riff_factory_{kSceneRiffFactory};
  ScopedService stream_factory_{kSceneStreamFactory};
};

TEST_F(Scene3D, StaysHiddenAndKeepsItsIrregularRecords) {
  const auto self_closing = [](int32_t id, const Bytes& contents) {
    return Bytes().U32(0xc0001f01).I32(id).Add(contents).U32(0xc0001f01);
  };
  const auto contents = [&](uint32_t first_length, uint32_t second_length) {
    return Bytes()
        .U32(0x1000)
        .U32(first_length)
        .Repeat(38, 0xff)
        .U32(0x1070)
        .U32(second_length)
        .Repeat(28, 0xff)
        .Group(0xc0001150, Bytes().I32(0).Repeat(104, 0xff))
        .Add(self_closing(1, Bytes().Field(0x80000346, {1})))
        .Add(self_closing(-1, {}))
        .Add(self_closing(0, {}))
        .Group(0xc0000094, Bytes().U32(0xc000103c).U32(0x103c).U32(2).U16(7))
        .Group(0xc000103c, Bytes().I32(0))
        .Group(0x8000008a, Bytes().U32(99));
  };
  for (const uint32_t tag : {0x88000090, 0x88000092}) {
    const CSymbolList symbols = SymbolsOfRecords(SceneBytes(0, contents(20, 0), tag));
    CSymbol& scene = *symbols.front();
    // The stored lengths 20 and 0 come back as 38 and 28, the number of bytes that really follow
    // them.
    EXPECT_EQ(RecordsOfSymbols(symbols), SceneBytes(0, contents(38, 28), tag));
    EXPECT_FALSE(scene.SetVisible(true));
    EXPECT_FALSE(scene.IsVisible());
    EXPECT_EQ(scene.GetBounds(), (CRect{0, 0, 1, 1}));
    EXPECT_EQ(scene.Copy()->GetBounds(), kEmptyRect);
  }
  EXPECT_TRUE(SymbolsOfRecords(SceneBytes(0, {}, 0x88000094)).front()->IsVisible());
}

TEST_F(Scene3D, AConverterMakesAGroupOfIt) {
  const ScopedService converter(SceneConverterHook, [](HGLOBAL block) {
    // Reading the block meets the scene again and would call this converter without end, so the
    // hook is emptied meanwhile.
    const ScopedService not_again(SceneConverterHook);
    CSymbolList given;
    EXPECT_TRUE(ReadSymbolsFromGlobal(given, block));
    // An empty handle declines the conversion, as happens to the third symbol, whose record has id
    // 0.
    if (RecordsOfSymbols(given) != SceneBytes(1)) return HGLOBAL();
    return CopySymbolToGlobal({MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(CRect{1, 2, 3, 4}))})
        .release();
  });
  const CSymbolList symbols =
      SymbolsOfRecords(SceneBytes(1).Add(SymbolBytes(-1, 0x88000090)).Add(SceneBytes(0)));
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols.front()->GetBounds(), (CRect{1, 2, 3, 4}));
  // The reference -1 must find the converted shape and not the scene that it replaced.
  EXPECT_EQ(*std::next(symbols.begin()), symbols.front());
  EXPECT_FALSE(symbols.back()->IsVisible());
  EXPECT_EQ(RecordsOfSymbols(AsGroup(symbols.back().GetPtr())->children()), SceneBytes(0));
}

}  // namespace
}  // namespace tvn::test
