// A fixed-pitch host, and a fixture with one engine context on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/text_engine.h"

namespace tvn::test {

struct FakeStyle {
  int32_t height = 1000;
  int32_t pitch = 100;  // the advance of every character
  int32_t line_spacing = 1200;
  int32_t word_space = 0;  // 0: the pitch
  int32_t tracking = 0;
  int32_t tracking_preset = 0;
  int32_t paragraph_code = 1;  // 0 centred, 1 left, 2 right, 3 justified, 6 also the last line
  int32_t space_before = 0;
  int32_t space_after = 0;
  TeIndents indents;
  std::vector<TeTabStop> tabs;
  const FakeStyle* initial = nullptr;  // the font of the drop capital
  bool complex_script = false;         // bytes 0x81 to 0x9f lead
};

struct DrawnRun {
  std::vector<TeGlyphPos> glyphs;
  CPoint origin;
  TeRunDesc desc;
  TeTextBlock* block = nullptr;

  std::string Text() const;
};

// A style and its font are both the address of a FakeStyle. Its stored key is its number from 1.
class FakeHost : public TeHost {
 public:
  TeStyle AddStyle(const FakeStyle& style = {}) { return ToStyle(&styles.emplace_back(style)); }
  static FakeStyle& Of(TeStyle style) { return *FromStyle<FakeStyle>(style); }

  int32_t HostMeasureChar(const TeRunFormat& run, uint16_t code) override;
  TeLineMetrics HostGetLineMetrics(TeFont font) override;
  TeFontBox HostGetFontBox(TeFont font, uint16_t code) override;
  void HostSetLayoutMode(TeFlowCodes codes) override { flow_codes = codes; }
  bool HostIsComplexScriptRun(TeStyle style) override { return Of(style).complex_script; }
  bool HostIsDBCSLeadByte(uint8_t byte) override { return byte >= 0x81 && byte <= 0x9f; }
  TeFont TeStyleCharFormat(TeStyle style) override { return &Of(style); }
  int32_t TeStyleFontHeight(TeStyle style) override { return Of(style).height; }
  int32_t TeStyleLineSpacing(TeStyle style) override { return Of(style).line_spacing; }
  int32_t TeStyleWordSpace(TeStyle style) override;
  int32_t TeStyleTracking(TeStyle style) override { return Of(style).tracking; }
  int32_t HostTrackingPreset(TeStyle style) override { return Of(style).tracking_preset; }
  int32_t HostParagraphCode(TeStyle style) override { return Of(style).paragraph_code; }
  int32_t HostSpaceBefore(TeStyle style) override { return Of(style).space_before; }
  int32_t TeStyleSpaceAfter(TeStyle style) override { return Of(style).space_after; }
  TeIndents HostIndents(TeStyle style) override { return Of(style).indents; }
  std::optional<TeTabStop> HostTabStop(TeStyle style, int32_t index) override;
  std::optional<TeInitialMetrics> HostInitialMetrics(TeStyle style, uint16_t code) override;
  // The paragraph code stands for the whole paragraph format.
  TeStyle HostWithParagraphFormat(TeStyle style, TeStyle model) override;
  void HostParagraphDestroyed(TeStyle) override { ++destroyed_paragraphs; }
  void HostDrawRun(std::span<const TeGlyphPos> glyphs, int32_t x, int32_t y, const TeRunDesc& run,
                   TeDrawArgument argument, const TeRect& line_bounds, bool& first_run,
                   TeTextBlock* block) override;
  bool HostPayForCharacters(int32_t count) override;
  CRect HostFrameRect(TeHostData) override { return {}; }
  uint32_t HostWriteFormatHolder(TeStyle style) override;
  TeStyle HostFindFormatHolder(uint32_t key) override;

  std::deque<FakeStyle> styles;
  std::vector<DrawnRun> drawn;
  // Of leaders, in all: as a drawing's work meter, this bounds what wild tab stops ask for.
  int64_t payable_characters = 1 << 22;
  TeFlowCodes flow_codes;
  int destroyed_paragraphs = 0;
};

using Strings = std::vector<std::string>;

// In the strings of these helpers '|' stands for the break between two paragraphs.
TeTextRecord RecordOf(std::string_view text, TeStyle style);
std::string TextOf(const TeParagraph* chain);
// The characters of each line.
Strings LinesOf(const TeTextBlock& block);

template <class Host = FakeHost>
class BasicEngineTest : public testing::Test {
 protected:
  BasicEngineTest() { TeSetDefaultStyle(context, plain); }
  ~BasicEngineTest() override { TeTerminate(context); }

  TeTextBlock* NewBlock(int32_t width, int32_t height) {
    return &TeNewBlock(context, nullptr, width, height);
  }
  TeTextBlock* NewBlock(int32_t width, int32_t height, std::string_view text, TeStyle style = {}) {
    TeTextBlock* block = NewBlock(width, height);
    EXPECT_EQ(TeAppendText(context, block, RecordOf(text, style)), TE_OK);
    return block;
  }
  // The current selection, by offsets into TextOf(block->text).
  TeSelection* Select(TeTextBlock* block, int32_t from, int32_t to) {
    const auto at = [&](int32_t offset) {
      TeParagraph* paragraph = block->text;
      for (; offset > paragraph->length(); paragraph = paragraph->next) {
        offset -= paragraph->length() + 1;
      }
      return TeTextPosition{.paragraph = paragraph, .offset = offset};
    };
    TeStoreSelection(context, {.start = at(from), .end = at(to)});
    TeRevalidateSelection(context);
    return &context.selection;
  }

  Host host;
  const TeStyle plain = host.AddStyle();
  TextEngineContext context{host};
};
using EngineTest = BasicEngineTest<>;

}  // namespace tvn::test
