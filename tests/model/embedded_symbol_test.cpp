/*
 * Builds RIFF and stream records by hand, reads embedded symbols from them and checks which data
 * block each symbol ends up with. Blocks of unknown components must be kept as they were stored,
 * while component 0x44 is served by the Square class through scoped services. Several tests write
 * the symbols out again and count the block chunks in the result, which shows whether a block was
 * changed or stored twice.
 */
#include "model/symbols/embedded_symbol.h"

#include "model/bodies/tagged_data_block.h"
#include "record_bytes.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

constexpr uint32_t kPlainTag = 0x20000052;
constexpr uint32_t kTaggedTag = 0x28000052;

// A component's block: an object id and one coordinate, which must not be 0.
class Square : public CDataBlock {
 public:
  // The component number is the upper half of the class id: 0x440001 belongs to 0x44, as 0x550001
  // below belongs to 0x55.
  Square() : CDataBlock(0x44, 0x440001) {}
  // The square is given in object coordinates and mapped through the context, so a moved symbol
  // reports a moved box.
  CRect GetBounds(CRenderContext& context, BoundsMode, PaintFlags) const override {
    return context.ObjectToPageRect({0, 0, side_, side_});
  }
  // In the RIFF form the block reads its object id itself; ReadStream then starts at the
  // coordinate. A side of 0 fails the read, which gives the tests a block that can be refused.
  bool ReadRiff(CDocArchive& in) override { return ReadObjectId(in, *this) && ReadStream(in); }
  bool ReadStream(CDocArchive& in) override { return in.Read(side_) && side_ != 0; }

 private:
  int32_t side_ = 0;
};

// A list of embedded symbols, one for each block chunk.
Bytes FormWith(uint32_t block_tag, const std::vector<Bytes>& block_chunks) {
  Bytes chunks, open;
  const char* name = "data";
  for (const Bytes& block : block_chunks) {
    open.U32(0xc0000050).I32(0).U32(0x8000005a).U32(block_tag);
    // The exchange yields "data" for the first chunk and "drad" for the later ones.
    chunks.Add(DataChunk(std::exchange(name, "drad"), open)).Add(block);
    // Held over to the next data chunk, where the next symbol or the end of the list follows.
    open = Bytes().U32(0x8000005b).U32(0xc0000051);
  }
  return RiffForm(chunks.Add(DataChunk(name, open.U32(0x80000047))));
}

// The status is checked along with the read, so a caller that names none also asserts that nothing
// was reported.
CSymbolList ReadForm(const Bytes& form, LoadStatus status = LoadStatus::None) {
  RiffReader in(RiffReader::Form{form});
  CSymbolList symbols = ReadUpToListEnd(in);
  EXPECT_EQ(in.status(), status);
  return symbols;
}

Bytes WriteForm(const CSymbolList& symbols) {
  return *WrittenForm([&](CRiffArchive& out) {
    for (const auto& symbol : symbols) EXPECT_TRUE(symbol->WriteRiff(out));
    return out.Write(0x80000047u);
  });
}

CDataBlock* BlockOf(const CRefPtr<CSymbol>& symbol) {
  return RefCast<CEmbeddedSymbol>(symbol)->data_block();
}

int CountOf(const Bytes& part, const Bytes& whole) {
  int count = 0;
  // The search resumes one byte after a match, so overlapping matches count too.
  for (auto at = whole.begin();
       (at = std::search(at, whole.end(), part.begin(), part.end())) != whole.end(); ++at)
    ++count;
  return count;
}

TEST(EmbeddedSymbol, APlainBlockComesBackAsItWasStored) {
  // The class id names a service of another kind.
  const ScopedService other(ServiceId<SymbolFactory>{0x550001}, [](CDocArchive&) {
    ADD_FAILURE();
    return nullptr;
  });
  const Bytes chunk =
      Chunk("drbb", Block(BlockMethod::RunLength, Bytes().U32(0x550001).Add({0xfe, 9, 1})));
  const CSymbolList symbols = ReadForm(FormWith(kPlainTag, {chunk}));
  EXPECT_EQ(BlockOf(symbols.front())->component(), 0x55u);
  EXPECT_EQ(symbols.front()->GetCapabilities().bits(), 0x11f1fu);
  const Bytes written = WriteForm(symbols);
  // The packed chunk must reappear byte for byte, not unpacked or packed anew.
  EXPECT_EQ(CountOf(chunk, written), 1);
  EXPECT_EQ(WriteForm(ReadForm(written)), written);
}

