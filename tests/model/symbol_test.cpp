/*
 * Checks symbols from the inside out: cached bounds, copying and linking, attributes installed in
 * a render context, and then the drawing of groups and pages. Probe stands in for a real symbol
 * and counts its measurements, which lets a test tell a cached rectangle from a fresh one. Drawing
 * is judged either by the pixels of a Picture or by the calls that a RecordingDevice collects. The
 * tests of caching read the bounds once beforehand, because only a filled cache can turn out stale
 * after a change.
 */
#include <gtest/gtest.h>

#include "attributes/hatch_fill.h"
#include "attributes/shadow.h"
#include "attributes/wide_pen.h"
#include "base/object_lock.h"
#include "model/attribute_installation.h"
#include "model/pages/page_list.h"
#include "model/sample_symbols.h"
#include "render/attributes/color_pen.h"
#include "support/recording_device.h"

namespace tvn {
namespace {

using namespace test;
using enum PaintFlag;

// Has the bounds that it is told, and counts how often it is measured.
struct Probe : CSymbol {
  // Tests pass SymbolKind::Text to get a symbol that a copied group must clone instead of share.
  explicit Probe(const CRect& rect, SymbolKind kind = SymbolKind::Placeholder)
      : CSymbol(kind), rect(rect) {}
  // The counter is copied along with the rectangle, so a test sets it to 0 before it counts on the
  // copy.
  CRefPtr<CSymbol> Copy() const override { return MakeRef<Probe>(*this); }
  bool ReadRiff(CDocArchive&) override { return false; }
  bool WriteRiff(CDocArchive&) const override { return false; }
  // The mode is ignored, so plain and painted bounds come out the same but are counted separately.
  CRect CalcBounds(CRenderContext& context, BoundsMode, PaintFlags) override {
    ++measured;
    return context.ObjectToPageRect(rect);
  }
  bool DrawContents(CRenderContext&, PaintFlags) override { return draws; }

