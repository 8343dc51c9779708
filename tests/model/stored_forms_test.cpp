/*
 * Checks how page lists, symbols, attribute sets and typed values are stored, with sound and with
 * damaged input. The RIFF tests build bytes by hand or take them from FormOf, read them with
 * ReadPageList or ReadRecords, and often compare what is written back, since equal bytes show that
 * the read lost nothing. The stream tests go one way, from a stream made by hand to the symbols or
 * records that it gives. Much depends on sharing: a symbol is stored once and later named by its
 * negated id, and readers must cope with ids that lead nowhere.
 */
#include <gtest/gtest.h>

#include "attributes/wide_pen.h"
#include "model/pages/page_list.h"
#include "model/record_bytes.h"
#include "model/sample_symbols.h"
#include "model/symbol_factory.h"
#include "model/typed_value.h"
#include "render/attributes/invisible_attributes.h"
#include "support/archives.h"

namespace tvn {
namespace {

using namespace test;

Bytes SymbolRecord(int32_t id, uint32_t class_tag, const Bytes& fields = {}) {
  return Bytes().Group(0xc0000050, Bytes().I32(id).Group(class_tag, fields));
}
// Names an earlier symbol by its negated id, so Reference(1) stores -1. The class tag is a group's
// even where the id belongs to a geometry or to nothing.
Bytes Reference(int32_t id) { return SymbolRecord(-id, 0x80000056); }
Bytes GroupRecord(int32_t id, const Bytes& children) {
  return SymbolRecord(id, 0x80000056, Bytes().Group(0x80000046, children));
}

// The list that the records make; nothing when the read fails or ends in an error.
std::optional<CSymbolList> ReadRecords(const Bytes& records) {
  RiffReader in(Bytes(records).U32(0x80000047));
  CSymbolList list;
  if (!list.ReadRiff(in) || in.HasError()) return std::nullopt;
  return list;
}

// Gives null unless the read succeeds and ends in exactly the given status, so an unexpected
// warning counts as a failure too. A data chunk stands before the dids list in the form, so the
// reader has to ascend before it can descend into the list.
std::unique_ptr<CPageList> ReadPageList(const Bytes& form, LoadStatus status = LoadStatus::None) {
  RiffReader in(RiffReader::Form{form});
  ChunkName name = ListChunk("dids");
  auto list = std::make_unique<CPageList>();
  const bool ok =
      in.Ascend() && in.Descend(name) == DescendResult::Entered && list->ReadRiff(in, name.tag);
  return ok && in.status() == status ? std::move(list) : nullptr;
}

// A failed write ends the test with the exception that value() throws on an empty optional.
Bytes FormOf(const CPageList& list) {
  return WrittenForm([&](CRiffArchive& out) { return out.Ascend() && list.WriteRiff(out); })
      .value();
}

TEST(StoredForms, APageListIsWrittenAsItsFormSays) {
  CPageList list;
  list.current_page = 0;
  const auto group = Group({});
  // The move goes into the transform of field 219 and the origin into field 80, which would be
  // left out if the origin were zero and there were no links.
  group->Move({3, 0});
  group->SetOrigin({1, 2});
  // Listing the group twice makes it shared, so it is written once with id 1 and then as a
  // reference.
  list.AddPage().AddLayer().symbols = {group, group};

  const Bytes style =
      Bytes().Group(0x80000042, Bytes().Group(0x80000044, {}).Field(64, Bytes().U32(0)));
  const Bytes transform =
      WrittenRiff([&](auto& out) { return group->GetTransform().Write(out); }).value();
  const Bytes base = Bytes()
                         .Group(0x80000044, {})
                         .Field(219, transform)
                         .Field(80, Bytes().Point({1, 2}).U32(0).U16(0));
  const Bytes symbols =
      SymbolRecord(1, 0x80000056, Bytes().Group(0x80000052, base).Group(0x80000046, {}))
          .Add(Reference(1));
  // The rectangle in field 49 keeps 12700 from each edge: 215900 - 12700 = 203200 and 279400 -
  // 12700 = 266700. Field 52 is an identity matrix of six doubles.
  const Bytes page =
      Bytes(style)
          .Group(
              0x80000032,
              Bytes().Field(
                  49, Bytes().U32(0).Point({215900, 279400}).Rect({12700, 12700, 203200, 266700})))
          .Field(48, Bytes().I16(-1).Repeat(10).I16(-1).Repeat(16))
          .Field(52, Bytes().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0))
          .Group(0x80000040, Bytes(style).Group(0x80000046, symbols));
  const Bytes contents = Bytes().Group(
      0x80000020, Bytes().Group(0x80000000, {}).Field(32, {0, 0}).Group(0x80000030, page));
  EXPECT_EQ(FormOf(list),
            RiffForm(Chunk("data", {}).Add(List("dids", DataChunk("drst", contents)))));
}

TEST(StoredForms, UnknownFieldsAndGroupsInAnyGroupAreSkippedWithAWarning) {
  const Bytes transform = WrittenRiff([](auto& out) { return CTransform().Write(out); }).value();
  const Bytes fill =
      WrittenRiff([](auto& out) { return CSolidFill(EngineColorRed).WriteRiff(out); }).value();
  // The form of a page with a filled rectangle and a group around a line, with `extra` at the end
  // of every group that is read as a list of tags.
  const auto form = [&](const Bytes& extra) {
    const auto with = [&](Bytes contents) { return contents.Add(extra); };
    // Puts the extra bytes in two places, after the fields inside the class group and after that
    // group in the record around it, as both levels are read as lists of tags.
    const auto record = [&](uint32_t record_tag, uint32_t class_tag, const Bytes& fields) {
      return Bytes().Group(record_tag, with(Bytes().I32(0).Group(class_tag, with(fields))));
    };
    const Bytes base =
        Bytes().Group(0x80000052, with(Bytes().Group(0x80000044, {}).Field(219, transform)));
    const Bytes style =
        Bytes().Group(0x80000042, with(Bytes().Group(0x80000044, {}).Field(64, Bytes().U32(0))));
    const Bytes rect =
        record(0xc0000070, 0x8000007c, Bytes().Field(117, Bytes().I32(0).Rect({0, 0, 40, 20})));
    const Bytes line =
        record(0xc0000070, 0x80000074, Bytes().Field(113, Bytes().Point({0, 0}).Point({30, 30})));
    const Bytes box =
        record(0xc0000050, 0x8000005c,
               Bytes(base).Group(0x800000c0, with(Bytes().Field(0xc2, fill))).Add(rect));
    const Bytes group = record(
        0xc0000050, 0x80000056,
        Bytes(base).Group(0x80000046, with(record(0xc0000050, 0x8000005c, Bytes(base).Add(line)))));
    const Bytes layer = Bytes().Group(
        0x80000040, with(Bytes(style).Group(0x80000046, with(Bytes(box).Add(group)))));
    const Bytes page =
        Bytes(style)
            .Group(
                0x80000032,
                with(Bytes().Field(
                    49,
                    Bytes().U32(0).Point({215900, 279400}).Rect({12700, 12700, 203200, 266700}))))
            .Field(48, Bytes().I16(-1).Repeat(10).I16(-1).Repeat(16))
            .Field(52, Bytes().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0))
            .Add(layer);
    const Bytes contents = Bytes().Group(
        0x80000020,
        with(Bytes().Group(0x80000000, {}).Field(32, {0, 0}).Group(0x80000030, with(page))));
    return RiffForm(Chunk("data", {}).Add(List("dids", DataChunk("drst", contents))));
  };
  // The plain form must survive a round trip first, or the comparison below could fail for reasons
  // unrelated to the extra bytes.
  const Bytes plain = form({});
  const auto list = ReadPageList(plain);
  ASSERT_TRUE(list);
  ASSERT_EQ(FormOf(*list), plain);

