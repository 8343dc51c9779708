/*
 * Strokes outlines in one colour by walking their edges on the context's device, and stores the
 * pen in two layouts. The RIFF form has the colour before a 16-bit dash style, while the stream
 * form has an 8-bit dash style before the colour, so the two readers are not interchangeable.
 */
#include "render/attributes/color_pen.h"

#include "archive/doc_archive.h"
#include "render/devices/dash_walker.h"
#include "render/render_context.h"

namespace tvn {

std::unique_ptr<CPenAttr> CColorPen::Clone() const { return std::make_unique<CColorPen>(*this); }

// The base compares the types first; colour and dash style then come through virtual getters, so
// no cast is needed.
bool CColorPen::IsEqual(const CPenAttr& other) const {
  return CPenAttr::IsEqual(other) && color_ == other.GetForeColor() &&
         dash_style_ == other.GetDashStyle();
}

bool CColorPen::Render(CRenderContext& context, const CShapeList& shapes) const {
  COutputDevice* device = context.device();
  // Without a device there is nothing to stroke, which counts as success.
  return !device || CDashWalker(*device, color_, dash_style_).Walk(shapes);
}

bool CColorPen::SetForeColor(const ColorRecord& color) {
  color_ = color;
  return true;
}

uint32_t CColorPen::GetRiffSize() const {
  return CPenAttr::GetRiffSize() + GetColorRecordRiffSize(color_) + sizeof(uint16_t);
}

bool CColorPen::ReadRiff(CDocArchive& in) {
  return ReadColorRecordRiff(color_, in) && in.ReadAs<uint16_t>(dash_style_);
}

bool CColorPen::WriteRiff(CDocArchive& out) const {
  // The cast keeps this field at the two bytes that GetRiffSize counts, since dash_style_ itself
  // has 32 bits.
  return CPenAttr::WriteRiff(out) && WriteColorRecordRiff(color_, out) &&
         out.Write(static_cast<uint16_t>(dash_style_));
}

bool CColorPen::ReadStream(CDocArchive& in) {
  return in.ReadAs<uint8_t>(dash_style_) && ReadColorRecordStream(color_, in);
}

}  // namespace tvn
