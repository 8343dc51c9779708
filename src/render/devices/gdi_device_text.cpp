// Text in the device's own fonts.
#include <array>
#include <cmath>

#include "geometry/angles.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "render/devices/gdi_device.h"
#include "render/engine.h"
#include "render/fonts/window_dc.h"

namespace tvn {
namespace {

// A face's characters are at most about as wide as it is high.
int64_t StringLength(std::string_view text, std::span<const int32_t> advances, int64_t height) {
  if (advances.size() < text.size()) return static_cast<int64_t>(text.size()) * height;
  int64_t length = 0;
  for (const int32_t advance : advances.first(text.size())) length += std::abs(int64_t{advance});
  return length;
}

// The band that GDI fills for an underline or a strikeout: along the whole string, turned with
// the font, and about a tenth of its height across.
std::array<CPoint, 4> LineAlongString(CPoint position, double length, double height,
                                      int32_t escapement) {
  const double angle = TenthsToRadians(escapement);
  const DoublePoint along{std::cos(angle) * length, -std::sin(angle) * length};
  const double across = std::max(1.0, height / 10);
  const DoublePoint down{std::sin(angle) * across, std::cos(angle) * across};
  const auto at = [&](double x, double y) {
    return CPoint{Saturate(std::llround(position.x + x)), Saturate(std::llround(position.y + y))};
  };
  return {at(0, 0), at(along.x, along.y), at(along.x + down.x, along.y + down.y),
          at(down.x, down.y)};
}

}  // namespace

// Calls `measure` with a device context that has the state's font selected, and with that font.
template <class Measure>
auto CGdiDevice::WithMeasuringFont(const Measure& measure) {
  // A metafile answers no questions; it will be played with the screen's fonts.
  std::optional<ScopedEngineMemoryDC> screen;
  if (caps().IsMetafile()) screen.emplace();
  CGdiContext& gdi = screen && screen->gdi_context() ? *screen->gdi_context() : *gdi_;
  LOGFONTA font{};
  if (state().font) gdi.SelectFont(font = ToCharacterLogFont(*state().font));
  return measure(gdi.dc(), font);
}

void CGdiDevice::TextOut(CPoint position, std::string_view text, std::span<const int32_t> advances,
                         const CFillAttr* background) {
  const CFillAttr* fill = state().fill;
  if (fill && !fill->IsVisible()) return;
  PrepareDC();
  if (fill && fill->type() == FillType::Solid) {
    gdi_->SetTextColor(ColorRecordToColorRef(fill->GetForeColor()));
  }
  if (state().font) {
    LOGFONTA font = ToCharacterLogFont(*state().font);
    if (!PayForTextLines(position, text, advances, font)) font.lfUnderline = font.lfStrikeOut = 0;
    gdi_->SelectFont(font);
  }
  const bool opaque = background && background->type() == FillType::Solid;
  gdi_->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
  if (opaque) gdi_->SetBkColor(ColorRecordToColorRef(background->GetForeColor()));
  // A metafile's record counts in 15 bits, and what follows so many is beyond its coordinates.
  if (caps().IsMetafile()) text = text.substr(0, INT16_MAX);
  const bool spaced = advances.size() >= text.size();
  // The position, the length and the options; the characters, two to a word; the spacing.
  if (!PayForRecord(BytesOfRecord(4 + (text.size() + 1) / 2 + (spaced ? text.size() : 0)))) return;
  ::ExtTextOutA(dc_, position.x, position.y, 0, nullptr, text.data(), Saturate(text.size()),
                spaced ? advances.data() : nullptr);
}

// GDI fills every row of those bands, seen or not: with a turned font and a string that runs far
// out of sight, millions of them. They are drawn only while the meter has the steps.
bool CGdiDevice::PayForTextLines(CPoint position, std::string_view text,
                                 std::span<const int32_t> advances, const LOGFONTA& font) {
  WorkMeter* const meter = state().work_meter;
  const int lines = (font.lfUnderline ? 1 : 0) + (font.lfStrikeOut ? 1 : 0);
  if (!meter || lines == 0) return true;
  const int64_t height = std::abs(int64_t{font.lfHeight});
  const auto band = LineAlongString(position, double(StringLength(text, advances, height)),
                                    double(height), font.lfEscapement);
  const uint64_t steps = lines * StepsOfFilling(band);
  return PayForCall(BoundsOfPoints(band), steps);
}

CSize CGdiDevice::GetTextExtent(std::string_view text) {
  return WithMeasuringFont([text](HDC dc, const LOGFONTA&) { return MeasureText(dc, text); });
}

std::string CGdiDevice::GetTextFace() {
  return WithMeasuringFont([](HDC dc, const LOGFONTA&) { return SelectedFace(dc); });
}

bool CGdiDevice::GetTextMetrics(DeviceTextMetrics& metrics) {
  return WithMeasuringFont(
      [&](HDC dc, const LOGFONTA& font) { return MeasureSelectedFont(dc, font, metrics); });
}

bool CGdiDevice::EnumFontFaces(std::string_view face, const FontFaceCallback& callback) {
  return EnumerateDeviceFonts(dc_, face, callback);
}

}  // namespace tvn