  // The unknown group has a field of its own, so skipping must go on to the group's end and not
  // stop at the next tag.
  const Bytes extra = Bytes().Field(0x7e, {1, 2, 3}).Group(0x80000f00, Bytes().Field(0x7d, {4}));
  const auto back = ReadPageList(form(extra), LoadStatus::FieldSkipped);
  ASSERT_TRUE(back);
  EXPECT_EQ(FormOf(*back), plain);
  EXPECT_EQ(Picture(*back->pages[0]).Differences(Picture(*list->pages[0])), 0);
}

TEST(StoredForms, ATreeReadsBackWithItsSharingAndItsPictureAndNoCutOfItDoes) {
  CPageList list;
  {
    const auto box = Box({5, 5, 40, 40});
    const CWidePen pen({4, 4}, std::make_unique<CSolidFill>(EngineColorBlue));
    const CFontSpec font({0, 9}, 700, 0, true, false, false, "Face", 0);
    box->SetPen(&pen, {0x01010000});
    box->SetCharFormat(&font);
    box->properties().SetString(kNameProperty, "box");
    const auto twin = box->Copy();
    twin->Rotate({50, 50}, 300);
    // The box reaches x = 40 but the clip ends at 30, so the picture depends on the clip being
    // kept.
    const auto clipped = MakeRef<CClipGroupSymbol>(CRect{0, 0, 30, 90});
    clipped->EditChildren() = {
        box, MakeRef<CClipShapeSymbol>(MakeRef<CLineGeometry>(CPoint{}, CPoint{90, 90}),
                                       CRect{9, 9, 70, 70})};
    clipped->Move({50, 10});
    list.AddPage().AddLayer().symbols = {box, twin, clipped};
    const CInvisibleFill marked(7);
    list.pages[0]->SetFill(&marked);
  }
  const Bytes form = FormOf(list);
  const auto back = ReadPageList(form);
  ASSERT_TRUE(back);
  EXPECT_EQ(FormOf(*back), form);
  // The box and its rotated twin share one geometry, which makes 2. The box's second place, in the
  // clip group, refers to the same symbol and adds no owner.
  EXPECT_EQ(back->pages[0]->layers[0]->symbols.front()->GetShapeGeometry()->RefCount(), 2u);
  EXPECT_EQ(Picture(*back->pages[0]).Differences(Picture(*list.pages[0])), 0);

  const Bytes data = WrittenRiff([&](auto& out) { return list.pages[0]->WriteRiff(out); }).value();
  // Steps of 3 cut at each position within a word, as 4, 7, 10 and 13 leave 0, 3, 2 and 1 over.
  // CPage::ReadRiff starts after the page's own tag, hence the skip of 4 bytes, and starting at 4
  // keeps that skip from being what fails.
  for (size_t size = 4; size < data.size(); size += 3) {
    RiffReader in(data.First(size));
    EXPECT_FALSE(in.SkipBytes(4) && CPage().ReadRiff(in)) << size;
  }
}

