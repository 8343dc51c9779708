// A host that gives the answers which switch on the composer's rarer rules.
#pragma once

#include <functional>
#include <vector>

#include "fake_host.h"
#include "textengine/compose/annotation.h"
#include "textengine/edit/paragraph_edit.h"

namespace tvn::test {

// Tests switch rules on through the public fields, which are read at each call, so a change takes
// effect from the next question the engine asks.
class RichHost : public FakeHost {
 public:
  bool HostHasHyphenator(int32_t) override { return hyphenates; }
  // A word may be divided after each "a".
  bool HyphenationBridge(std::span<const uint16_t> letters, std::span<uint16_t> results) override {
    // A set result allows a break after that letter: for "banana" entries 1, 3 and 5 are set. One
    // result is written per letter, so `results` must be at least as long as `letters`.
    for (size_t i = 0; i < letters.size(); ++i) results[i] = letters[i] == 'a';
    return true;
  }
  bool HostKerningOn(TeStyle) override { return kerning != 0; }
  int32_t HostPairKerning(const TeRunFormat&, uint16_t first, uint16_t) override {
    return first == 'a' ? kerning : 0;
  }
  uint16_t HostHanging(TeStyle) override { return hanging; }
  TeKeepSettings TeHostKeepSettings(TeStyle, TeStyle style) override {
    return style == kept_style ? keep : TeKeepSettings{};
  }
  int32_t HostShapeInset(TeHostData, TeStyle) override { return shape_inset; }
  int32_t HostScriptKind(TeStyle) override { return cjk ? kTeCjkScript : 0; }
  bool HostIsAnnotation(TeStyle style, TeStyle) override { return style == annotation_style; }
  int32_t HostAnnotationAlignment(TeStyle) override { return annotation_alignment; }
  int32_t HostMeasureChar(const TeRunFormat& run, uint16_t code) override {
    // The hook runs before the width is returned, so a test can count or act while the engine is
    // still measuring. An empty function must not be called, hence the check.
    if (on_measure) on_measure(code);
    return FakeHost::HostMeasureChar(run, code);
  }

  bool hyphenates = false;
  int32_t kerning = 0;  // after an "a"
  uint16_t hanging = 0;
  // A style is an address, so only this very style gets `keep`; an equal copy from AddStyle does
  // not.
  TeStyle kept_style{};
  TeKeepSettings keep;
  int32_t shape_inset = 0;
  bool cjk = false;
  TeStyle annotation_style{};
  int32_t annotation_alignment = 0;
  std::function<void(uint16_t)> on_measure;
};

using Ints = std::vector<int32_t>;

// One field of each of the block's lines.
inline Ints Each(const TeTextBlock* block, int32_t TeLine::*field) {
  // Each(block, &TeLine::width) gives the widths in line order, and a block without lines gives an
  // empty list.
  Ints values;
  for (const TeLine* line = block->first_line; line; line = line->next) {
    values.push_back(line->*field);
  }
  return values;
}

class ComposeTest : public BasicEngineTest<RichHost> {
 protected:
  static constexpr int32_t kTall = 1'000'000;
  TeSelection* selection_ = nullptr;

  TeStyle Style(const std::function<void(FakeStyle&)>& adjust) {
    // The style is added first and then adjusted in place, through the address that it stands for.
    const TeStyle style = host.AddStyle();
    adjust(FakeHost::Of(style));
    return style;
  }
  TeStyle Aligned(int32_t paragraph_code) {
    return Style([&](FakeStyle& s) { s.paragraph_code = paragraph_code; });
  }
  // `from` and `to` are offsets into TextOf(block->text).
  void Restyle(TeTextBlock* block, int32_t from, int32_t to, TeStyle style) {
    // Select stores its range in the context, so the selection that was there before is lost.
    EXPECT_EQ(TeSetSelectionStyle(context, Select(block, from, to), style), TE_OK);
  }
  // Adds a block to the end of the flow.
  TeTextBlock* Continue(TeTextBlock* flow, int32_t width, int32_t height) {
    TeTextBlock* block = NewBlock(width, height);
    // Linking goes to the last block, so repeated calls with the same `flow` keep their order.
    EXPECT_EQ(TeLinkBlocks(context, TeGetLastInChain(flow), block), TE_OK);
    return block;
  }
  const std::vector<DrawnRun>& Draw(TeTextBlock* block) {
    // Runs pile up in the host, so the list is emptied first. The result refers to that list, and
    // the next Draw overwrites it.
    host.drawn.clear();
    EXPECT_EQ(TeDrawBlock(context, block, nullptr), TE_OK);
    return host.drawn;
  }
  Strings DrawnText(TeTextBlock* block) {
    Strings texts;
    for (const DrawnRun& run : Draw(block)) texts.push_back(run.Text());
    return texts;
  }
};

}  // namespace tvn::test