  CRect rect;
  int measured = 0;
  // False reports a failed drawing without touching the device.
  bool draws = true;
};

// The steps run one after another on the same symbol, so each expected rectangle builds on the
// transform that the step before it left.
TEST(Symbol, CachedBoundsFollowEachTransformAndEmptyOnesStayEmpty) {
  const struct {
    std::function<void(CSymbol&)> change;
    CRect bounds;
    // True where the cached bounds cannot be carried along. Each of the two kinds is then measured
    // once, which gives the count of 2 below.
    bool measures;
  } steps[] = {
      {[](CSymbol& s) {
         s.Move({10, -5});
       },
       {10, -5, 110, 45},
       false},
      {[](CSymbol& s) {
         // Mirrors y while doubling: from {10, -5, 110, 45}, x becomes 20 to 220, while y turns -5
         // into 10 and 45 into -90, so top and bottom must be swapped back into order.
         s.Scale({0, 0}, 2, -2);
       },
       {20, -90, 220, 10},
       false},
      {[](CSymbol& s) {
         // Places the image of the symbol's own origin, not the corner of its bounds. The origin
         // lies at {20, 10} after the scaling, so the bounds shift by {-20, -10} and their top
         // goes from -90 to -100.
         s.MoveTo(CPoint{0, 0});
       },
       {0, -100, 200, 0},
       false},
      {[](CSymbol& s) {
         s.MoveTo(DoublePoint{7, 7});
       },
       {7, -93, 207, 7},
       false},
      {[](CSymbol& s) { s.BakeTransform(); }, {0, 0, 100, 50}, false},
      {[](CSymbol& s) {
         // The angle is in tenths of a degree. At 270 degrees the new x is -y and the new y is x,
         // so 100 by 50 becomes 50 by 100 to the left of the origin.
         s.Rotate({0, 0}, 2700);
       },
       {-50, 0, 0, 100},
       true},
      {[](CSymbol& s) { s.SetTransform({}); }, {0, 0, 100, 50}, true},
      {[](CSymbol& s) {
         // Slants y by x at a slope of about 1: the height grows from 50 to 50 + 100.
         s.Shear({0, 0}, 573, false);
       },
       {0, 0, 100, 150},
       true},
      {[](CSymbol& s) { s.BakeTransformKeepBounds(); }, {0, 0, 100, 150}, false},
  };
  const auto symbol = MakeRef<Probe>(CRect{0, 0, 100, 50}), empty = MakeRef<Probe>(kEmptyRect);
  // Fills both caches; otherwise the first step would have nothing to carry along and would have
  // to measure.
  symbol->GetBounds();
  symbol->GetPaintedBounds();
  empty->GetBounds();
  for (const auto& step : steps) {
    symbol->measured = 0;
    step.change(*symbol);
    step.change(*empty);
    EXPECT_EQ(symbol->GetBounds(), step.bounds) << &step - steps;
    EXPECT_EQ(symbol->GetPaintedBounds(), step.bounds) << &step - steps;
    EXPECT_EQ(symbol->measured, step.measures ? 2 : 0) << &step - steps;
    EXPECT_EQ(empty->GetBounds(), kEmptyRect) << &step - steps;

    // A copy has the caches of its original, and its own from then on.
    const auto copy = RefCast<Probe>(symbol->Copy());
    copy->measured = 0;
    copy->Move({1, 1});
    EXPECT_EQ(copy->GetPaintedBounds(), MovedRect(step.bounds, {1, 1})) << &step - steps;
    EXPECT_EQ(copy->measured, 0) << &step - steps;
  }
}

// The same member sits two levels deep in one group and directly in another. The edit has to reach
// the groups along both paths, while the unrelated group keeps its cache and its probe stays at
// one measurement.
TEST(Symbol, EveryGroupAroundAnEditedSymbolMeasuresAgainAndNoOther) {
  const auto member = MakeRef<Probe>(CRect{0, 0, 10, 10}),
             other = MakeRef<Probe>(CRect{0, 0, 5, 5});
  const auto outer = Group({Group({member})}), second = Group({member}), unrelated = Group({other});
  for (const auto& group : {outer, second, unrelated}) group->GetBounds();
  member->Move({100, 0});
  member->NoteEdited();
  EXPECT_EQ(outer->GetBounds(), (CRect{100, 0, 110, 10}));
  // This group has not been asked for its bounds since the edit, so the copy is taken while the
  // old cache is out of date and must not pass it on.
  EXPECT_EQ(second->Copy()->GetBounds(), (CRect{100, 0, 110, 10}));
  unrelated->GetBounds();
  EXPECT_EQ(other->measured, 1);
}

TEST(Symbol, ACopySharesAllButTextAndALinkedSymbolIsItsOwnClone) {
  const auto text = MakeRef<Probe>(CRect{}, SymbolKind::Text);
  const auto box = Box({0, 0, 9, 9});
  const auto plain = Group({box});
  // The copied group is a temporary that is gone after this statement, so it holds no reference
  // when the text's are counted below.
  const auto copy = RefCast<CGroupSymbol>(Group({plain, Group({Group({text})})})->Copy());
  EXPECT_EQ(copy->children().front().GetPtr(), plain.GetPtr());
  EXPECT_TRUE(copy->ContainsText());
  // The one reference is the test's own, which shows that the copy holds a clone of the text.
  EXPECT_EQ(text->RefCount(), 1u);
  // Groups count themselves: the copy, the plain group, its box, two nested groups and the text
  // make 6.
  EXPECT_EQ(copy->GetPrimitiveCount(), 6);

  const auto twin = CloneOf(*box);
  // If the twin shared its geometry or fill with the box, these edits would take the red away from
  // {5, 5}.
  twin->EditGeometry()->Offset({50, 0});
  twin->SetFill(nullptr);
  EXPECT_EQ(Picture(*box).At(5, 5), kRed);

  box->AddLink(text);
  // A second link to the same symbol is dropped. Once linked, the box is handed back by CloneOf as
  // the same object.
  box->AddLink(text);
  EXPECT_EQ(box->GetLinkCount(), 1u);
  EXPECT_EQ(CloneOf(*box), box);
}

TEST(Symbol, AGroupCopiedForItsTextKeepsItsClipAndKnowsOfEdits) {
  const auto text = MakeRef<Probe>(CRect{0, 0, 10, 10}, SymbolKind::Text);
  const auto clipped = MakeRef<CClipGroupSymbol>(CRect{0, 0, 25, 25});
  clipped->EditChildren().AddTail(text);
  const auto outer = Group({Group({clipped})});
  outer->GetBounds();
  text->Move({20, 0});
  text->NoteEdited();
  // The text now spans {20, 0, 30, 10} and the clip cuts it at x = 25. A copy without the clip
  // would end at 30, and one with the bounds from before the move would end at 10.
  EXPECT_EQ(outer->Copy()->GetBounds(), (CRect{20, 0, 25, 10}));
}

TEST(ShapeSymbol, AnOpenFigureRefusesAFillButTakesItsBits) {
  const auto line = MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(CPoint{}, CPoint{9, 9}));
  line->SetFill(&EngineBlackFill(), {~0u});
  line->SetLineEnds(&EngineNoLineEnds());
  EXPECT_FALSE(line->GetFill());
  EXPECT_TRUE(line->GetLineEnds());
  // Of the word with all bits set, only those of the fill are taken: 0x30 << 16 | 0x30 << 24.
  EXPECT_EQ(line->attribute_word().bits, 0x30300000u);
  const auto box = Box({});
  // A closed figure has no ends, so here the line ends are refused.
  box->SetLineEnds(&EngineNoLineEnds());
  EXPECT_FALSE(box->GetLineEnds());
}

TEST(AttributeInstallation, TheMaskAndTheWordChooseShapeAndColour) {
  CHatchFill hatch;
  hatch.SetForeColor(EngineColorRed);
  // The stroke is filled with the red hatch, so red is the pen's colour unless the outer one wins.
  const CWidePen wide({9, 9}, hatch.Clone());
  const CShadow shadow;
  const CFontSpec font({0, 77}, 400, 0, false, false, false, "Own", 0);
  const CColorPen outer_pen(3, EngineColorBlue);
  const CSolidFill outer_fill(EngineColorBlue);
  CRenderContext context;
  context.SetPen(&outer_pen);
  context.SetFill(&outer_fill);

  for (uint32_t mask = 0; mask < 0x80; ++mask) {
    for (uint32_t word : {0u, 0x7f0000u, 0x110000u, 0x22220000u, 0x7f000000u}) {
      SCOPED_TRACE(testing::Message() << std::hex << mask << ' ' << word);
      // An attribute comes from outside only if the mask asks for it and the word's bits 16 to 23
      // do not claim it for the symbol. With mask 0x23 and word 0x22220000, 0x01 remains: the pen
      // is wide but blue, and the saved mask is 0x4000 | 0x01 | 0x22 = 0x4023.
      const uint32_t outer = mask & ~(word >> 16);
      // The block must live through the checks: its end puts the outer attributes back, and the
      // next round depends on them.
      const AttrSaveBlock saved =
          InstallSymbolAttributes(context, PaintFlags::FromBits(0x4000 | mask), {word},
                                  {&wide, nullptr, &hatch, &shadow, &font});
      EXPECT_EQ(saved.mask().bits(), 0x4000 | outer | word >> 24);
      EXPECT_EQ(context.GetPen().IsWide(), !(outer & 2));
      EXPECT_EQ(context.GetPen().GetForeColor(), outer & 1 ? EngineColorBlue : EngineColorRed);
      EXPECT_EQ(context.GetFill().type(), outer & 0x20 ? FillType::Solid : FillType::Hatch);
      EXPECT_EQ(context.GetFill().GetForeColor(), outer & 0x10 ? EngineColorBlue : EngineColorRed);
      EXPECT_EQ(context.GetShadow().IsVisible(), !(outer & 8));
      EXPECT_EQ(context.GetCharFormat() == font, !(outer & 0x40));
    }
  }
  {
    // The hatch becomes a solid fill of its foreground colour, inside the stroke of the wide pen
    // too. The cast below holds because an empty mask lets the symbol's own pen win.
    const AttrSaveBlock saved =
        InstallSymbolAttributes(context, SolidForHatch, {}, {&wide, nullptr, &hatch});
    EXPECT_TRUE(context.GetFill().IsEqual(CSolidFill(EngineColorRed)));
    EXPECT_TRUE(
        static_cast<const CWidePen&>(context.GetPen()).GetStrokeFill().IsEqual(context.GetFill()));
  }
  {
    // Absent attributes are not treated alike: without a pen the black one is installed, without a
    // fill the outer one stays.
    const AttrSaveBlock saved = InstallSymbolAttributes(context, {}, {}, {});
    EXPECT_EQ(&context.GetPen(), &EngineBlackPen());
    EXPECT_EQ(&context.GetFill(), &outer_fill);
  }
  EXPECT_EQ(&context.GetPen(), &outer_pen);
  EXPECT_NE(context.GetCharFormat(), font);
}

TEST(Page, FlagsChooseTheLayersAndTheirOrder) {
  CPage page;
  page.AddLayer().symbols = {Box({0, 0, 50, 50}, EngineColorRed)};
  CLayer& top = page.AddLayer();
  top.symbols = {Box({0, 0, 50, 50}, EngineColorGreen), Box({0, 0, 50, 50}, EngineColorBlue)};
  const auto shown = [&](PaintFlags flags) { return Picture(page, flags).At(20, 20); };
  // The last square of the last layer ends on top. Reverse turns round both the layers and the
  // symbols in a layer, hence red for the page and green for the top layer alone.
  EXPECT_EQ(shown(SkipUnprintedLayers), kBlue);
  EXPECT_EQ(shown(Reverse), kRed);
  EXPECT_EQ(Picture(top, Reverse).At(20, 20), kGreen);

  top.symbols.back()->SetVisible(false);
  // With this property set, SkipUnprintedLayers passes over the layer and uncovers the red one;
  // without the flag the layer is still painted.
  top.properties().SetNumber(13, 65535);
  EXPECT_EQ(shown({}), kGreen);
  EXPECT_EQ(shown(SkipUnprintedLayers), kRed);
  // The word gives the layer's fill precedence over that of its symbols, so the green square turns
  // black.
  top.SetFill(&EngineBlackFill(), AttributeWord::Of({}, kFillMask));
  EXPECT_EQ(shown({}), kBlack);
  page.properties().SetVisible(false);
  EXPECT_EQ(shown({}), kWhite);
  EXPECT_EQ(shown(IncludeHidden), kBlack);
}

TEST(SymbolList, SkipsWhatIsOutOfSightAndStopsWhenTheHookSaysSo) {
  // The first box lies outside the clip rectangle set below, so it is neither drawn nor followed
  // by a call of the hook.
  const auto group = Group({Box({5000, 0, 5010, 10})});
  for (int i = 0; i < 5; ++i) group->EditChildren().AddTail(Box({0, 0, 10, 10}));
  int asked = 0;
  const ScopedService hook(DrawStatusHook, [&] {
    EXPECT_FALSE(ObjectLock::IsHeldByThisThread());
    // True after the first box and false after the second, which ends the drawing with three
    // visible boxes left.
    return ++asked < 2;
  });
  CRenderContext context;
  const RecordingDevice& device = RecordingDevice::AttachTo(context);
  context.SetPageClipRect({0, 0, 100, 100});
  EXPECT_FALSE(group->Draw(context, {}));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(device.calls.size(), 2u);
  // Stopping early must still take the group's transform off the context.
  EXPECT_TRUE(context.transforms().empty());
}

TEST(SymbolList, ASymbolThatFailsStopsNothing) {
  const auto failing = MakeRef<Probe>(CRect{0, 0, 10, 10});
  failing->draws = false;
  int asked = 0;
  // Counts and lets the drawing go on, as the count is above 0 by then.
  const ScopedService hook(DrawStatusHook, [&] { return ++asked > 0; });
  CPage page;
  page.AddLayer().symbols = {Box({0, 0, 10, 10}), failing, Box({20, 0, 30, 10})};
  page.AddLayer().symbols = {Box({40, 0, 50, 10})};
  for (const PaintFlags flags : {PaintFlags{}, PaintFlags{Reverse}}) {
    asked = 0;
    CRenderContext context;
    const RecordingDevice& device = RecordingDevice::AttachTo(context);
    context.SetPageClipRect({0, 0, 100, 100});
    EXPECT_TRUE(page.Draw(context, flags));
    EXPECT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(asked, 3);  // Only after the symbols that were drawn.
  }
}

TEST(ClipSymbols, TrimTheirPictureAndTheirBounds) {
  const CRect clip{10, 10, 30, 30};
  const auto shape =
      MakeRef<CClipShapeSymbol>(MakeRef<CRectGeometry>(CRect{0, 0, 60, 60}, 0), clip);
  shape->SetFill(&EngineBlackFill());
  const auto group = MakeRef<CClipGroupSymbol>(clip);
  group->EditChildren().AddTail(Box({0, 0, 60, 60}));
  for (const CRefPtr<CSymbol>& symbol : CSymbolList{shape, group}) {
    // Clip and content move together: {10, 10, 30, 30} becomes {30, 10, 50, 30}. The content
    // sticks out on all sides, so the edges found are those of the clip.
    symbol->Move({20, 0});
    EXPECT_EQ(symbol->GetBounds(), (CRect{30, 10, 50, 30}));
    const CRect ink = Picture(*symbol).InkBounds();
    EXPECT_EQ(ink.TopLeft(), (CPoint{30, 10}));
    EXPECT_NEAR(ink.right, 50, 1);
    EXPECT_NEAR(ink.bottom, 30, 1);
  }
}

}  // namespace
}  // namespace tvn