TEST(StoredForms, AGroupStoresNoBoundsThatAnEditMadeStale) {
  const auto member = Box({0, 0, 1000, 1000});
  const auto group = Group({member});
  CPageList list;
  list.AddPage().AddLayer().symbols = {group};
  // Asking now makes the group work out bounds of 0 to 1000 in x, which the member's move to 5000
  // then makes stale. FormOf runs before the group is asked again, so the write itself must not
  // use them.
  group->GetBounds();
  member->Move({5000, 0});
  member->NoteEdited();
  const auto back = ReadPageList(FormOf(list));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pages[0]->layers[0]->symbols.front()->GetBounds(), group->GetBounds());
}

TEST(StoredForms, LinkCyclesReadBackAndDieWithTheirPageList) {
  auto list = std::make_unique<CPageList>();
  CRefPtr<CSymbol> member = Box({});
  {
    // The links run from member to group to outsider and back, and the group holds the member as a
    // child as well, so reference counts alone would never free them. The block ends the local
    // references to the group and the outsider.
    const auto group = Group({member});
    const auto outsider = Box({});
    member->AddLink(group);
    group->AddLink(outsider);
    outsider->AddLink(member);
    list->AddPage().AddLayer().symbols = {group};
  }
  auto back = ReadPageList(FormOf(*list));
  ASSERT_TRUE(back);
  list.reset();
  // The local pointer is the one reference left, so dropping the list has undone the cycle.
  EXPECT_EQ(member->RefCount(), 1u);

  CSymbol* group = back->pages[0]->layers[0]->symbols.front().GetPtr();
  member = AsGroup(group)->children().front();
  EXPECT_TRUE(member->FindLink(group));
  // The outsider is in no layer, so it was stored and read through the group's link alone.
  EXPECT_TRUE(group->links()->front()->FindLink(member.GetPtr()));
  back.reset();
  EXPECT_EQ(member->RefCount(), 1u);
}