TEST(EmbeddedSymbol, ASharedTaggedBlockIsStoredOnce) {
  const Bytes first = DataChunk(
      "drbb", Bytes().U32(0x550001).I32(1).Group(0x800000a0, Bytes().Field(7, {1, 2, 3})));
  // Object id 1 in the first chunk defines the block, and -1 here refers back to it, so both
  // symbols must hold the same object.
  const Bytes second = DataChunk("drbb", Bytes().U32(0x550001).I32(-1));
  const CSymbolList symbols = ReadForm(FormWith(kTaggedTag, {first, second}));
  EXPECT_TRUE(BlockOf(symbols.front())->IsTagged());
  EXPECT_EQ(BlockOf(symbols.front()), BlockOf(symbols.back()));
  const Bytes written = WriteForm(symbols);
  EXPECT_EQ(CountOf(first, written), 1);
  EXPECT_EQ(CountOf(second, written), 1);
}

TEST(EmbeddedSymbol, AnUnreadableBlockIsLeftOut) {
  const ScopedService factory(RiffDataBlockFactory(0x44),
                              [](CDocArchive&) { return MakeRef<Square>(); });
  const auto square = [](const Bytes& rest) {
    return DataChunk("drbb", Bytes().U32(0x440001).Add(rest));
  };
  // In order: no block chunk, a chunk of another name, one too short for a class id, a side of 0,
  // a reference to that refused block, and a sound square of 70. A failure costs a symbol its
  // block, but the symbol itself and those after it are still read.
  CSymbolList symbols = ReadForm(FormWith(kTaggedTag, {{},
                                                       DataChunk("drxx", {1}),
                                                       DataChunk("drbb", {1}),
                                                       square(Bytes().I32(1).I32(0)),
                                                       square(Bytes().I32(-1)),
                                                       square(Bytes().I32(0).I32(70))}),
                                 LoadStatus::DataBlockNotRead);
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_EQ(symbols.back()->GetBounds(), (CRect{0, 0, 70, 70}));
  symbols.pop_back();
  for (const auto& symbol : symbols) EXPECT_EQ(BlockOf(symbol), nullptr);
}

TEST(EmbeddedSymbol, AReaderServiceMayDecline) {
  // This service reads the whole block instead of only making an object for it. Null means that it
  // declines, and the block is then kept as a tagged one rather than dropped.
  const ScopedService reader(RiffDataBlockReader(0x44), [](CDocArchive& in) {
    const auto block = MakeRef<Square>();
    return block->ReadRiff(in) ? block : nullptr;
  });
  const Bytes start = Bytes().U32(0x440002).I32(0);
  const CSymbolList symbols =
      ReadForm(FormWith(kTaggedTag, {DataChunk("drbb", Bytes(start).I32(9)),
                                     DataChunk("drbb", Bytes(start).Field(0, {5}))}));
  EXPECT_EQ(symbols.front()->GetBounds(), (CRect{0, 0, 9, 9}));
  EXPECT_TRUE(BlockOf(symbols.back())->IsTagged());
}

TEST(EmbeddedSymbol, StreamFormAndFrames) {
  const ScopedService factory(StreamDataBlockFactory(0x44),
                              [](CDocArchive&) { return MakeRef<Square>(); });
  // The first byte tells the kind: 2 for no block, 1 for a tagged one and 0 for another; then
  // comes the component. The last two records define block 3 and refer to it as -3, so the symbols
  // must be taken from the reader in this order.
  StreamReader in(StreamSymbolBytes(0, 4, {2})
                      .Add(StreamSymbolBytes(0, 4, Bytes{1, 9}.I32(0).Repeat(7)))
                      .Add(StreamSymbolBytes(0, 4, Bytes{0, 9}.I32(0).Record({7, 8})))
                      .Add(StreamSymbolBytes(0, 4, Bytes{0, 0x44}.I32(3).I32(50)))
                      .Add(StreamSymbolBytes(0, 4, Bytes{0, 0x44}.I32(-3))));
  EXPECT_EQ(BlockOf(NextStreamSymbol(in)), nullptr);
  EXPECT_TRUE(BlockOf(NextStreamSymbol(in))->IsTagged());
  const auto plain = NextStreamSymbol(in), square = NextStreamSymbol(in);
  EXPECT_EQ(Bytes(BlockOf(plain)->bytes()), (Bytes{7, 8}));
  EXPECT_EQ(BlockOf(plain)->class_id(), 0x9000cu);
  EXPECT_EQ(BlockOf(NextStreamSymbol(in)), BlockOf(square));

  CRenderContext context;
  const RecordingDevice& device = RecordingDevice::AttachTo(context);
  square->Move({100, 0});
  EXPECT_TRUE(plain->Draw(context, PaintFlag::EmbeddedAsFrames) &&
              square->Draw(context, PaintFlag::EmbeddedAsFrames));
  // The plain block has no known extent, so its Draw succeeds without output; the one call is the
  // frame of the square, 0 to 50 moved by 100.
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0].shapes.Bounds(), (CRect{100, 0, 150, 50}));
}

}  // namespace
}  // namespace tvn::test
