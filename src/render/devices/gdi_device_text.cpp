// Text in the device's own fonts.
#include "render/devices/gdi_device.h"
#include "render/engine.h"
#include "render/fonts/window_dc.h"

namespace tvn {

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
  if (state().font) gdi_->SelectFont(ToCharacterLogFont(*state().font));
  const bool opaque = background && background->type() == FillType::Solid;
  gdi_->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
  if (opaque) gdi_->SetBkColor(ColorRecordToColorRef(background->GetForeColor()));
  // A metafile's record counts in 15 bits, and what follows so many is beyond its coordinates.
  if (caps().IsMetafile()) text = text.substr(0, INT16_MAX);
  ::ExtTextOutA(dc_, position.x, position.y, 0, nullptr, text.data(), Saturate(text.size()),
                advances.size() < text.size() ? nullptr : advances.data());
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
