// Layout and drawing of engine text, in real fonts.
#include <gtest/gtest.h>

#include "attributes/wide_pen.h"
#include "geometry/rects.h"
#include "model/bodies/line_geometry.h"
#include "render/attributes/solid_fill.h"
#include "render/context_guards.h"
#include "support/canvas.h"
#include "support/double_byte.h"
#include "support/recording_device.h"
#include "support/threads.h"
#include "text/font_metrics_cache.h"
#include "text/format_comparison.h"
#include "text/frame_drawing.h"
#include "text/line_flow.h"
#include "text/selection_display.h"
#include "text/startup.h"
#include "typesetting.h"

namespace tvn::test::typesetting {
namespace {

// The trailing space keeps the words of neighbouring copies apart when the sentence is repeated to
// fill a frame.
constexpr std::string_view kWords = "Pack my box with five dozen liquor jugs. ";
// A colour that the default black of the text does not have, so that bullets and backgrounds can
// be counted on their own.
const CSolidFill kRedFill(EngineColorRed);

// 300 pixels square, of 50 units each.
struct Paper {
  Paper() { context->SetDeviceMatrix({0.02, 0, 0, 0.02, 0, 0}); }
  // The rectangle is taken by value because the transform changes it in place. {3000, 1000, 10000,
  // 13000} becomes {60, 20, 200, 260} in pixels, and the margin of 2 for rounded edges makes it
  // {58, 18, 202, 262}.
  CRect InPixels(CRect rect) const {
    context->page_to_device().TransformRect(rect);
    return InflatedRect(rect, 2, 2);
  }
  // Two opposite corners are enough: a rectangle that holds both holds all the ink between them.
  bool InkLiesIn(const CRect& rect) const {
    const CRect ink = canvas.InkBounds();
    return InPixels(rect).Contains(ink.TopLeft()) && InPixels(rect).Contains(ink.BottomRight());
  }