TEST(StoredForms, TheHasLinksWordIsKeptAsStoredUntilTheBoundsOrTheLinksChange) {
  const Bytes transform = WrittenRiff([](auto& out) { return CTransform().Write(out); }).value();
  const auto group = [&](const Bytes& base_tail) {
    const Bytes base = Bytes().Group(0x80000044, {}).Field(219, transform).Add(base_tail);
    return SymbolRecord(0, 0x80000056, Bytes().Group(0x80000052, base).Group(0x80000046, {}));
  };
  const auto placement = [](uint16_t has_links, CPoint origin = {}) {
    return Bytes().Field(80, Bytes().Point(origin).U32(0).U16(has_links));
  };
  const Bytes links = Bytes().Group(0x80000054, group({}));
  // The first case claims links where there are none, and the second denies one that is there.
  // Both are written back as stored until invalidation, after which the word is 0 and 1. In the
  // first case field 80 then vanishes, since a zero origin and a zero word are not written.
  const struct {
    Bytes stored;
    Bytes invalidated;  // Written once the bounds were invalidated.
  } cases[] = {
      {group(placement(1)), group({})},
      {group(placement(0, {7, 0}).Add(links)), group(placement(1, {7, 0}).Add(links))},
  };
  for (const auto& c : cases) {
    const auto list = ReadRecords(c.stored);
    ASSERT_TRUE(list);
    EXPECT_EQ(RecordsOfSymbols(*list), c.stored);
    list->front()->InvalidateBounds();
    EXPECT_EQ(RecordsOfSymbols(*list), c.invalidated);
  }

  // Linking and unlinking set and clear it at once.
  const auto linking = ReadRecords(group({}));
  ASSERT_TRUE(linking);
  linking->front()->AddLink(ReadRecords(group({}))->front());
  EXPECT_EQ(RecordsOfSymbols(*linking), group(placement(1).Add(links)));
  linking->front()->RemoveLinks();
  EXPECT_EQ(RecordsOfSymbols(*linking), group({}));

  // The stream form keeps it in bit 0 of a byte. No properties, transform, bounds or links.
  const Bytes stream_placement = Bytes{1, 1}.U32(0).Point({0, 0});
  StreamReader in(Bytes().Record(
      Bytes().I32(0).U8(5).Add({0, 0, 0, 0, 0}).Add(stream_placement).Add({0, 0, 0})));
  const CSymbolList read{NextStreamSymbol(in)};
  EXPECT_EQ(RecordsOfSymbols(read), group(placement(1)));
}

TEST(StoredForms, AReferenceToAnAncestorOrToAnotherKindIsAbsent) {
  const Bytes line = Bytes().Group(0xc0000070, Bytes().I32(2).Group(0x80000074, {}));
  // Id 1 is the group still being read, 2 belongs to a line geometry and not to a symbol, and 9
  // was never given. These references are dropped without failing the read.
  const auto list =
      ReadRecords(SymbolRecord(0, 0x8000005c, line)
                      .Add(GroupRecord(1, Reference(1).Add(Reference(2)).Add(Reference(9)))));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetPrimitiveCount(), 2);
}

TEST(StoredForms, TreesTooDeepOrTooLargeToWalkAreRefused) {
  // Makes groups side by side, each with the given number of references to the one before. The
  // records stay shallow, but a walk from the last group goes as many levels deep as there are
  // groups.
  const auto chain = [](int length, int references) {
    Bytes records = GroupRecord(1, {});
    for (int id = 1; id < length; ++id) {
      Bytes children;
      for (int i = 0; i < references; ++i) children.Add(Reference(id));
      records.Add(GroupRecord(id + 1, children));
    }
    return records;
  };
  EXPECT_TRUE(ReadRecords(chain(100, 1)));
  EXPECT_FALSE(ReadRecords(chain(1000, 1)));
  // Here the first group is reached 300 * 300 = 90000 times from the last, which is accepted. The
  // 40 groups below come to 2^39 and are refused, small as their records are.
  EXPECT_TRUE(ReadRecords(chain(3, 300)));
  EXPECT_FALSE(ReadRecords(chain(40, 2)));

  Bytes nested;
  // These groups are never closed, so the read fails in any case; what matters is that it fails
  // before 50000 levels use up the stack.
  for (int i = 0; i < 50000; ++i) nested.U32(0xc0000050).I32(0).U32(0x80000056).U32(0x80000046);
  EXPECT_FALSE(ReadRecords(nested));
}

