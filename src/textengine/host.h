// Everything that the text engine asks of the program that embeds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/rect.h"
#include "textengine/flow_codes.h"
#include "textengine/style_value.h"
#include "textengine/te_rect.h"

namespace tvn {

struct TeTextBlock;

// Words that the engine only hands back: the host's record of a block, a character format, and the
// argument of a drawing call.
using TeHostData = void*;
using TeFont = const void*;
using TeDrawArgument = const void*;

// What a character is measured in.
struct TeRunFormat {
  TeFont font = nullptr;
  TeStyle style{};
};

// Left, top, right and bottom in thousandths of the em, with y growing upward.
using TeFontBox = std::array<int32_t, 4>;

// In thousandths of the em.
struct TeLineMetrics {
  int32_t ascent = 0;
  int32_t small_ascent = 0;
  int32_t cap_ascent = 0;
  int32_t descent = 0;  // negative
  TeFontBox box{};
};

struct TeIndents {
  int32_t left = 0;
  int32_t right = 0;
  int32_t first = 0;
  int32_t first_lines = 0;  // how many lines take the first-line indent
};

enum class TeTabKind : uint8_t { Left = 0, Right = 1, Center = 2, Decimal = 3 };

struct TeTabStop {
  int32_t position = 0;
  TeTabKind kind = TeTabKind::Left;
  uint16_t fill_char = ' ';
};

// A character measured in the font of a style's drop capital, in engine units.
struct TeInitialMetrics {
  TeFont font = nullptr;
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t internal_leading = 0;
  int32_t advance = 0;
};

struct TeKeepSettings {
  int16_t lines_at_bottom = 0;  // fewest lines that may stay at the bottom of a block
  int16_t lines_at_top = 0;     // fewest lines that may go on in the next block
  bool keep_together = false;
  bool keep_with_next = false;
};

struct TeGlyphPos {
  uint16_t code = 0;  // the display code
  int32_t dx = 0;
  int32_t dy = 0;  // the advance in vertical flow
};

// Goes to the host with each run of glyphs.
struct TeRunDesc {
  TeFont font = nullptr;
  TeStyle style{};
  uint32_t extra = 0;
  int32_t font_size = 0;
  int32_t width_scale = 0;
  int16_t slant = 0;  // hundredths of a degree
  TeFlowCodes flow_codes;
  int32_t y = 0;
  int32_t x = 0;
};

// The members that have a body are those whose answer does not vary in this library. The engine
// never passes a null style.
class TeHost {
 public:
  virtual ~TeHost() = default;

  // Measuring.
  virtual int32_t HostMeasureChar(const TeRunFormat& run, uint16_t code) = 0;
  virtual TeLineMetrics HostGetLineMetrics(TeFont font) = 0;
  virtual TeFontBox HostGetFontBox(TeFont font, uint16_t code) = 0;
  // Pair kerning in thousandths of the em, and whether a style's cells are kerned at all.
  virtual int32_t HostPairKerning(const TeRunFormat&, uint16_t, uint16_t) { return 0; }
  virtual bool HostKerningOn(TeStyle) { return false; }
  virtual void HostSetLayoutMode(TeFlowCodes codes) = 0;
  virtual bool HostIsComplexScriptRun(TeStyle style) = 0;
  virtual bool HostIsDBCSLeadByte(uint8_t byte) = 0;
  virtual bool HostDoubleByteInput() { return false; }

  // The formats behind a style.
  virtual TeFont TeStyleCharFormat(TeStyle style) = 0;
  virtual int32_t TeStyleFontHeight(TeStyle style) = 0;
  // The paragraph's line spacing or, when that is 0, the font's height plus external leading.
  virtual int32_t TeStyleLineSpacing(TeStyle style) = 0;
  // The style's word spacing or, when that is 0, the advance of a space.
  virtual int32_t TeStyleWordSpace(TeStyle style) = 0;
  virtual int32_t TeStyleTracking(TeStyle style) = 0;
  // These give the stored values; the engine applies defaults, limits and code mappings.
  virtual int32_t HostTrackingPreset(TeStyle style) = 0;
  virtual int32_t HostParagraphCode(TeStyle style) = 0;
  virtual int32_t HostSpaceBefore(TeStyle style) = 0;
  virtual int32_t TeStyleSpaceAfter(TeStyle style) = 0;
  virtual TeIndents HostIndents(TeStyle style) = 0;
  // The paragraph's tab stops by index; nothing past the last.
  virtual std::optional<TeTabStop> HostTabStop(TeStyle style, int32_t index) = 0;
  // Nothing when the style has no drop capital.
  virtual std::optional<TeInitialMetrics> HostInitialMetrics(TeStyle style, uint16_t code) = 0;
  // kTeHangAtStart and kTeHangAtEnd, to be added to the alignment word.
  virtual uint16_t HostHanging(TeStyle) { return 0; }
  virtual uint16_t TeHostDecimalChar(TeStyle) { return '.'; }