  // Declared before the context, which is made on its DC, so that it is built first and destroyed
  // last.
  Canvas canvas{300, 300};
  std::unique_ptr<CRenderContext> context = CRenderContext::CreateForDC(canvas.dc());
};

// What a device whose pixels are drawing units is asked to do.
std::vector<DeviceCall> CallsFor(CTextFrame& frame, DeviceOp op = DeviceOp::TextOut) {
  // Each call draws the frame anew in a context of its own, so asking for two kinds of operation
  // draws twice and shares no work allowance. Some tests drop the result and want only the drawing
  // itself, or its effect on the frame. A drawing that fails is reported here, and the calls made
  // until then are still returned.
  CRenderContext context;
  DeviceCaps caps = RecordingDevice::Caps();
  caps.flags |= DeviceCap::TrueTypeText;
  const RecordingDevice& device = RecordingDevice::AttachTo(context, caps);
  EXPECT_TRUE(frame.Draw(context, {}, true));
  return device.CallsOf(op);
}

// Measures with the test font at the recorded height, so it holds only for text whose font has the
// ascent of TestFont at that height.
int32_t BaselineOf(const DeviceCall& call) {
  return call.rect.top + GetCachedTextMetrics(TestFont(call.font->height)).ascent;
}

// The frame must have its engine document already, since the pointer is followed unchecked.
bool Overflows(const CTextFrame& frame) {
  return frame.state.block_host->HasOverflow(*frame.engine_doc);
}

TEST(FontMetricsCache, AnswersAsTheDisplayDoesForMoreFontsThanItKeeps) {
  for (int32_t i = 0; i < 26; ++i) {
    // Thirteen fonts, gone through twice, so that each is asked for again after twelve others.
    // With i = 5 the height is 1000 + 2 * 500 = 2000 and the weight bold; i = 18 gives the same
    // font.
    CFontSpec font = TestFont(1000 + i % 13 / 2 * 500);
    font.weight = i % 13 % 2 ? FW_BOLD : FW_NORMAL;
    // The reference is measured directly on a display context, without the cache.
    CWindowRenderContext display(nullptr);
    const ScopedDeviceSpace space(display);
    display.SetCharFormat(font);
    DeviceTextMetrics metrics;
    display.GetFontMetrics(metrics);
    EXPECT_EQ(GetCachedTextMetrics(font), metrics);
    EXPECT_EQ(GetCachedCharExtent('m', font), display.GetStringExtent("m"));
  }
}

TEST(FrameLayout, RectangleAtAnAnchor) {
  // Centred both ways, half the size goes to each side of the anchor: 2000000000 / 2 and 25400 /
  // 2.
  EXPECT_EQ(RectAtAnchor({}, {2000000000, 25400}, 0, 1, false),
            (CRect{-1000000000, -12700, 1000000000, 12700}));
  // Here the anchor is the bottom right corner: 5 - 100 = -95 and 6 - 10 = -4.
  EXPECT_EQ(RectAtAnchor({5, 6}, {100, 10}, 4, 3, false), (CRect{-95, -4, 5, 6}));
  // With the last argument true, code 1 puts the right edge on the anchor, and code 2 in the next
  // case the left edge.
  EXPECT_EQ(RectAtAnchor({5, 6}, {100, 10}, 1, 2, true), (CRect{-95, 6, 5, 16}));
  EXPECT_EQ(RectAtAnchor({5, 6}, {100, 10}, 2, 3, true), (CRect{5, -4, 105, 6}));
  // 2000000000 + 2000000000 does not fit in 32 bits, so the edge must stop at the largest value
  // and not wrap to a negative one.
  EXPECT_EQ(RectAtAnchor({2000000000, 0}, {2000000000, 1}, 5, 2, false).right, kInt32Max);
}

TEST(FrameLayout, AShapelessFrameGrowsByTheFewestStepsThatFit) {
  // The last is higher than a shaped area can be.
  for (const int32_t spacing : {1200, 30000, 3000000}) {
    // Forty lines: 39 ended by the line break code \x12, and a last one without it.
    const auto frame = Typeset(
        {{.text = Repeated("line\x12", 39) + "end", .paragraph = {.line_spacing = spacing}}});
    frame->SetFrameLayout({}, kParagraphLeft, kAlignBottom);
    // The first line needs its own 1000 and each of the other 39 one spacing. For 1200 that is
    // 47800.
    const int32_t needed = 1000 + 39 * spacing;
    // Heights go from 45000 up in steps of 10000, rounded up. 47800 is 2800 over, so one step
    // gives 55000; 1171000, for a spacing of 30000, takes 113 steps and gives 1175000.
    const int32_t height = 45000 + CeilDiv(needed - 45000, 10000) * 10000;
    // The anchor is the origin and the text stands on it, so the frame grows upwards and its
    // bottom stays at 0.
    EXPECT_EQ(frame->state.block_host->GetFrameRect(), (CRect{0, -height, 2000000000, 0}));
    EXPECT_FALSE(Overflows(*frame));
    EXPECT_FALSE(Overflows(*frame->Duplicate()));
  }
}

TEST(FrameLayout, TextFlowsIntoWhatSeveralShapesShare) {
  const auto frame = Typeset({{Repeated(kWords, 20)}}, Box({0, 0, 14000, 14000}));
  CShapeList shapes;
  shapes.Add().SetRectangle({0, 0, 10000, 14000});
  shapes.Add().SetEllipse({3000, 1000, 15000, 13000});
  ASSERT_TRUE(
      frame->state.block_host->LayoutIntoShapes(*frame->engine_doc, shapes, {}, nullptr, true));
  Paper paper;
  frame->Draw(*paper.context, {}, true);
  // The bounds of the overlap: the ellipse gives the left, top and bottom, the rectangle the right
  // edge at 10000.
  EXPECT_TRUE(paper.InkLiesIn({3000, 1000, 10000, 13000}));
  // The overlap is 12000 units or 240 pixels high. Without this check, a layout that stopped after
  // a line or two would pass.
  EXPECT_GT(paper.canvas.InkBounds().Height(), 150);
}

// There is nothing to compare: the test passes when each drawing comes back and reports success,
// however little it draws.
TEST(TextDrawing, HostileValuesNeitherHangNorStopAPage) {
  // Zero, the smallest steps either side of it, and the two ends of the range, where a sum or a
  // change of sign can overflow.
  for (const int32_t value : {0, -1, 1, kInt32Min, kInt32Max}) {
    // The value goes in turn into the font height, the paragraph measures and the character
    // effects; the last piece is an empty text, which has no characters to measure.
    const Piece pieces[] = {
        {"ab c\x12z", TestFont(value)},
        {.text = "ab\tc\x12z",
         .paragraph = {.left_indent = value,
                       .line_spacing = value,
                       .tab_stops = {{value, 3, '.'}}}},
        {.text = "ab c\x12z",
         .attr = {TextEffects::FromBits(0xff), 0, 0, value, value, 1, TestFont(value)}},
        {""}};
    for (const Piece& piece : pieces) {
      const auto frame = Typeset({piece});
      // One frame goes through three layouts in a row: at an anchor, within an ellipse, and along
      // a line. Each starts from what the one before left in the frame.
      frame->SetFrameLayout({value, value}, kParagraphCentered, kAlignCenter);
      CallsFor(*frame);
      // A value of 0 makes the ellipse empty, and a negative one puts its right and bottom edges
      // before its left and top.
      frame->SetTransform(MakeRef<CEllipseGeometry>(CRect{0, 0, value, value}), nullptr);
      CallsFor(*frame);
      frame->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{value, 0}),
                      {0x12, 0, value, 0, value}, nullptr);
      CallsFor(*frame);
    }
  }
}

