/*
 * Reads property sets from both archive forms and checks which values come back by number and by
 * name. The RIFF form is tested in both directions, with its output compared byte for byte; the
 * stream form is fed one item of each kind and then damaged ones. Numbers and texts are looked up
 * through separate getters, and some values can be had from both.
 */
#include "archive/property_set.h"

#include <gtest/gtest.h>

#include "support/archives.h"

namespace tvn {
namespace {

using namespace test;

// An item is a group with its key in field 0x11 and its value in field 0x12; the group's tag tells
// whether each is a number or a text.
Bytes Entry(uint32_t tag, const Bytes& key, const Bytes& value) {
  return Bytes().Group(tag, Bytes().Field(0x11, key).Field(0x12, value));
}

TEST(PropertySet, ReadsAndWritesTheRiffForm) {
  const Bytes items = Bytes()
                          .Field(0x10, {1, 0})
                          .Add(Entry(0x80000016, {1, 0}, Bytes().Text("one")))
                          .Add(Entry(0x80000018, {40, 0}, {7, 1}))
                          .Add(Entry(0x80000014, Bytes().Text("Age"), {9, 0}))
                          .Add(Entry(0x80000012, Bytes().Text("Name"), Bytes().Text("Kelp")));
  // An item without a key is dropped along with its unknown field 0x77, so the written bytes below
  // equal the items alone.
  const Bytes keyless = Bytes().Group(0x80000018, Bytes().Field(0x12, {5, 0}).Field(0x77, {1}));
  // The reader starts inside the set's group, after its opening tag, so the input ends with the
  // closing tag 0x80000011.
  RiffReader in(Bytes(keyless).Add(items).U32(0x80000011));
  CPropertySet set;
  set.SetStringByName("Name", "replaced");
  ASSERT_TRUE(set.ReadRiff(in));
  EXPECT_FALSE(set.IsVisible());
  EXPECT_EQ(set.GetNumber(1), 1);
  EXPECT_EQ(set.GetString(1), "one");
  // The bytes 7, 1 are little-endian: 7 + 256.
  EXPECT_EQ(set.GetNumber(40), 263);
  EXPECT_EQ(set.GetStringByName("Age"), "9");
  EXPECT_FALSE(set.GetStringByName("name"));
  EXPECT_EQ(WrittenRiff([&](auto& out) { return CPropertySet(set).WriteRiff(out); }),
            Bytes().Group(0x80000010, items));
}

TEST(PropertySet, ReadsAndWritesEveryKindOfTheStreamForm) {
  const Bytes items = Bytes{1, 2}
                          .U8(4)
                          .U16(30)
                          .Record({'t'})
                          .U8(5)
                          .U16(31)
                          .U16(5)
                          .U8(7)
                          .U16(40)
                          .U32(70000)
                          .U8(2)
                          .Record({'a'})
                          .Record({'x'})
                          .U8(3)
                          .Record({'b'})
                          .U16(6)
                          .U8(0x86)
                          .Record({'c'})
                          .I32(-1);
  StreamReader in(Bytes().Record(items));
  CPropertySet set;
  ASSERT_TRUE(set.ReadStream(in));
  EXPECT_FALSE(set.IsVisible());
  EXPECT_EQ(set.GetString(30), "t");
  EXPECT_EQ(set.GetNumber(31), 5);
  // The numeric getter gives the low 16 bits, 70000 - 65536 = 4464, while the text keeps the whole
  // number.
  EXPECT_EQ(set.GetNumber(40), 4464);
  EXPECT_EQ(set.GetString(40), "70000");
  EXPECT_EQ(set.GetStringByName("a"), "x");
  EXPECT_EQ(set.GetStringByName("b"), "6");
  EXPECT_EQ(set.GetStringByName("c"), "-1");
  // The form is only read: its writer fails and writes nothing, into any archive.
  EXPECT_EQ(WrittenRiff([&](auto& out) { return !set.WriteStream(out); }), Bytes());
}

TEST(PropertySet, RefusesDamagedItemsAndOverlongTexts) {
  const std::string long_text(65536, 'x');
  // In turn: an unknown kind 8; an item cut by its record's length of 2, though its other bytes
  // follow; a text one byte longer than a 16-bit length can tell.
  for (const Bytes& record : {Bytes{1, 8}, Bytes{2, 5, 40, 0, 1, 0},
                              Bytes().Record(Bytes{4, 9, 0}.Record(Bytes().Text(long_text)))}) {
    StreamReader in(record);
    EXPECT_FALSE(CPropertySet().ReadStream(in));
  }
  CPropertySet set;
  const auto write = [&](auto& out) { return set.WriteRiff(out); };
  set.SetString(9, long_text);
  EXPECT_FALSE(WrittenRiff(write));
  // Setting no text removes the property, and an empty set writes not even its group.
  set.SetString(9, std::nullopt);
  EXPECT_EQ(WrittenRiff(write), Bytes());
}

}  // namespace
}  // namespace tvn