  // Editing. `style` itself when its paragraph format equals that of `model`; otherwise a new
  // style like it with the paragraph format of `model`.
  virtual TeStyle HostWithParagraphFormat(TeStyle style, TeStyle model) = 0;
  // A paragraph whose first run has this style is being destroyed; its bullet goes with it.
  virtual void HostParagraphDestroyed(TeStyle first_style) = 0;

  // Drawing. `first_run` is set for a paragraph's first line; the host clears it once it has drawn
  // the bullet.
  virtual void HostDrawRun(std::span<const TeGlyphPos> glyphs, int32_t x, int32_t y,
                           const TeRunDesc& run, TeDrawArgument argument, const TeRect& line_bounds,
                           bool& first_run, TeTextBlock* block) = 0;
  // Asked before each line of a block is drawn.
  virtual bool HostStopDrawing() { return false; }
  // Asked before a leader of so many characters is laid out: whether they may be drawn. A stored
  // tab stop may ask for billions, so the host pays for them from what it may spend on drawing.
  // A leader that it refuses is left blank.
  virtual bool HostPayForCharacters(int32_t count) = 0;
  virtual uint32_t TeHostRunExtra(TeStyle) { return 0; }
  // The frame of a block; highlights are relative to its top left corner.
  virtual CRect HostFrameRect(TeHostData host_data) = 0;
  // Takes the place of the highlight while the host mode word is not 0.
  virtual void HostLineChar(uint16_t /*code*/, int32_t /*advance*/, TeStyle, CPoint /*position*/,
                            CPoint /*frame_origin*/) {}

  // Storing. Writes the style's formats and returns the nonzero key that stands for it.
  virtual uint32_t HostWriteFormatHolder(TeStyle style) = 0;
  // The null style for an unknown key.
  virtual TeStyle HostFindFormatHolder(uint32_t key) = 0;

  // Hyphenation. A nonzero result marks a point after that letter; its low six bits are the grade.
  virtual bool HostHasHyphenator(int32_t /*script_kind*/) { return false; }
  virtual bool HyphenationBridge(std::span<const uint16_t> /*letters*/,
                                 std::span<uint16_t> /*results*/) {
    return false;
  }
  virtual bool TeHostHyphenLimitOn(TeStyle) { return true; }
  // Most lines in a row that may end in a hyphenation break.
  virtual int32_t TeHostHyphenLimit(TeStyle) { return 2; }

  // Placing paragraphs and lines.
  virtual TeKeepSettings TeHostKeepSettings(TeStyle /*block_style*/, TeStyle) { return {}; }
  virtual void TeHostParagraphDone() {}
  virtual int32_t HostSpaceBelowLastLine(TeHostData) { return 0; }
  // The largest gaps that vertical justification should make.
  virtual int32_t HostLineGapLimit(TeStyle) { return kDefaultGapLimit; }
  virtual int32_t HostParagraphGapLimit(TeStyle) { return kDefaultGapLimit; }
  virtual int32_t HostShapeInset(TeHostData, TeStyle) { return 0; }
  // The narrowest slot of a shaped area that takes a line.
  virtual int32_t HostLineStep(TeStyle) { return 1; }

  // Scripts, and annotations set over their base text.
  virtual int32_t HostScriptKind(TeStyle) { return 0; }
  virtual bool HostIsAnnotation(TeStyle, TeStyle /*next*/) { return false; }
  virtual int32_t HostAnnotationGroupLength(TeStyle) { return 1; }
  virtual int32_t HostAnnotationAlignment(TeStyle) { return 0; }
  virtual int32_t HostAnnotationWidthScale(TeStyle) { return 1000; }  // thousandths
  virtual int32_t HostAnnotationSizeRatio(TeStyle) { return 5000; }   // ten-thousandths
  virtual int32_t HostAnnotationOffset(TeStyle) { return 0; }
  virtual int32_t HostAnnotationShift(TeStyle) { return 0; }

 private:
  static constexpr int32_t kDefaultGapLimit = 35100;
};

}  // namespace tvn