TEST(StoredForms, AServiceSuppliesAClassOnlyIfItMakesSymbols) {
  const ScopedService factory(ServiceId<SymbolFactory>{0x550001},
                              [](CDocArchive&) { return Group({}); });
  const ScopedService other(AbortCheckHook, [] { return false; });
  // The word after the class tag names a service. The second record names one that exists but has
  // another function type, so it must not be called as a factory and the symbol becomes a
  // placeholder.
  const auto list =
      ReadRecords(SymbolRecord(0, 0x88000100, Bytes().U32(0x550001))
                      .Add(SymbolRecord(0, 0x88000100, Bytes().U32(AbortCheckHook.value))));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->front()->GetKind(), SymbolKind::Group);
  EXPECT_EQ(list->back()->GetKind(), SymbolKind::Placeholder);
}

TEST(StoredForms, TheStreamFormSharesSymbolsAndDropsAnUnreadableUnsharedOne) {
  // No properties; tx = 30; no warps; stored visual bounds; an attribute word and an origin; no
  // links.
  const Bytes common = Bytes{0, 0x10}
                           .F64(30)
                           .Add({0, 0, 1})
                           .Rect({1, 2, 3, 4})
                           .Add({1, 0})
                           .U32(0x10000)
                           .Point({5, 6})
                           .U8(0);
  const Bytes rectangle = Bytes().Record(Bytes().I32(0).U8(1).I32(0).Rect({0, 0, 9, 9}));
  const auto record = [](int32_t id, uint8_t code, const Bytes& body) {
    return Bytes().Record(Bytes().I32(id).U8(code).Add(body));
  };
  const Bytes shape =
      record(3, 102, Bytes(common).Add({0, 1}).Rect({0, 0, 4, 4}).Add(rectangle).Repeat(5));
  const auto pages = [&](int32_t broken_id) {
    // The children are the shape with id 3, a broken record and a reference to the shape. With id
    // 0 nothing can refer to the broken one, so it alone is dropped and two children remain.
    const Bytes children =
        Bytes{1, 3}.Add(shape).Add(record(broken_id, 1, {1, 99, 0, 0})).Record(Bytes().I32(-3));
    const Bytes layer = Bytes{1, 0, 1, 1}.Add(record(0, 5, Bytes(common).U8(0).Add(children)));
    const Bytes page = Bytes{1, 1, 2, 0x81, 2}
                           .U32(9)
                           .Add({0, 1, 3})
                           .Point({7, 8})
                           .Rect({})
                           .Add({0, 1})
                           .I16(1)
                           .Repeat(26)
                           .Add({0, 0, 2, 0})
                           .Add(layer);
    return Bytes{0, 0, 2, 1, 0}.Add(page);
  };
  StreamReader in(pages(0));
  CPageList list;
  ASSERT_TRUE(list.ReadStream(in, 0) && in.AtEnd());
  EXPECT_EQ(in.status(), LoadStatus::SymbolDropped);
  const CPage& page = *list.GetPage(list.current_page);
  EXPECT_FALSE(page.IsVisible());
  EXPECT_EQ(page.format, (CPageFormat{1, 1, {7, 8}, {}}));
  CGroupSymbol& group = *AsGroup(page.GetLayer(page.current_layer)->symbols.front().GetPtr());
  // These are the stored bounds; bounds worked out from the children would start at x = 30.
  EXPECT_EQ(group.GetBounds(), (CRect{1, 2, 3, 4}));
  EXPECT_EQ(group.origin(), (CPoint{5, 6}));
  ASSERT_EQ(group.children().size(), 2u);
  EXPECT_EQ(group.children().front(), group.children().back());
  // This is the shape's own rectangle {0, 0, 4, 4} moved by tx = 30, not the geometry's {0, 0, 9,
  // 9} or the stored {1, 2, 3, 4}.
  EXPECT_EQ(group.children().front()->GetBounds(), (CRect{30, 0, 34, 4}));

  // An unreadable shared symbol fails the group around it.
  StreamReader shared(pages(4));
  CPageList without_group;
  ASSERT_TRUE(without_group.ReadStream(shared, 0));
  EXPECT_TRUE(without_group.pages[1]->layers[1]->symbols.empty());
}

