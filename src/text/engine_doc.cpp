// The engine's questions about styles, and about storing them.
#include "text/engine_doc.h"

#include "render/fonts/charset.h"
#include "text/font_metrics_cache.h"
#include "text/startup.h"
#include "text/text_frame.h"

namespace tvn {
namespace {

// A style value is its holder's address, so these go straight to the holder's fields. The null
// style has no holder and must not be passed.
const CFontSpec& FontOf(TeStyle style) { return HolderOf(style)->char_format; }
const CParagraphFormat& ParagraphOf(TeStyle style) { return HolderOf(style)->paragraph_format; }
const TextAttrRecord& AttrOf(TeStyle style) { return HolderOf(style)->text_attr; }

}  // namespace

MeasuringPortGuard::MeasuringPortGuard(CTextEngineDoc* doc) : doc_(doc) {
  // A guard nested in another, or inside a drawing pass, finds a context already there and binds
  // nothing.
  if (doc && !doc->render_context) doc->render_context = &*bound_.emplace();
}

MeasuringPortGuard::~MeasuringPortGuard() {
  // Only the guard that bound a context clears the pointer, so an inner one does not take it from
  // an outer one. The lock, declared first, is released last.
  if (bound_) doc_->render_context = nullptr;
}

bool CTextEngineDoc::HostDoubleByteInput() { return DoubleByteInputSwitch(); }

TeFont CTextEngineDoc::TeStyleCharFormat(TeStyle style) { return &FontOf(style); }

int32_t CTextEngineDoc::TeStyleFontHeight(TeStyle style) { return FontOf(style).height; }

int32_t CTextEngineDoc::TeStyleLineSpacing(TeStyle style) {
  // Zero stands for automatic spacing, taken from the font: a height of 20 and an external leading
  // of 3 give 23.
  if (const int32_t spacing = ParagraphOf(style).line_spacing) return spacing;
  const DeviceTextMetrics metrics = GetCachedTextMetrics(FontOf(style));
  return SaturatingAdd(metrics.height, metrics.external_leading);
}

int32_t CTextEngineDoc::TeStyleWordSpace(TeStyle style) {
  const int32_t spacing = AttrOf(style).word_spacing;
  return spacing != 0 ? spacing : GetCachedCharExtent(kTeSpace, FontOf(style)).cx;
}

int32_t CTextEngineDoc::TeStyleTracking(TeStyle style) { return AttrOf(style).tracking; }

int32_t CTextEngineDoc::HostTrackingPreset(TeStyle style) { return AttrOf(style).tracking_preset; }

int32_t CTextEngineDoc::HostParagraphCode(TeStyle style) {
  return ParagraphOf(style).paragraph_code;
}

int32_t CTextEngineDoc::HostSpaceBefore(TeStyle style) { return ParagraphOf(style).space_before; }

int32_t CTextEngineDoc::TeStyleSpaceAfter(TeStyle style) { return ParagraphOf(style).space_after; }

TeIndents CTextEngineDoc::HostIndents(TeStyle style) {
  const CParagraphFormat& format = ParagraphOf(style);
  return {format.left_indent, format.right_indent, format.first_indent, format.first_indent_lines};
}

std::optional<TeTabStop> CTextEngineDoc::HostTabStop(TeStyle style, int32_t index) {
  const std::vector<TabStop>& stops = ParagraphOf(style).tab_stops;
  // With three stops, 0 to 2 are answered, -1 and 3 are not.
  if (index < 0 || std::cmp_greater_equal(index, stops.size())) return std::nullopt;
  const TabStop& stop = stops[index];
  return TeTabStop{stop.position, static_cast<TeTabKind>(stop.kind),
                   static_cast<uint16_t>(stop.fill_char)};
}

std::optional<TeInitialMetrics> CTextEngineDoc::HostInitialMetrics(TeStyle style, uint16_t code) {
  const CFontSpec* font = AttrOf(style).GetExtension();
  if (!font) return std::nullopt;
  const DeviceTextMetrics metrics = GetCachedTextMetrics(*font);
  return TeInitialMetrics{font, metrics.height, metrics.ascent, metrics.internal_leading,
                          GetCachedCharExtent(code, *font).cx};
}

TeStyle CTextEngineDoc::HostWithParagraphFormat(TeStyle style, TeStyle model) {
  const CParagraphFormat& format = ParagraphOf(model);
  // This equality passes over bullets, tab stops, the user value and the count of first indent
  // lines, so a difference in those alone keeps the old style.
  if (ParagraphOf(style) == format) return style;
  CTextFormatHolder& copy = frame->Head().state.CopyHolder(*HolderOf(style));
  copy.paragraph_format = format;
  // The assignment carries the bullet but not the flags, which still describe the old one; this
  // brings them into line.
  copy.SetParagraphExtension(format);
  return ToStyle(&copy);
}

void CTextEngineDoc::HostParagraphDestroyed(TeStyle first_style) {
  if (!ParagraphOf(first_style).bullet_symbol) HolderOf(first_style)->flags = {};
}

CRect CTextEngineDoc::HostFrameRect(TeHostData host_data) {
  return host_data ? static_cast<const TextBlockHostRecord*>(host_data)->frame_rect : CRect{};
}

uint32_t CTextEngineDoc::HostWriteFormatHolder(TeStyle style) {
  if (!holder_writer) return 0;
  const CTextFormatHolder* holder = HolderOf(style);
  auto& keys = holder_writer->keys;
  // The size is taken before the insertion: the first holder gets 0 + 1 = 1, and a holder met
  // again keeps its key.
  const uint32_t key = keys.try_emplace(holder, Saturate<uint32_t>(keys.size() + 1)).first->second;
  // A key cannot report an error, so the failure is kept in the writer and stops later output.
  if (!holder_writer->failed && !holder->WriteRiff(holder_writer->archive, key))
    holder_writer->failed = true;
  return key;
}

// A chain's holders are stored with its first frame.
TeStyle CTextEngineDoc::HostFindFormatHolder(uint32_t key) {
  CTextFormatHolder* holder = frame->Head().state.holders.FindHolderById(key);
  if (!holder) return TeStyle::None;
  // Flags and bullet bounds are not stored. The flags follow from the mode, and an inline bullet's
  // bounds are marked stale since none were read.
  const int32_t mode = holder->paragraph_format.bullet_mode;
  if (mode == kHangingBullet) holder->flags = HolderFlag::HangingBullet;
  if (mode == kInlineBullet)
    holder->flags = HolderFlag::InlineBullet | HolderFlag::BulletBoundsStale;
  return ToStyle(holder);
}

}  // namespace tvn
