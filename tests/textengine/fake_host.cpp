/*
 * Answers the engine's questions from plain FakeStyle values, so that a test can work out every
 * measure by hand, and records runs instead of drawing them. The functions at the end turn strings
 * with '|' for a break into text records, and chains and lines back into strings. Codes are cut to
 * one byte on the way back, so a two-byte character shows only its low byte.
 */
#include "fake_host.h"

#include <algorithm>

namespace tvn::test {
namespace {

// Thousandths of the em.
constexpr int32_t kAscent = 800;
// Heights count upwards from the baseline, so the descent is negative.
constexpr int32_t kDescent = -200;

std::string TextOf(std::span<const TeCell> cells) {
  std::string text;
  for (const TeCell& cell : cells) text += static_cast<char>(cell.code);
  return text;
}

}  // namespace

std::string DrawnRun::Text() const {
  std::string text;
  for (const TeGlyphPos& glyph : glyphs) text += static_cast<char>(glyph.code);
  return text;
}

int32_t FakeHost::HostMeasureChar(const TeRunFormat& run, uint16_t code) {
  return code == kTeMarker ? 0 : Of(run.style).pitch;
}

TeLineMetrics FakeHost::HostGetLineMetrics(TeFont) {
  // In vertical flow the box is turned, with descent and ascent on the other axis.
  const TeFontBox box = flow_codes.IsVertical() ? TeFontBox{kDescent, 0, kAscent, 1000}
                                                : TeFontBox{0, kAscent, 1000, kDescent};
  return {kAscent, kAscent * 5 / 7, kAscent, kDescent, box};
}

TeFontBox FakeHost::HostGetFontBox(TeFont font, uint16_t) {
  const auto& style = *static_cast<const FakeStyle*>(font);
  // The pitch in thousandths of the height: 150 at a height of 500 gives 300. The height must not
  // be 0.
  return {0, kAscent, MulDivTrunc(style.pitch, 1000, style.height), kDescent};
}

int32_t FakeHost::TeStyleWordSpace(TeStyle style) {
  return Of(style).word_space != 0 ? Of(style).word_space : Of(style).pitch;
}

std::optional<TeTabStop> FakeHost::HostTabStop(TeStyle style, int32_t index) {
  const std::vector<TeTabStop>& tabs = Of(style).tabs;
  return index < std::ssize(tabs) ? std::optional(tabs[index]) : std::nullopt;
}

std::optional<TeInitialMetrics> FakeHost::HostInitialMetrics(TeStyle style, uint16_t) {
  const FakeStyle* font = Of(style).initial;
  if (!font) return std::nullopt;
  return TeInitialMetrics{font, font->height, MulDivTrunc(font->height, kAscent, 1000), 0,
                          font->pitch};
}

TeStyle FakeHost::HostWithParagraphFormat(TeStyle style, TeStyle model) {
  if (Of(style).paragraph_code == Of(model).paragraph_code) return style;
  // `styles` is a deque, so growing it moves no element and the addresses already handed out as
  // styles stay valid.
  const TeStyle made = AddStyle(Of(style));
  Of(made).paragraph_code = Of(model).paragraph_code;
  return made;
}

void FakeHost::HostDrawRun(std::span<const TeGlyphPos> glyphs, int32_t x, int32_t y,
                           const TeRunDesc& run, TeDrawArgument, const TeRect&, bool&,
                           TeTextBlock* block) {
  drawn.push_back({{glyphs.begin(), glyphs.end()}, {x, y}, run, block});
}

bool FakeHost::HostPayForCharacters(int32_t count) {
  // A refused request takes nothing off, so a smaller one may still pass.
  if (count > payable_characters) return false;
  payable_characters -= count;
  return true;
}

uint32_t FakeHost::HostWriteFormatHolder(TeStyle style) {
  // The search is by address and has no end check, so the style must come from `styles`. Keys
  // start at 1, and 0 finds no style.
  uint32_t key = 1;
  while (&styles[key - 1] != &Of(style)) ++key;
  return key;
}

TeStyle FakeHost::HostFindFormatHolder(uint32_t key) {
  return key >= 1 && key <= styles.size() ? ToStyle(&styles[key - 1]) : TeStyle::None;
}

TeTextRecord RecordOf(std::string_view text, TeStyle style) {
  // The added '|' ends the last paragraph too, so "" becomes one empty paragraph. The single style
  // run at 0 covers the whole text.
  TeTextRecord record{std::string(text) + '|', {{0, style}}};
  std::ranges::replace(record.characters, '|', static_cast<char>(kTeParagraphEnd));
  return record;
}

std::string TextOf(const TeParagraph* chain) {
  std::string text;
  for (; chain; chain = chain->next) {
    // The length leaves out the paragraph's end mark, and '|' is put only between paragraphs.
    text += TextOf(chain->cells.Range(0, chain->length())) + (chain->next ? "|" : "");
  }
  return text;
}

Strings LinesOf(const TeTextBlock& block) {
  Strings lines;
  for (const TeLine* line = block.first_line; line; line = line->next) {
    lines.push_back(TextOf(line->paragraph->cells.Range(line->start, line->end)));
  }
  return lines;
}

}  // namespace tvn::test
