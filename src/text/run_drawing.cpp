// Draws the runs of glyphs that the text engine hands to its host.
#include <algorithm>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "model/attribute_installation.h"
#include "render/fonts/text_lines.h"
#include "text/bullets.h"
#include "text/char_codes.h"
#include "text/font_metrics_cache.h"
#include "text/formats/text_effects.h"
#include "text/frame_drawing.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// With this flag a run takes nothing from its surroundings.
constexpr PaintFlags kOwnAttributesOnly = PaintFlags::FromBits(0x100);

// The bar that underlines a column, as parts of the font's height.
constexpr double kBarOffset = -0.04;
constexpr double kThinBar = 0.05;
constexpr double kThickBar = 0.08;
constexpr uint16_t kThickBarWeight = 550;

struct RunString {
  std::string bytes;
  std::vector<int32_t> advances;  // One a byte.
};

RunString MakeRunString(std::span<const TeGlyphPos> glyphs, const CTextFormatHolder& holder,
                        bool vertical) {
  RunString run;
  for (const TeGlyphPos& glyph : glyphs) {
    int32_t advance = vertical ? glyph.dy : glyph.dx;
    if (glyph.code == kTeSpace && glyph.dx < 0 && !run.advances.empty()) {
      run.advances.back() = SaturatingAdd(run.advances.back(), glyph.dx);
      advance = 0;
    }
    AppendCharCode(run.bytes, TakesNoRoom(glyph.code, holder) ? kTeSpace : glyph.code);
    run.advances.resize(run.bytes.size());
    run.advances.back() = advance;
  }
  return run;
}

class [[nodiscard]] ScopedRunAttributes : Pinned {
 public:
  ScopedRunAttributes(const CTextEngineDoc& doc, const CTextFormatHolder& holder) {
    CRenderContext& context = *doc.render_context;
    PaintFlags flags = doc.draw_flags;
    if (doc.attribute_mode || flags.Has(kOwnAttributesOnly)) {
      defaults_.emplace(context, EngineBlackFill());
      flags = {};
    }
    installed_.emplace(context, flags, AttributeWord{}, holder.Attributes());
  }

 private:
  std::optional<ScopedAttributes> defaults_;
  std::optional<AttrSaveBlock> installed_;
};

// Holds a run's attributes and its frame's transform on the context. Every `pen` is the start of
// the run on its baseline. A string is drawn by the top of its cell, which is one ascent higher,
// so that all sizes share the baseline, and so does a plain frame at the same anchor.
class RunPainter {
 public:
  RunPainter(CTextEngineDoc& doc, const CTextFormatHolder& holder, const TeTextBlock* block)
      : doc_(doc),
        context_(*doc.render_context),
        background_(holder.second_fill.get()),
        saved_format_(context_),
        attributes_(doc, holder),
        transform_(doc, block),
        no_continue_hook_(context_, nullptr) {}

  bool DrawPlainRun(CPoint pen, const SpacedText& text, const CFontSpec& format) {
    if (doc_.IsVerticalFlow()) return DrawCharacters(pen, text, format, nullptr);
    context_.SetCharFormat(format);
    return DrawStringSegment(pen - CPoint{0, GetCachedTextMetrics(format).ascent}, text);
  }

  // One by one on the baseline of `format`; with `small`, as small capitals.
  bool DrawCharacters(CPoint pen, SpacedText text, const CFontSpec& format,
                      const CFontSpec* small) {
    const bool vertical = doc_.IsVerticalFlow();
    if (vertical && format.style.Has(FontStyle::Underline)) {
      DrawBar(pen, text.WidthOr(0), format);
    }
    while (!text.empty()) {
      SpacedText character = text.TakeCharacter();
      const bool set_small = small && IsSetSmall(character.Code());
      const char capital = ToSmallCapsChar(character.bytes().front());
      if (set_small) character = SpacedText({&capital, 1}, character.advances(), false);
      const CFontSpec& font = set_small ? *small : format;
      const int32_t ascent = GetCachedTextMetrics(font).ascent;

      context_.SetCharFormat(vertical ? TurnedDownward(font) : font);
      const CPoint corner = vertical ? pen + CPoint{ascent, 0} : pen - CPoint{0, ascent};
      if (!DrawStringSegment(corner, character)) return false;
      const int32_t advance = character.WidthOr(0);
      pen = pen + (vertical ? CPoint{0, advance} : CPoint{advance, 0});
    }
    return true;
  }