TEST(AttributeSet, SkipsWhatIsUnwantedUnknownOrOverlong) {
  const Bytes fill =
      WrittenRiff([](auto& out) { return CSolidFill(EngineColorRed).WriteRiff(out); }).value();
  const Bytes items = Bytes()
                          .Field(0xc0, {0x63, 0, 1, 2})
                          .Field(0xc8, Bytes(fill).Repeat(6))
                          .Field(0xc3, Bytes().Repeat(49))
                          .Group(0x800000c2, Bytes().U32(0x990008).Field(1, {2}))
                          .U32(0x800000c1);
  // Bit 16 selects the character format and the lower four bits include the fill, so 31 wants
  // both, 15 no format and 16 no fill. AtEnd shows that unwanted entries are passed over whole.
  for (const uint8_t mask : {31, 15, 16}) {
    RiffReader in(items);
    AttributeSet set;
    EXPECT_TRUE(ReadAttributeSetRiff(in, AttributeFamilies::FromBits(mask), set) && in.AtEnd());
    EXPECT_FALSE(set.pen);
    EXPECT_EQ(set.fill && set.fill->GetForeColor() == EngineColorRed, mask != 16);
    EXPECT_EQ(set.char_format != nullptr, mask != 15);
  }
  // An empty field holds no attribute, so it is skipped with a warning and the reader goes on to
  // the end tag of the set.
  for (const uint32_t tag : {0xc0, 0xc1, 0xc2, 0xc3, 0xc4}) {
    RiffReader empty(Bytes().Field(tag, {}).U32(0x800000c1));
    AttributeSet set;
    EXPECT_TRUE(ReadAttributeSetRiff(empty, {}, set) && empty.AtEnd());
    EXPECT_EQ(empty.status(), LoadStatus::FieldSkipped) << tag;
  }
  StreamReader in(Bytes().Record(Bytes{77}.Record({1, 2}).U8(0x84).Record({3})));
  AttributeSet set;
  EXPECT_TRUE(ReadAttributeSet(in, AttributeFamily::Fill, set) && in.AtEnd() && !set.Refs().Any());
}

TEST(TypedValue, ACodeMeetsOnlyItsOwnType) {
  const PointArray points{{1, 2}};
  const Bytes field = Bytes().Field(212, Bytes().U16(1).Point({1, 2}));
  EXPECT_EQ(WrittenRiff(
                [&](auto& out) { return WriteTypedValueRiff(out, TypedValue::Polygon, &points); }),
            field);
  EXPECT_FALSE(
      WrittenRiff([&](auto& out) { return WriteTypedValueRiff(out, TypedValue(230), &points); }));

  const auto read = [](TypedValue code, const Bytes& body) {
    RiffReader in(Bytes().U32(body.size()).Add(body));
    // Starting from {9, 9} tells a read that succeeds without storing anything, as with Unused
    // below, from one that fills the array.
    PointArray value{{9, 9}};
    return ReadTypedValueRiff(in, code, &value) && in.AtEnd() ? std::optional(value) : std::nullopt;
  };
  // The length covers three bytes more than the count and its one point need, and they must be
  // skipped for the reader to be at its end.
  EXPECT_EQ(read(TypedValue::Polygon, Bytes().U16(1).Point({1, 2}).Repeat(3)), points);
  EXPECT_EQ(read(TypedValue::Unused, {1, 2, 3, 4}), (PointArray{{9, 9}}));
  EXPECT_FALSE(read(TypedValue::Unused, {}));
}

}  // namespace
}  // namespace tvn
