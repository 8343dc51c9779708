/*
 * Checks the two lower stages of reading: LegacyInputState cuts a stream into opcodes and bodies,
 * and LegacyObjectReader turns these into LegacyRecord values. Tests on raw bytes use Input, which
 * owns a memory block and the state that reads it. Tests on objects use the Read helpers, which
 * build a stream, open it through Input and return its first object, or nothing when the object is
 * refused. The level given to Read replaces the one the stream was opened with, so the same object
 * can be read by the rules of several levels.
 */
#include <gtest/gtest.h>

#include "base/handles.h"
#include "base/service_table.h"
#include "import/legacy/object_reader.h"
#include "import/legacy/text_block.h"
#include "support/legacy_file.h"

namespace tvn::test {
namespace {

using Object = LegacyObject;

class Input {
 public:
  // Takes a complete memory block, header included, so that a test can also damage the header. Of
  // adds a proper header to a bare stream.
  explicit Input(const Bytes& block)
      : block_(CopyToGlobal(block)), state_(LegacyInputState::OpenMemory(block_.get())) {}
  static Input Of(const Bytes& stream) { return Input(LegacyMemoryBlock(stream)); }

  bool IsOpen() const { return state_ != nullptr; }
  // Only valid when IsOpen is true, since a refused stream leaves no state behind.
  LegacyInputState& operator*() { return *state_; }
  LegacyInputState* operator->() { return state_.get(); }

  // The opcode of the next record, then its body; only the opcode when the body is cut.
  Bytes Next() {
    // The opcode is peeked before the body is read, because reading the body moves on to the next
    // record. At the end of the stream the result is the single byte 0xfe.
    Bytes record = Bytes().U8(static_cast<uint8_t>(state_->PeekOpcode()));
    if (const auto body = state_->ReadRecordBody()) record.Add(*body);
    return record;
  }