 private:
  static CFontSpec TurnedDownward(CFontSpec format) {
    format.escapement = FloorMod(format.Angle() + kThreeQuarterTurn, kFullTurn);
    format.style.Clear(FontStyle::Underline);
    return format;
  }

  void DrawBar(CPoint start, int32_t length, const CFontSpec& format) {
    const double thickness = format.weight < kThickBarWeight ? kThinBar : kThickBar;
    const CPoint corner = start + CPoint{TruncToInt(format.height * kBarOffset), 0};
    const CPoint end = corner + CPoint{TruncToInt(format.height * thickness), length};
    if (context_.DrawRectangle({corner.x, corner.y, end.x, end.y})) NoteDrawnBounds();
  }

  bool DrawStringSegment(CPoint corner, const SpacedText& text) {
    if (!context_.DrawString(corner, text.bytes(), text.advances(), background_)) return false;
    NoteDrawnBounds();
    return true;
  }

  void NoteDrawnBounds() {
    if (doc_.frame->state.block_host->collect_bounds) {
      UnionDrawnBounds(context_.GetAccumulatedBounds(), *doc_.frame);
    }
  }

  CTextEngineDoc& doc_;
  CRenderContext& context_;
  const CFillAttr* background_;
  ScopedCharFormat saved_format_;
  ScopedRunAttributes attributes_;
  ScopedFrameTransform transform_;
  ScopedContinueHook no_continue_hook_;
};

}  // namespace

// A leader is paid for before it is laid out, as what its runs cost the engine, and its characters
// again as GDI draws them. One that the meter cannot pay for in full is left blank and costs
// nothing, so that the rest of the text is drawn. Nothing is drawn without a device, nor after
// a run has failed.
bool CTextEngineDoc::HostPayForCharacters(int32_t count) {
  if (!draw_continue || !render_context || !render_context->device()) return false;
  WorkMeter& meter = render_context->work_meter();
  const uint64_t steps = static_cast<uint64_t>(std::max(count, 0)) * WorkMeter::kStepsPerCharacter;
  return meter.Pay(steps);
}

void CTextEngineDoc::HostDrawRun(std::span<const TeGlyphPos> glyphs, int32_t x, int32_t y,
                                 const TeRunDesc& run, TeDrawArgument argument, const TeRect&,
                                 bool& first_run, TeTextBlock* block) {
  if (glyphs.empty() || !draw_continue || !render_context) return;
  CTextFormatHolder& holder = *HolderOf(run.style);
  const ScopedDrawFlags collecting(*render_context, frame->state.block_host->collect_bounds == 1
                                                        ? DrawFlag::CollectBounds
                                                        : DrawFlags{});

  const CFontSpec& full_format = *static_cast<const CFontSpec*>(run.font);
  const EffectSize effect = GetEffectSizeAndShift(full_format.height, holder.text_attr.effects);
  CFontSpec format = full_format;
  format.height = effect.height;
  CPoint origin =
      static_cast<const CRect*>(argument)->TopLeft() + CPoint{x, y} + CPoint{0, effect.shift};

  if (holder.flags.Has(HolderFlag::SkipFirstGlyph) || glyphs.front().code == kTeMarker) {
    glyphs = glyphs.subspan(1);
  }
  const bool at_bullet_code = !glyphs.empty() && glyphs.front().code == kInlineBullet;
  if (holder.flags.Has(HolderFlag::HangingBullet | HolderFlag::InlineBullet) &&
      holder.paragraph_format.bullet_symbol && (first_run || at_bullet_code)) {
    const DeviceTextMetrics metrics = GetCachedTextMetrics(format);
    const int32_t top = SaturatingSub(origin.y, metrics.ascent);
    const CRect cell{origin.x, top, origin.x, SaturatingAdd(top, metrics.height)};
    origin.x = SaturatingAdd(origin.x, DrawBullet(*this, holder, cell, block));
    if (at_bullet_code) glyphs = glyphs.subspan(1);
    first_run = false;
  }

  const RunString string = MakeRunString(glyphs, holder, IsVerticalFlow());
  const SpacedText text(string.bytes, string.advances, IsComplexScriptCharset(format.charset));
  RunPainter painter(*this, holder, block);
  // Its characters are the parts of one shape, or a long text would earn an allowance for each.
  draw_continue = render_context->DrawAsOneShape([&] {
    return holder.text_attr.effects.Has(TextEffect::SmallCaps)
               ? painter.DrawCharacters(origin, text, full_format, &format)
               : painter.DrawPlainRun(origin, text, format);
  });
}

}  // namespace tvn