TEST(TextDrawing, EffectsChangeSizeAndBaseline) {
  const auto with = [](const char* text, TextEffects effects) {
    return Piece{.text = text, .attr = {.effects = effects}};
  };
  const auto calls =
      CallsFor(*Typeset({with("\x10x", {}), with("l", TextEffect::Subscript),
                         with("u", TextEffect::Superscript), with("Aa1", TextEffect::SmallCaps)}));
  ASSERT_EQ(calls.size(), 6u);
  // Subscript and superscript shrink to 583 of 1000. In small capitals a capital keeps its size,
  // while the small letter becomes a capital at 700 and the digit shrinks to 700 as well.
  const std::pair<const char*, int32_t> expected[] = {{"x", 1000}, {"l", 583}, {"u", 583},
                                                      {"A", 1000}, {"A", 700}, {"1", 700}};
  int32_t x = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto [text, height] = expected[i];
    EXPECT_EQ(calls[i].text, text);
    EXPECT_EQ(calls[i].font->height, height);
    EXPECT_EQ(calls[i].rect.left, x);
    // The width is taken at the height drawn, so a reduced character must also take less room.
    // Every expected text is a single character, which is why the first one suffices.
    x += GetCachedCharExtent(*text, TestFont(height)).cx;
  }
  // Vertical positions grow downwards: the subscript stands 233 below the common baseline and the
  // superscript 291 above it.
  EXPECT_EQ(BaselineOf(calls[1]), 1000 + 233);
  EXPECT_EQ(BaselineOf(calls[2]), 1000 - 291);
  for (const size_t i : {0, 3, 4, 5}) EXPECT_EQ(BaselineOf(calls[i]), 1000);
}

TEST(TextDrawing, AllSizesStandOnTheBaseline) {
  // The run of 1000 must move down to the baseline that the run of 3000 sets for the line.
  const auto mixed = CallsFor(*Typeset({{"a"}, {"b", TestFont(3000)}}));
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(BaselineOf(mixed[0]), BaselineOf(mixed[1]));

  // The first letter, at 4000, is drawn apart from the rest of its line, which makes four calls
  // for three lines. It must stand on the baseline of the third line, the last call.
  const auto dropped =
      CallsFor(*Typeset({{.text = "One\nof\nthree", .attr = {.extension = TestFont(4000)}}}));
  ASSERT_EQ(dropped.size(), 4u);
  EXPECT_EQ(dropped[0].text, "O");
  EXPECT_EQ(BaselineOf(dropped[0]), BaselineOf(dropped[3]));

  const auto label = PlainFrame("Label", TestFont(1000));
  label->state.anchor = {100, 200};
  // Drawn before the engine is attached, then again after EnsureEngine: the first text must not
  // move when a plain frame becomes an engine one.
  const CRect plain = CallsFor(*label).at(0).rect;
  label->EnsureEngine();
  EXPECT_EQ(CallsFor(*label).at(0).rect, plain);
}

// Counts the characters of device text and keeps none, for drawings of millions of them.
class CharacterCounter : public RecordingDevice {
 public:
  using RecordingDevice::RecordingDevice;
  // The base class is not called, so this device keeps no record of its text calls; only the sum
  // can be asked for.
  void TextOut(CPoint, std::string_view text, std::span<const int32_t>, const CFillAttr*) override {
    characters += text.size();
  }
  uint64_t characters = 0;
};

// Frames of dot leaders to a tab stop, each line a tab; on 1000 pixels square, at 10 pixels a line.
struct LeaderSheet {
  // The plain pointer is taken before the reference moves into the context, as the moved counter
  // can no longer give it. It stays good while the context holds the device.
  LeaderSheet() {
    auto counter = MakeRef<CharacterCounter>(Caps());
    device = counter.GetPtr();
    context.AttachDevice(std::move(counter));
    context.SetDeviceMatrix({0.01, 0, 0, 0.01, 0, 0});
  }
  static DeviceCaps Caps() {
    DeviceCaps caps = RecordingDevice::Caps();
    caps.flags |= DeviceCap::TrueTypeText;
    return caps;
  }
  static CRefPtr<CTextFrame> Leaders(int lines, int32_t stop) {
    return Typeset(
        {{.text = Repeated("\t\n", lines), .paragraph = {.tab_stops = {{stop, 0, '.'}}}}});
  }
  // The count starts again with each drawing, but the context and its work meter live on, so an
  // allowance set beforehand covers all the frames given here.
  uint64_t Draw(const std::vector<CRefPtr<CTextFrame>>& frames) {
    device->characters = 0;
    for (const auto& frame : frames) EXPECT_TRUE(frame->Draw(context, {}, true));
    return device->characters;
  }
  uint64_t Draw(int lines, int32_t stop) { return Draw({Leaders(lines, stop)}); }
  // What one text block of the drawing earns.
  uint64_t Income() {
    // A copy of the meter, so that the allowance of the sheet is left as it was. Starting from 0,
    // what remains after earning is the income itself.
    WorkMeter meter = context.work_meter();
    meter.SetRemaining(0);
    meter.EarnForBody(Leaders(1, 0).GetPtr(), 0);
    return meter.remaining();
  }