 private:
  // Declared before state_, so that it is filled first and released last: the state is opened on
  // this handle.
  UniqueGlobal block_;
  std::unique_ptr<LegacyInputState> state_;
};

std::optional<LegacyRecord> Read(const LegacyFile& file, int level = 0) {
  Input input = Input::Of(file.Build());
  // Has to come after opening, which sets a level from the version in the stream.
  input->SetLevel(level);
  return LegacyObjectReader(*input).ReadLegacyObjectRecord();
}

std::optional<LegacyRecord> Read(const Object& object, int level = 0) {
  return Read(LegacyFile().Add(object), level);
}

const Object kSquare = Object::Box(10, {0, 0, 100, 100});

TEST(LegacyInput, OpensOnlyKnownVersions) {
  // A stream starts with a record of size 1, opcode 0xff and the version as its body.
  EXPECT_EQ(Input::Of({1, 0xff, 2}).Next(), Bytes{0xfe});
  EXPECT_EQ(Input::Of({1, 0xff, 1})->level(), 1);
  for (const Bytes& stream :
       {Bytes{1, 0xff, 3}, {1, 0xff, 0}, {1, 0xff}, {2, 0xff, 2, 0}, {1, 7, 2}, {}}) {
    // Refused in turn: version 3, version 0, no version, a first record of two bytes, another
    // opcode, and an empty stream.
    EXPECT_FALSE(Input::Of(stream).IsOpen());
  }
}

TEST(LegacyInput, FramesAndUnpacksRecords) {
  // The size counts unpacked bytes: 0xff, 5, 0x41 stands for five "A", and with the "B" that makes
  // 6. In the second record a run of none is followed by nine spaces, of which only the 4 that fit
  // are taken. The third has the long size, 0xff and then 16 bits, and opcode 100, whose body is
  // not unpacked. The fourth promises 5 bytes and has 2.
  Input packed = Input::Of(Bytes{1, 0xff, 2}
                               .Add({6, 3, 0xff, 5, 0x41, 0x42})
                               .Add({4, 3, 0xff, 0, 9, 0xff, 9, 0x20})
                               .Add({0xff, 3, 0, 100, 0xff, 2, 7})
                               .Add({5, 3, 1, 2}));
  EXPECT_EQ(packed.Next(), Bytes{3}.Text("AAAAAB"));
  EXPECT_EQ(packed.Next(), Bytes{3}.Text("    "));
  EXPECT_EQ(packed.Next(), (Bytes{100, 0xff, 2, 7}));
  EXPECT_EQ(packed.Next(), Bytes{3});
  EXPECT_EQ(packed.Next(), Bytes{0xfe});

  Input plain = Input::Of({1, 0xff, 1, 0xff, 3, 0, 9, 9, 3, 0xff, 2, 7, 1, 0, 1});
  // In version 1 the body of opcode 3 is not packed either: 0xff, 2, 7 stays three bytes.
  EXPECT_EQ(plain.Next(), (Bytes{3, 0xff, 2, 7}));
  EXPECT_EQ(plain->PeekOpcode(), LegacyOpcode::End);
}

TEST(LegacyInput, SkipsAndReadsAcrossItsBufferAndReportsWhatItRead) {
  Bytes large;
  // The values stop at 250, so 0xff, which starts a run in a packed body, does not occur. A period
  // of 251 also fits no power of two, so data taken from the wrong part of a buffer would differ.
  for (int i = 0; i < 40000; ++i) large.U8(i % 251);
  const Bytes stream = LegacyFile().Add(100, large).Add(3, large).Add(101, large).Build();
  size_t reported = 0;
  const ScopedService progress(LoadProgressHook, [&](uint32_t count) { reported += count; });
  Input input = Input::Of(stream);
  // Asking for an opcode passes over the records before it, here 100 and 3.
  EXPECT_EQ(input->PeekOpcode(LegacyOpcode{101}), LegacyOpcode{101});
  EXPECT_EQ(input.Next(), Bytes{101}.Add(large));
  EXPECT_EQ(input->PeekOpcode(), LegacyOpcode::End);
  // One of the two bodies passed over is missing from the count: its 40000 bytes were stepped over
  // without being reported.
  EXPECT_EQ(reported, stream.size() - large.size());
}

TEST(LegacyInput, AReadErrorIsNotTheEndOfTheStream) {
  // Claims nine bytes but cannot deliver any, like a disk that fails after the file was opened.
  struct Unreadable : ByteSource {
    uint64_t Size() const override { return 9; }
    bool Fetch(uint64_t, std::span<uint8_t>) override { return false; }
  };
  LegacyInputState input(std::make_unique<Unreadable>(), 0, 9);
  EXPECT_FALSE(LegacyObjectReader(input).ReadLegacyObjectRecord());
  // None, unlike End, says that the reading broke off. A caller that took it for the end would
  // keep a partial drawing as if it were complete.
  EXPECT_EQ(input.PeekOpcode(), LegacyOpcode::None);
  EXPECT_TRUE(input.failed());
}

TEST(LegacyInput, KeepsWithinAMemoryBlock) {
  const Bytes stream{1, 0xff, 2, 1, 24, 7, 1, 24, 8};
  // The header gives a stream of 6 bytes after 3 + 2 = 5 bytes to skip. Six bytes end just behind
  // the record 1, 24, 7, so the next one is out of reach although it is in the block.
  Input skipping(Bytes{0}.U32(6).U16(3).U16(2).Repeat(5, 9).Add(stream));
  EXPECT_EQ(skipping.Next(), (Bytes{24, 7}));
  EXPECT_EQ(skipping.Next(), Bytes{0xfe});

  // A stream size larger than the block is cut down to what is there. The record then promises
  // 65535 bytes and has none, so only its opcode comes back.
  Input boasting(Bytes{0}.U32(0xffffffff).U32(0).Add({1, 0xff, 2, 0xff, 0xff, 0xff, 100}));
  EXPECT_EQ(boasting.Next(), Bytes{100});
  // The bytes to skip, 2 * 65535, lead past the end of the block.
  EXPECT_FALSE(Input(Bytes{0}.U32(9).U16(0xffff).U16(0xffff).Add(stream)).IsOpen());
  EXPECT_FALSE(Input(Bytes{0, 1}).IsOpen());
}

TEST(LegacyObjects, TakeOnlySubRecordsThatFit) {
  Object line = Object::Points(8, {{10, 10}, {-20, 30}, {50, 60}});
  // Points are moved so that the smallest x and y become 0. Here these are -20 and 10, so (10, 10)
  // becomes (30, 0).
  EXPECT_EQ(Read(line)->Get<LegacyPoints>()->points,
            (std::vector<CPoint>{{30, 0}, {0, 20}, {70, 50}}));
  line.following[0].body.resize(10);
  EXPECT_FALSE(Read(line));

  Object text = Object::Text({}, "abc", 10);
  // A later text record replaces the earlier one but is cut to the 3 characters the object
  // announced. One with fewer characters gets the object refused.
  EXPECT_EQ(Read(Object(text).Then(8, Bytes().Text("wxyz")))->Get<LegacyText>()->text, "wxy");
  EXPECT_FALSE(Read(text.Then(8, Bytes().Text("w"))));

  Object square = kSquare;
  // These sub-records do not suit a rectangle. They must be passed over without changing its type
  // or hiding the name that follows.
  for (const uint8_t opcode : {6, 8, 20, 32, 35, 36}) square.Then(opcode, Bytes().Repeat(12, 1));
  const auto read = Read(square.Then(4, Bytes().Text("last")));
  EXPECT_EQ(read->type, LegacyType::Rectangle);
  EXPECT_EQ(read->name, "last");
  EXPECT_FALSE(Read(square.Then(31, Bytes().Repeat(14))));
}

TEST(LegacyObjects, GroupsHoldTheirUsefulChildren) {
  // The empty text and the box whose right edge lies left of its left edge are dropped. The
  // remaining child is moved by the group's origin: 150 - 100 = 50 and 250 - 200 = 50.
  const auto group = Read(LegacyFile()
                              .Group(3, {100, 200, 300, 400})
                              .Add(Object::Text({}, "", 10))
                              .Add(Object::Box(10, {150, 250, 300, 400}))
                              .Add(Object::Box(10, {9, 0, 8, 5})));
  EXPECT_EQ(group->origin, (CPoint{100, 200}));
  EXPECT_EQ(group->Get<LegacyGroup>()->frame, (CRect{0, 0, 200, 200}));
  ASSERT_EQ(group->Get<LegacyGroup>()->children.size(), 1u);
  EXPECT_EQ(group->Get<LegacyGroup>()->children[0].bounds, (CRect{50, 50, 200, 200}));

  // The number of children comes from the file, so a huge one must end in a refusal when the
  // children run out.
  EXPECT_FALSE(Read(LegacyFile().Group(0xffffffff, {}).Add(kSquare)));
  EXPECT_FALSE(Read(Object::Parent(28, {}, {kSquare})));
}

TEST(LegacyObjects, DoNotNestWithoutLimit) {
  // The item announces one object, so each text block takes the next object in the file as its
  // child. Groups and text blocks are thus two separate ways to nest, and both need the limit.
  const Object holder =
      Object::TextBlock({}, {.runs = {{{}, LegacyItem(13, Bytes().I16(1).U32(0))}}});
  for (const int depth : {20, 2000}) {
    LegacyFile groups, texts;
    for (int i = 0; i < depth; ++i) {
      groups.Group(1, {});
      texts.Add(holder);
    }
    EXPECT_EQ(Read(groups.Add(kSquare)).has_value(), depth == 20);
    EXPECT_EQ(Read(texts.Add(kSquare)).has_value(), depth == 20);
  }
}

TEST(LegacyObjects, FirstLevelShapesGetTheirPenFromATable) {
  // The index sits above the lowest three bits of the flags: 2 gives 2 << 3 | 1 = 0x11.
  const auto with_index = [](Object object, int index) {
    return *Read(object.With(&Object::flags, index << 3 | 1).With(&Object::line_ends, 0x11), 1);
  };
  const LegacyRecord rounded =
      with_index(Object::Box(11, {0, 0, 100, 100}).Fill(0x40, 0xffffff), 2);
  EXPECT_EQ(rounded.pen_width, 30);
  // Half of the pen width of 30.
  EXPECT_EQ(rounded.margins, (CRect{15, 15, 15, 15}));
  EXPECT_EQ(rounded.bounds, (CRect{0, 0, 100, 100}));
  EXPECT_EQ(rounded.flags.bits(), 0x81);
  EXPECT_EQ(rounded.back_color, 0u);
  EXPECT_EQ(rounded.Get<LegacyRectangle>()->corner_radius, 120);

  // A box 10 wide is widened to 120 around its middle: 5 - 60 = -55 and 5 + 60 = 65. The height of
  // 200 is enough and stays.
  EXPECT_EQ(with_index(Object::Box(10, {0, 0, 10, 200}), 5).bounds, (CRect{-55, 0, 65, 200}));
  const LegacyRecord line = with_index(Object::Line({}, {40, 50}), 31);
  EXPECT_EQ(line.pen_width, 0);
  EXPECT_EQ(line.line_ends, 0);
  EXPECT_EQ(line.back_color, 0xffffffu);
  EXPECT_EQ(line.Get<LegacyLine>()->end, CPoint{});

  const auto text = with_index(Object::Text({}, "a", 10, 0, 5, 20).With(&Object::type, 12), 3);
  EXPECT_EQ(text.type, LegacyType::Text);
  // The flags go in as 3 << 3 | 1 = 0x19, and bit 0x10 is gone afterwards.
  EXPECT_EQ(text.flags.bits(), 0x09);
  EXPECT_EQ(text.Get<LegacyText>()->alignment, 0);
}

TEST(LegacyObjects, FirstLevelGroupsAreRefitted) {
  // Stored as 100 wide, with its origin in the middle; its child is 200 wide.
  const auto group =
      Read(Object::Parent(2, {0, 0, 100, 100}, {Object::Box(10, {-100, 0, 100, 100})})
               .With(&Object::origin, CPoint{50, 0})
               .With(&Object::stretch, CPoint{100, 0}),
           1);
  EXPECT_EQ(group->origin, (CPoint{50, 0}));
  EXPECT_EQ(group->bounds, (CRect{0, 0, 100, 100}));
  // The frame is the bounds seen from the origin, 0 - 50 and 100 - 50. The child's 200 units do
  // not widen it.
  EXPECT_EQ(group->Get<LegacyGroup>()->frame, (CRect{-50, 0, 50, 100}));
}

TEST(LegacyObjects, MiddleLevelsDeriveTheirMargins) {
  Object arrow = Object::Line({}, {9, 9}).Pen(0, 21).With(&Object::line_end_size, 5);
  // At level 2 the margin is half the pen, 21 / 2 = 10. With a line end at level 3 its size of 5
  // is added. At level 4 nothing is derived unless the body has 68 bytes.
  EXPECT_EQ(Read(arrow, 2)->margins.left, 10);
  arrow.line_ends = 1;
  EXPECT_EQ(Read(arrow, 3)->margins.left, 15);
  EXPECT_EQ(Read(arrow, 4)->margins.left, 0);
  EXPECT_EQ(Read(arrow.With(&Object::body_size, 68), 4)->margins.left, 15);
}

TEST(LegacyObjects, TextBlocksJoinRunsExtensionAndObjects) {
  const LegacyBlockData data{
      .runs = {{{1, 2, 3, 4}, LegacyItem(13, Bytes().I16(3)), 2, 5, 6, 7, 8, {9, 10}},
               {{}, LegacyTextItemBytes("x")}},
      .flags = 8,
      .angle = 900,
      .font = LegacyFontBytes(4, 3, -50),
      .layout = 0x10,
      .extended = true,
      .spacing = {11, 12}};
  Object object = Object::TextBlock({}, data);
  const auto record = Read(Object(object).Then(kSquare));
  EXPECT_TRUE(record->Get<LegacyBlockText>()->column_form);
  const LegacyTextBlock& block = *record->Get<LegacyBlockText>()->block;
  EXPECT_EQ(block.vertical_align, LegacyAlign::Far);
  EXPECT_EQ(std::tuple(block.angle, block.default_font.slot, block.default_font.height),
            std::tuple(900, 4, -50));
  EXPECT_EQ(block.default_spacing, (LegacySpacing{11, 12}));
  const LegacyTextRun& run = block.runs.at(0);
  EXPECT_EQ(std::tuple(run.left, run.right, run.alignment, run.first_line, run.extra_line_spacing,
                       run.space_before, run.space_after, run.origin, run.box),
            std::tuple(1, 3, 2, 5, 6, 7, 8, CPoint{9, 10}, CRect{1, 2, 3, 4}));
  // The table announces three objects but one follows. Both numbers are kept, and the missing
  // objects are not an error.
  EXPECT_EQ(std::pair(block.object_count, block.objects.size()), std::pair(3, size_t{1}));

  // The header, each run's data and the extension must all have their sizes.
  for (size_t i = 0; i < object.following.size(); ++i) {
    Object damaged = object;
    damaged.following[i].body.pop_back();
    EXPECT_FALSE(Read(damaged)) << i;
  }
  // The last record is the extension, which held the origin (9, 10). Without it the vertical
  // origin is the top of the run's box, 2.
  object.following.pop_back();
  EXPECT_EQ(Read(object)->Get<LegacyBlockText>()->block->runs[0].origin, (CPoint{0, 2}));
}

TEST(LegacyObjects, TextItemsStayWithinTheirData) {
  for (const int length : {-3, 2}) {
    // A valid item of kind 8 is followed by one whose length is negative or, with 2, greater than
    // the single byte left. The first is still taken.
    const Bytes data = LegacyItem(8).U8(4).I16(length).U8(0);
    ByteReader items(data);
    EXPECT_EQ(TakeTextItem(items)->kind, LegacyItemKind::DefaultFont);
    EXPECT_FALSE(TakeTextItem(items));
  }
}

TEST(LegacyObjects, ImagesAreCheckedBeforeTheyAreMade) {
  const auto image_of = [](const Object& object) {
    return Read(object)->Get<LegacyBitmap>()->image;
  };
  Object mono = Object::Image({}, {8, 2}, 1, 1, {0xf0, 0x0f}).Pen(0x0000ff);
  EXPECT_EQ(Read(mono)->type, LegacyType::Image);
  EXPECT_EQ(image_of(mono)->palette()[0], EngineColorRed);
  EXPECT_EQ(image_of(mono)->palette()[1], EngineColorWhite);
  // Rows are turned upside down and padded to four bytes each, so 0x0f of the second row comes
  // first.
  EXPECT_EQ(Bytes(image_of(mono)->pixels()), Bytes().U32(0x0f).U32(0xf0));
  EXPECT_TRUE(image_of(mono)->IsTransparent());
  EXPECT_FALSE(image_of(mono.With(&Object::flags, 0x80))->IsTransparent());

  EXPECT_FALSE(image_of(Object::Image({}, {9, 2}, 1, 1, {1, 2})));  // Rows too narrow.
  EXPECT_FALSE(image_of(Object::Image({}, {1, 2}, 8, 1, {1, 2})));  // No palette.
  // Two bits to a pixel are refused even with a palette.
  EXPECT_FALSE(image_of(Object::Image({}, {1, 2}, 2, 1, {1, 2}, {0, 0, 0, 0})));
  mono.following.pop_back();
  // Without its pixel record the object is still read and lacks just the image. The two cases
  // below fail as whole objects.
  EXPECT_FALSE(image_of(mono));
  EXPECT_FALSE(Read(mono.Then(35, Bytes().Repeat(8))));
  EXPECT_FALSE(Read(Object::Image({}, {1, 2}, 32, 1, Bytes().Repeat(8), {0})));
}

}  // namespace
}  // namespace tvn::test
