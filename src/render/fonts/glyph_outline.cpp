#include "render/fonts/glyph_outline.h"

#include <array>
#include <string_view>

#include "geometry/angles.h"
#include "geometry/matrix.h"
#include "render/devices/gdi_context.h"
#include "render/engine.h"
#include "render/fonts/charset.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// Outlines are traced upright at this height and the face's natural width, and serve every size.
constexpr int32_t kOutlineEm = 1000;

struct GlyphKey {
  uint32_t code = 0;
  bool bezier_form = false;
  uint32_t tag = 0;
  CFontSpec font;

  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct EmGlyph {
  Glyph glyph;
  int32_t average_width = 0;
};

// A new outline replaces the one that was traced longest ago.
class GlyphOutlineCache {
 public:
  const EmGlyph* Find(const GlyphKey& key) const {
    for (const auto& entry : entries_) {
      if (entry && entry->first == key) return &entry->second;
    }
    return nullptr;
  }
  const EmGlyph* Add(const GlyphKey& key, EmGlyph glyph) {
    auto& entry = entries_[next_].emplace(key, std::move(glyph));
    next_ = (next_ + 1) % kCapacity;
    return &entry.second;
  }

 private:
  static constexpr size_t kCapacity = 52;

  std::array<std::optional<std::pair<GlyphKey, EmGlyph>>, kCapacity> entries_;
  size_t next_ = 0;
};

constinit GlyphOutlineCache cache;  // Belongs to whoever holds the engine's memory device context.

GlyphKey MakeKey(const CFontSpec& format, const GlyphRequest& request) {
  CFontSpec font({0, kOutlineEm}, format.weight, 0, format.style.Has(FontStyle::Italic), false,
                 false, format.Face(), format.charset);
  if (IsDoubleByteSystem()) MatchFaceToDirection(font, request.vertical);
  return {request.code, request.bezier_form, request.tag, font};
}

CSize MeasureCharacter(HDC dc, uint32_t code) {
  const std::array bytes{static_cast<char>(code >> 8), static_cast<char>(code)};
  const std::string_view text(bytes.data(), bytes.size());
  return MeasureText(dc, code > UINT8_MAX ? text : text.substr(1));
}

std::optional<EmGlyph> TraceGlyph(CGdiContext& gdi, const GlyphKey& key) {
  const LOGFONTA font = ToCharacterLogFont(key.font);
  DeviceTextMetrics metrics;
  if (!gdi.SelectFont(font) || !MeasureSelectedFont(gdi.dc(), font, metrics)) return std::nullopt;
  const auto trace =
      metrics.flags.Has(MetricsFlag::TrueType) ? GetTrueTypeGlyphOutline : GetAtmGlyphOutline;
  auto contours = trace(gdi.dc(), key.code, metrics, key.bezier_form);
  if (!contours) return std::nullopt;
  return EmGlyph{{std::move(*contours), MeasureCharacter(gdi.dc(), key.code)},
                 metrics.average_width};
}

Glyph ScaleGlyph(const EmGlyph& source, CSize size) {
  const bool stretched = size.cx != 0 && source.average_width != 0;
  const auto scale = [&](int32_t x, int32_t y) {
    return CPoint{stretched ? MulDivTrunc(x, size.cx, source.average_width)
                            : MulDivTrunc(x, size.cy, kOutlineEm),
                  MulDivTrunc(y, size.cy, kOutlineEm)};
  };
  Glyph glyph = source.glyph;
  for (PointArray& contour : glyph.contours) {
    for (CPoint& point : contour) point = scale(point.x, point.y);
  }
  const CPoint advance = scale(glyph.advance.cx, glyph.advance.cy);
  glyph.advance = {advance.x, advance.y};
  return glyph;
}

std::optional<Glyph> GetUprightGlyph(const GlyphKey& key, CSize size) {
  const ScopedEngineMemoryDC memory;
  const EmGlyph* glyph = cache.Find(key);
  if (!glyph) {
    if (!memory.gdi_context()) return std::nullopt;
    auto traced = TraceGlyph(*memory.gdi_context(), key);
    if (!traced) return std::nullopt;
    glyph = cache.Add(key, std::move(*traced));
  }
  return ScaleGlyph(*glyph, size);
}

}  // namespace

std::optional<Glyph> GetGlyphOutlinePolygons(CRenderContext& context, const GlyphRequest& request) {
  if (request.realize && context.RealizeFont(true, 0) == FontRealization::Nothing) {
    return std::nullopt;
  }
  if (context.base_format().height == 0) return std::nullopt;
  const CFontSpec& format = context.GetCharFormat();
  auto glyph = GetUprightGlyph(MakeKey(context.base_format(), request), format.Size());
  if (glyph && format.escapement != 0 && request.tag == 0) {
    CLinearMatrix turn;
    turn.Rotate(TenthsToRadians(format.Angle()));
    for (PointArray& contour : glyph->contours) turn.TransformPoints(contour);
  }
  return glyph;
}

void ClearGlyphOutlineCache() {
  const ScopedEngineMemoryDC memory;
  cache = {};
}

}  // namespace tvn