  CRenderContext context;
  CharacterCounter* device = nullptr;
};

// Each character of a leader is paid for twice: as the engine lays it out, and as GDI draws it.
constexpr uint64_t kLeaderSteps = 2 * WorkMeter::kStepsPerCharacter;
// A thousand units short of the 32-bit limit, so that sums that add up to 1000 to it still fit.
constexpr int32_t kEndlessStop = kInt32Max - 1000;

// A leader is drawn whole however long it is, and so is a frame of many; only leaders of more
// characters than GDI could draw in seconds run out of the allowance, and are left out.
TEST(TextDrawing, LeadersAreDrawnWholeAndEndlessOnesAreBounded) {
  // 10000000 units are 100000 pixels, a hundred times the width of the sheet.
  const uint64_t one_line = LeaderSheet().Draw(1, 10000000);
  EXPECT_GT(one_line, 32767u);
  // An exact multiple shows that no line was cut short, which a lower bound would not.
  EXPECT_EQ(LeaderSheet().Draw(100, 10000000), 100 * one_line);
  // 100000 units are 1000 pixels, the full width. The 2000 lines below reach 20000 pixels down,
  // and those far past the sheet still count.
  const uint64_t across_a_page = LeaderSheet().Draw(1, 100000);
  EXPECT_GT(across_a_page, 300u);
  EXPECT_EQ(LeaderSheet().Draw(2000, 100000), 2000 * across_a_page);

  LeaderSheet sheet;
  constexpr uint64_t kAllowance = uint64_t{1} << 27;
  sheet.context.work_meter().SetRemaining(kAllowance);
  const uint64_t endless = sheet.Draw(2000, kEndlessStop);
  EXPECT_GT(endless, one_line);
  // Steps spent may not exceed the allowance set plus what the single block earns when it is
  // drawn.
  EXPECT_LE(endless * kLeaderSteps, kAllowance + sheet.Income());
  // Tells a drawing that was cut off from one that happened to fit the allowance.
  EXPECT_TRUE(sheet.context.work_meter().ran_short());

  // A letter this large goes to the device as filled outlines and not as text, so the text calls
  // must be empty.
  const auto giant = Typeset({{"I", TestFont(30000)}});
  EXPECT_TRUE(CallsFor(*giant).empty());
  EXPECT_FALSE(CallsFor(*giant, DeviceOp::FillPolygons).empty());
}

// A page of many text blocks whose tab stops make long and endless leaders draws no more than the
// allowance of its blocks pays for, whose runs earn nothing of their own, and leaves the rest blank
// without laying it out; their sound leaders are drawn whole.
TEST(TextDrawing, ManyBlocksOfEndlessLeadersDrawOnlyWhatTheirAllowancePaysFor) {
  constexpr int kBlocks = 50;
  const auto leaders = [](int lines, int32_t stop) {
    return Piece{.text = Repeated("\t\n", lines), .paragraph = {.tab_stops = {{stop, 0, '.'}}}};
  };
  std::vector<CRefPtr<CTextFrame>> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    // The short leader comes first in each block, before the long ones can use up what the block
    // has. Taking i off the endless stop gives each block a layout of its own.
    blocks.push_back(
        Typeset({leaders(1, 100000), leaders(20, 20000000), leaders(20, kEndlessStop - i)}));
  }
  // Measured on a separate sheet, so that it takes nothing from the limited allowance below.
  const uint64_t across_a_page = LeaderSheet().Draw(1, 100000);
  LeaderSheet sheet;
  constexpr uint64_t kAllowance = uint64_t{1} << 24;
  sheet.context.work_meter().SetRemaining(kAllowance);
  const uint64_t drawn = sheet.Draw(blocks);
  // Even the last block must draw its short leader, after the blocks before it have spent the
  // shared allowance. What each block earns for itself pays for that.
  EXPECT_GE(drawn, kBlocks * across_a_page);
  // One income for each block and none for its three runs; if runs earned too, the total could go
  // past this bound.
  EXPECT_LE(drawn * kLeaderSteps, kAllowance + kBlocks * sheet.Income());
}

