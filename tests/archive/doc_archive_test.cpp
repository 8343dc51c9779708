/*
 * Tests the base that the archives share: how it ranks statuses, numbers objects and stored words,
 * and keeps damaged input from growing memory or the stack. The stream tests then decode small
 * files built byte by byte and see how a header or a cut body is judged. The last test has a
 * component keep bytes it does not interpret and write them back. Inputs and expected outputs come
 * from the same byte builders, so both can be compared exactly.
 */
#include <gtest/gtest.h>

#include "archive/doc_component.h"
#include "support/archives.h"

namespace tvn {
namespace {

using namespace test;

// The number makes distinct types of one body, so a lookup can ask for the wrong type of an object
// that exists.
template <int>
struct Body : CRefObject {
  CRefPtr<CRefObject> Clone() const override { return nullptr; }
};

TEST(DocArchive, KeepsTheFirstStatusOfTheMostSevereClass) {
  using enum LoadStatus;
  std::vector<LoadStatus> told;
  const ScopedService hook(StatusReportHook, [&](LoadStatus status) { told.push_back(status); });
  CRiffArchive archive;
  for (auto status : {NewerMinorVersion, FieldSkipped, TransferFailed, OutOfMemory, NotRiff})
    archive.ReportStatus(status);
  // FieldSkipped does not outrank NewerMinorVersion, nor do the last two outrank TransferFailed;
  // the hook hears just the reports that change the status.
  EXPECT_EQ(told, (std::vector{NewerMinorVersion, TransferFailed}));
  EXPECT_EQ(archive.status(), TransferFailed);
}

TEST(DocArchive, AReferenceFindsOnlyALiveObjectOfItsType) {
  CRiffArchive archive;
  archive.AddObject(kInt32Max, MakeRef<Body<0>>());
  const auto body = archive.GetObject<Body<0>>(-kInt32Max);
  ASSERT_TRUE(body);
  EXPECT_FALSE(archive.GetObject<Body<1>>(-kInt32Max));
  // kInt32Min has no positive counterpart in 32 bits, so plain negation cannot turn it into an
  // object's number.
  for (int32_t reference : {0, -1, kInt32Min, kInt32Max})
    EXPECT_FALSE(archive.GetObject<Body<0>>(reference));

  // A new object gets the next positive number, a known one its number negated. The object added
  // under kInt32Max does not move this count.
  EXPECT_EQ(archive.FindOrAddObject(body.GetPtr()), 1);
  EXPECT_EQ(archive.FindOrAddObject(body.GetPtr()), -1);
  // Stored words are numbered among the objects, whatever their value.
  EXPECT_EQ(archive.FindOrAddStoredReference(1), 2);
  EXPECT_EQ(archive.FindOrAddObject(MakeRef<Body<1>>().GetPtr()), 3);
  EXPECT_EQ(archive.FindOrAddStoredReference(1), -2);
  archive.ResetObjects();
  EXPECT_EQ(body->RefCount(), 1u);
  EXPECT_EQ(archive.FindOrAddStoredReference(1), 1);
}

TEST(DocArchive, AFileCanForceNeitherAllocationNorRecursion) {
  RiffReader in(Bytes().Repeat(100));
  std::vector<CPoint> points;
  EXPECT_FALSE(in.ReadArray(points, 0x3fffffff));
  EXPECT_EQ(points.capacity(), 0u);

  // Counts the levels granted. The second run reaches the limit again because each guard returns
  // its level as the recursion unwinds.
  const std::function<int()> depth = [&] {
    const ScopedNesting nesting(in);
    return nesting ? 1 + depth() : 0;
  };
  EXPECT_EQ(depth(), ScopedNesting::kLimit);
  EXPECT_EQ(depth(), ScopedNesting::kLimit);
  EXPECT_TRUE(in.HasError());
}

TEST(StreamArchive, ReadsLengthsAndACompressedBody) {
  // A count with the high bit set repeats one byte, otherwise that many bytes follow as they are:
  // 0x83 'A' is AAA, 0x80 'x' is nothing, 2 takes BC and 7 takes the lengths. Those use one, two
  // or four bytes: 5; 0x81 2 is 0x0102, or 258; 0xc0 1 0 0 is 65536.
  const Bytes file = DrawingStream({}, true).Add(
      {0x83, 'A', 0x80, 'x', 2, 'B', 'C', 7, 5, 0x81, 2, 0xc0, 1, 0, 0});
  CStreamArchive in;
  std::string text;
  ASSERT_TRUE(in.Open(OpenMemorySource(file)) && in.ReadText(text, 5));
  EXPECT_EQ(text, "AAABC");
  uint32_t length;
  for (uint32_t expected : {5, 258, 65536})
    EXPECT_TRUE(in.ReadLength(length) && length == expected);
  // Positions count expanded bytes after the 16 of the header: 5 of text and 1 + 2 + 4 of lengths.
  EXPECT_EQ(in.GetPosition(), 16u + 12);
  EXPECT_FALSE(in.Read(length));
  EXPECT_EQ(in.status(), LoadStatus::None);
  EXPECT_FALSE(in.ReadLength(length));
  EXPECT_EQ(in.status(), LoadStatus::TransferFailed);
}

TEST(StreamArchive, ALongBodyReadsAlikePlainAndCompressedAndACutOneIsAnError) {
  Bytes body;
  for (int i = 0; i < 300; ++i) body.Repeat(i, i).U32(i * 2654435761u);
  for (bool compressed : {false, true}) {
    StreamReader in(body, compressed);
    Bytes rest;
    EXPECT_TRUE(in.SkipBytes(5000) && in.ReadArray(rest, body.size() - 5000) && in.AtEnd());
    EXPECT_EQ(rest, Bytes(std::span(body).subspan(5000)));
  }
  // Three plain bytes are promised and one is there; even that one is not handed out.
  const Bytes cut = DrawingStream({}, true).Add({3, 'A'});
  CStreamArchive in;
  EXPECT_TRUE(in.Open(OpenMemorySource(cut)) && !in.SkipBytes(1) && in.HasError());
}

TEST(StreamArchive, JudgesItsHeader) {
  const std::tuple<int, uint8_t, bool, LoadStatus> cases[] = {
      {13, 6, false, LoadStatus::NewerMajorVersion},
      {14, 1, true, LoadStatus::NewerMinorVersion},
      {11, 'S', false, LoadStatus::None}};
  for (const auto& [at, value, opens, status] : cases) {
    Bytes file = DrawingStream({});
    file[at] = value;
    CStreamArchive in;
    EXPECT_EQ(in.Open(OpenMemorySource(file)), opens);
    EXPECT_EQ(in.status(), status);
  }
}

TEST(RawComponent, KeepsItsListAsStoredAndRefusesACutOne) {
  const Bytes list = List("zzzz", Chunk("blob", Bytes().Text("abcdef")));
  const Bytes file = RiffForm(list);
  RiffReader in(RiffReader::Form{file});
  CDocComponent component;
  ASSERT_TRUE(component.ReadRiff(in, FourCc("zzzz")));
  EXPECT_EQ(WrittenForm([&](CRiffArchive& out) {
              return out.Ascend() && component.Clone()->WriteRiff(out);
            }),
            RiffForm(Chunk("data", {}).Add(list)));

  RiffReader cut(RiffReader::Form{file.First(file.size() - 1)});
  EXPECT_FALSE(component.ReadRiff(cut, 0));

  // The second record claims far more bytes than remain, so the later read must fail.
  StreamReader stream(Bytes().Record({1, 2}).Length(0x3fffffff));
  EXPECT_TRUE(component.ReadStream(stream, 0));
  EXPECT_EQ(Bytes(component.kept_bytes()), (Bytes{1, 2}));
  EXPECT_EQ(WrittenRiff([&](auto& out) { return !component.WriteStream(out); }), Bytes());
  EXPECT_FALSE(component.ReadStream(stream, 0));
}

}  // namespace
}  // namespace tvn