// Characters drawn one by one, in small capitals or along a path, are parts of their run or path,
// and so earn no allowance each; nor does the whole text of a plain frame.
TEST(TextDrawing, HugeCharactersArePaidForFromTheAllowanceOfTheirText) {
  const CFontSpec giant = TestFont(30000);
  const std::string text(1000, 'I');
  const auto small_caps =
      Typeset({{.text = text, .font = giant, .attr = {.effects = TextEffect::SmallCaps}}});
  const auto on_path = Typeset({{text, giant}});
  ASSERT_TRUE(on_path->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{9000, 0}), {0x10, 0, 0, 1},
                                nullptr));
  const auto plain = PlainFrame(text, giant);
  for (CTextFrame* frame : {&*small_caps, &*on_path, &*plain}) {
    CRenderContext context;
    DeviceCaps caps = RecordingDevice::Caps();
    caps.size_pixels = {48, 48};
    const RecordingDevice& device = RecordingDevice::AttachTo(context, caps);
    context.work_meter().SetRemaining(WorkMeter::kIncomePerShape);  // What its symbol earns.
    EXPECT_TRUE(frame->Draw(context, {}, true));
    // Letters of this height arrive as polygons, so counting those counts the letters drawn. If
    // each earned an allowance of its own, all 1000 would come through; fewer than 500 may.
    const size_t glyphs = device.CallsOf(DeviceOp::FillPolygons).size();
    EXPECT_GT(glyphs, 0u);
    EXPECT_LT(glyphs, text.size() / 2);
  }
}

TEST(TextDrawing, ColumnsAreDrawnByTheCharacterWithABarForTheUnderline) {
  const ScopedDoubleByteSystem japanese;
  const ScopedValue input(DoubleByteInputSwitch(), true);
  CFontSpec font = TestFont(1000);
  font.style = FontStyle::Underline;
  const auto frame = Typeset({{"ab\x12z", font}});
  ASSERT_TRUE(frame->SetLayoutCodes(kTeVerticalFlow));
  const auto calls = CallsFor(*frame);
  ASSERT_EQ(calls.size(), 3u);
  // GDI counts escapement in tenths of a degree: 2700 is 270 degrees, text that runs down the
  // page.
  EXPECT_EQ(calls[0].font->escapement, 2700);
  EXPECT_FALSE(calls[0].font->style.Has(FontStyle::Underline));
  // The second letter keeps its column and starts lower by the width of the first, since widths
  // now run downwards.
  EXPECT_EQ(calls[1].rect.TopLeft() - calls[0].rect.TopLeft(),
            (CPoint{0, GetCachedCharExtent('a', font).cx}));
  // The break starts the next column, which lies to the left of the first.
  EXPECT_LT(calls[2].rect.left, calls[0].rect.left - 1000);

  const auto bars = CallsFor(*frame, DeviceOp::FillPolygons);
  // One bar for each of the two columns, and not one for each of the three letters.
  ASSERT_EQ(bars.size(), 2u);
  // In turned text the baseline lies one ascent to the left of the call's corner. The bar, 50
  // wide, runs from 40 beyond the baseline to 10 on the letters' side of it.
  EXPECT_EQ(bars[0].shapes.Bounds().left,
            calls[0].rect.left - GetCachedTextMetrics(font).ascent - 40);
  EXPECT_EQ(bars[0].shapes.Bounds().Width(), 50);
}

TEST(TextDrawing, BulletsBackgroundsAndPathsFollowTheOwnerAndStayInItsBounds) {
  const auto bulleted =
      Typeset({{.text = "one\x12two", .paragraph = {.bullet_symbol = Dot(800, kRedFill)}}});
  const auto backed = Typeset({{"Behind"}});
  const auto on_path = Typeset({{"Along"}});
  on_path->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{4000, 2000}), {0x10, 0, 0, 1}, nullptr);
  backed->state.second_fill = on_path->state.second_fill = kRedFill.Clone();

  for (const auto& frame : {bulleted, backed, on_path}) {
    const auto symbol = MakeRef<CTextSymbol>(frame);
    // Angles are in tenths of a degree, so this is 30 degrees: enough to show a bullet, background
    // or path that stayed upright.
    symbol->Rotate({}, 300);
    symbol->Move({5000, 7000});
    Paper paper, untransformed;
    ASSERT_TRUE(symbol->Draw(*paper.context, {}));
    EXPECT_GT(paper.canvas.Count(kRed), 300);
    EXPECT_TRUE(paper.InkLiesIn(symbol->GetBounds()));
    // The square from {0, 2000} to {10000, 12000} around the place moved to; it catches bounds
    // that ignore the move or apply it twice.
    EXPECT_TRUE(
        InflatedRect({5000, 7000, 5000, 7000}, 5000, 5000).Contains(symbol->GetBounds().TopLeft()));
    // Drawn without going through the symbol, and with false as the last argument, the frame must
    // take turn and place from its owner by itself and match pixel for pixel.
    ASSERT_TRUE(frame->Draw(*untransformed.context, {}, false));
    EXPECT_EQ(paper.canvas.Differences(untransformed.canvas), 0);
  }
}

TEST(TextDrawing, TextOnAPathHasItsOwnersVisualBoundsBehindIt) {
  const auto on_path = Typeset({{"Along"}});
  on_path->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{4000, 2000}), {0x10, 0, 0, 1}, nullptr);
  on_path->state.second_fill = kRedFill.Clone();
  const auto symbol = MakeRef<CTextSymbol>(on_path);
  const CWidePen pen({600, 600}, std::make_unique<CSolidFill>(EngineColorRed));
  symbol->SetPen(&pen);
  const CRect owner = symbol->GetBounds();
  // The wide pen makes the owner's bounds larger than those of the text, so the checks below can
  // tell which of the two the background uses.
  EXPECT_GT(owner.Width(), BoundsOf(*on_path).Width());
  // The symbol has not been turned or moved yet, so the frame's own coordinates and the page
  // agree. The background is the first fill, as it lies behind the letters.
  const auto fills = CallsFor(*on_path, DeviceOp::FillPolygons);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].shapes.Bounds(), owner);

  // A quarter turn keeps the bounds a rectangle, so that they cover the owner on the page.
  symbol->Rotate({}, 900);
  symbol->Move({20000, 10000});
  CRenderContext page;
  const RecordingDevice& device = RecordingDevice::AttachTo(page);
  ASSERT_TRUE(symbol->Draw(page, {}));
  const auto turned = device.CallsOf(DeviceOp::FillPolygons);
  ASSERT_FALSE(turned.empty());
  const CRect drawn = turned[0].shapes.Bounds(), moved = symbol->GetBounds();
  EXPECT_GT(moved.left, 10000);
  // After a quarter turn the width and height have changed places.
  EXPECT_EQ(std::pair(moved.Width(), moved.Height()), std::pair(owner.Height(), owner.Width()));
  // The edges may differ by 2 units, since the drawn shape and the bounds are each rounded to
  // whole units on their own way.
  for (const auto& [edge, expected] : {std::pair(drawn.left, moved.left),
                                       {drawn.top, moved.top},
                                       {drawn.right, moved.right},
                                       {drawn.bottom, moved.bottom}})
    EXPECT_NEAR(edge, expected, 2);
}

TEST(TextDrawing, MarkersInsideARunAreDrawnBlank) {
  const auto calls = CallsFor(*Typeset(
      {{.text = "\x0fone\x10two\x0f", .paragraph = {.bullet_symbol = Dot(800)}}, {"\x10z\x0f"}}));
  std::string drawn;
  // The bar closes each device call, so the expected string also shows where one run ends and the
  // next begins.
  for (const DeviceCall& call : calls) drawn += call.text + "|";
  // In the first run both codes come out as blanks, at its ends and in its middle. In the second
  // the leading \x10 is left out, and the \x0f that ends the text passes unchanged.
  EXPECT_EQ(drawn, " one two |z\x0f|");
}

TEST(TextDrawing, CodesAlongAPathAreDrawnAsOnALine) {
  // Split in two because a hex escape takes in all the hex digits that follow it, and c is one.
  // The codes in the other texts are followed by letters such as z or t, which are not.
  const std::string text =
      "a\tb\x1a"
      "c";
  const auto on_line = Typeset({{text}});
  const auto on_path = Typeset({{text}});
  ASSERT_TRUE(on_path->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{90000, 0}), {0x10, 0, 0, 1},
                                nullptr));
  // The calls are joined because only the characters matter here, not how they are divided among
  // calls. The tab becomes a blank and \x1a a hyphen.
  std::string along;
  for (const DeviceCall& call : CallsFor(*on_path)) along += call.text;
  EXPECT_EQ(along, "a b-c");
  std::string drawn;
  for (const DeviceCall& call : CallsFor(*on_line)) drawn += call.text;
  EXPECT_EQ(drawn, along);
}

TEST(TextDrawing, AnInlineBulletTakesItsWidthAndTwoOffsets) {
  const auto frame = Typeset(
      {{"a"}, {.text = "\x0ez", .paragraph = {.bullet_offset = 100, .bullet_symbol = Dot(800)}}});
  // The last run of the paragraph is the one that holds \x0e and z.
  const TeStyle style = frame->state.FirstParagraph()->runs.back().value;
  HolderOf(style)->flags = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;
  // The flags were written straight into the holder, so the engine has to be told to measure
  // again; otherwise it would have no notice that the width has changed.
  TeStyleValueChanged(frame->engine_doc->context, style, TeStyleChange::Measure);
  const auto calls = CallsFor(*frame);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].text, "z");
  // The bullet of 800 with an offset of 100 on each side takes 1000, counted from the end of the
  // a.
  EXPECT_EQ(calls[1].rect.left, calls[0].advances[0] + 1000);
  EXPECT_EQ(frame->state.FirstParagraph()->cells[1].advance, 1000);
}

TEST(TextDrawing, BulletsMadeOfBulletedTextAreDrawnToALimit) {
  CRefPtr<CSymbol> bullet = Dot(100);
  // Each level wraps the last in a text of three lines. With a bullet on each line, twelve levels
  // drawn to the bottom could come to 3^12 = 531441 dots, hence the upper bound on the runs.
  for (int depth = 0; depth < 12; ++depth) {
    bullet = GroupOf(MakeRef<CTextSymbol>(
        Typeset({{.text = "x\x12y\x12z", .paragraph = {.bullet_symbol = bullet}}})));
  }
  const size_t runs =
      CallsFor(*Typeset({{.text = "w", .paragraph = {.bullet_symbol = bullet}}})).size();
  // More than the w alone: the limit must cut the nesting short, not drop the bullet altogether.
  EXPECT_GT(runs, 1u);
  EXPECT_LT(runs, 200u);
}

TEST(TextDrawing, PathTextStandsOnItsSideAtAnyLength) {
  const DeviceTextMetrics font = GetCachedTextMetrics(TestFont(1000));
  struct Case {
    int32_t side, start, top;
  };
  // The path lies at height 0. Side 0 puts the text wholly above it, side 1 hangs it below, and
  // side 2 sets the baseline on it. A start shifts the text further off by that percentage of the
  // ascent: 50 on side 0 gives 150 percent above.
  const Case cases[] = {{0, 0, -font.ascent - font.descent},
                        {1, 0, 0},
                        {2, 0, -font.ascent},
                        {0, 50, -font.ascent * 150 / 100},
                        {1, 30, font.ascent * 30 / 100}};
  const auto frame = Typeset({{std::string(1400, 'i') + "\x12not on the path"}});
  for (const auto& [side, start, top] : cases) {
    ASSERT_TRUE(frame->SetShape(MakeRef<CLineGeometry>(CPoint{}, CPoint{9000, 0}),
                                {0x10, side, start, 1}, nullptr));
    const auto calls = CallsFor(*frame);
    // One call for each i, even with so many on a path of 9000, and none for the line after the
    // break.
    ASSERT_EQ(calls.size(), 1400u);
    EXPECT_EQ(calls[0].rect.TopLeft(), (CPoint{0, top})) << side << " " << start;
  }
}

TEST(TextDrawing, PathTextKeepsItsPlaceThroughANewSize) {
  for (const PathDirection direction : {PathDirection::NotChosen, PathDirection::OldOffset}) {
    // The oldest files have no anchor: it is where the first drawing puts the text.
    const bool derived = direction == PathDirection::OldOffset;
    const auto frame = Typeset({{"ab"}});
    frame->state.path_direction = direction;
    if (!derived) frame->state.path_anchor = {3000, 500};
    // The two starts mean the same distance: the old kind counts all 150 percent of the ascent,
    // the other only the 50 beyond the first 100. The height checked at the end is therefore the
    // same for both.
    frame->SetShape(MakeRef<CLineGeometry>(CPoint{1000, 500}, CPoint{9000, 500}),
                    {.placement = 0x10, .start = derived ? 150 : 50, .flip = !derived}, nullptr);
    // This drawing settles the anchor: the old kind gets the start of the line, 1000, and the
    // other keeps the 3000 it was given.
    CallsFor(*frame);
    EXPECT_EQ(frame->state.path_anchor, (CPoint{derived ? 1000 : 3000, 500}));

    const CFontSpec large = TestFont(2000);
    frame->ApplyCharFormat(large, CharField::Height, true, false);
    const auto calls = CallsFor(*frame);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].rect.left, frame->state.path_anchor.x, 100);
    // The step between the letters must follow the new size, or they would overlap at twice the
    // height.
    EXPECT_NEAR(calls[1].rect.left - calls[0].rect.left, GetCachedCharExtent('a', large).cx, 1);
    EXPECT_EQ(calls[0].rect.top, 500 - GetCachedTextMetrics(large).ascent * 150 / 100);
  }
}

TEST(TextDrawing, ARunThatFailsEndsThePassAndLeavesNothingBehind) {
  struct Failing : CFillAttr {
    Failing() : CFillAttr(FillType::Hatch, FillMode::Alternate) {}
    std::unique_ptr<CFillAttr> Clone() const override { return std::make_unique<Failing>(*this); }
    bool Render(CRenderContext&, const CShapeList&) const override { return false; }
  };
  const Failing failing;
  const auto frame = Typeset({{.text = "a", .fill = &failing}, {"b\x12z"}});
  CRenderContext context;
  RecordingDevice& device = RecordingDevice::AttachTo(context);
  // The device declines fills, which leaves the work to the fill's own Render, and that fails.
  device.realizes.fill = false;
  EXPECT_FALSE(frame->Draw(context, {}, true));
  // These are set only for the length of a pass. Left behind by one that ends early, they would
  // spoil the next drawing.
  EXPECT_FALSE(frame->engine_doc->no_frame_transform);
  EXPECT_FALSE(context.HasFlag(DrawFlag::CollectBounds));
  // With the failing fill replaced, the same frame must draw in full: a, b and z.
  frame->SetFill(&kRedFill);
  EXPECT_EQ(CallsFor(*frame).size(), 3u);
}

TEST(TextDrawing, AClipPicksLinesAndComesBackRelativeToTheFrame) {
  const auto frame = Typeset({{"H\x12H\x12H\x12H\x12H"}}, Box({1000, 2000, 9000, 12000}));
  Paper paper;
  CRect clip{1000, 4800, 3000, 4900};
  EXPECT_TRUE(frame->DrawBody(*paper.context, {}, &clip, true));
  // The clip is changed in place: its corner comes back less the frame's corner, 1000 - 1000 = 0
  // and 4800 - 2000 = 2800.
  EXPECT_EQ(clip, (CRect{0, 2800, 2000, 100}));
  // The box starts at 2000, so ink no higher than 4200 shows that the lines above the clip were
  // passed over.
  EXPECT_TRUE(paper.InkLiesIn({1000, 4200, 2000, 5400}));
}

TEST(TextDrawing, TwoThreadsComposeAndDrawWhatOneDoes) {
  const auto draw = [](Paper& paper, int32_t first_height) {
    std::vector<Piece> pieces;
    for (int32_t i = 0; i < 12; ++i)
      pieces.push_back({"some words ", TestFont(first_height + i * 50)});
    MakeRef<CTextSymbol>(Typeset(pieces, Box({0, 0, 14000, 14000})))->Draw(*paper.context, {});
  };
  Paper alone[2], together[2];
  draw(alone[0], 600);
  draw(alone[1], 925);
  RunOnThreads({[&] { draw(together[0], 600); }, [&] { draw(together[1], 925); }});
  for (int i = 0; i < 2; ++i) EXPECT_EQ(alone[i].canvas.Differences(together[i].canvas), 0);
}

TEST(SelectionDisplay, ShowingInvertsAndHidingRestores) {
  for (const bool on_path : {false, true}) {
    const auto frame =
        Typeset({{"Some"}, {" text", TestFont(2000)}}, Box({1000, 3000, 14000, 9000}));
    if (on_path) {
      frame->SetShape(MakeRef<CLineGeometry>(CPoint{1000, 5000}, CPoint{14000, 5000}),
                      {0x10, 0, 0, 1}, nullptr);
      CallsFor(*frame);
    }
    Paper paper;
    // Lives to the end of this pass, since showing and hiding below draw through the bound frame
    // onto this paper.
    const CTextFrameBinding binding(*frame, *paper.context);
    CTextEngineDoc& doc = *frame->engine_doc;
    doc.caret_flags = CaretFlag::Active;
    for (const TeSelectMode mode : {TeSelectMode::Caret, TeSelectMode::All}) {
      ASSERT_EQ(TeSelectAtPoint(doc.context, frame->state.block(), {1500, 0}, mode, doc.selection),
                TE_OK);
      const bool caret = mode == TeSelectMode::Caret;
      ShowSelectionOnce(doc, HighlightCallback(doc));
      // Showing inverts pixels, so a second inversion would wipe out the first. The repeated call
      // must do nothing, or no ink would be left to measure.
      ShowSelectionOnce(doc, HighlightCallback(doc));
      const CRect shown = paper.canvas.InkBounds();
      EXPECT_TRUE(paper.InkLiesIn({1000, 2500, 7500, 6000}));
      EXPECT_GE(shown.Height(), 15);
      // Checked both ways: a caret is under 2 pixels wide, and a selection of all the text must
      // not be.
      EXPECT_EQ(shown.Width() < 2, caret);
      HideSelectionOnce(doc, HighlightCallback(doc));
      // Also needed by the next mode, which starts on the same paper and must find it blank.
      EXPECT_EQ(paper.canvas.InkCount(), 0);

      const CFontSpec font = TestFont(1);
      CharFields different;
      // No text here has a height of 1, so selecting all must report the height and nothing else.
      // A caret holds no characters that could differ.
      EXPECT_EQ(CompareSelectionFormats(doc, &font, &font, different, doc.selection), caret);
      EXPECT_EQ(different, caret ? CharFields{} : CharField::Height);
    }
  }
}

TEST(LineFlow, RefreshesTheTextRectangleOnlyForAnEditor) {
  const auto frame = Typeset({{"Text"}}, Box({0, 0, 9000, 9000}));
  CTextBlockHost& host = *frame->state.block_host;
  host.SetFrameRect(*frame->engine_doc, {500, 700, 1900, 9000}, nullptr, true);
  // Without a window the new frame rectangle is taken, but the text rectangle stays empty.
  EXPECT_EQ(host.record.text_rect, CRect{});
  // Any valid window will do to make the document count as being edited; the desktop's needs no
  // creating or destroying.
  frame->engine_doc->window = GetDesktopWindow();
  host.SetFrameRect(*frame->engine_doc, {500, 700, 9000, 9000}, nullptr, true);
  EXPECT_EQ(host.record.text_rect.left, 500);
  EXPECT_TRUE(host.record.text_rect.Contains({2000, 1200}));
}

}  // namespace
}  // namespace tvn::test::typesetting
