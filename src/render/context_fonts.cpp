// The render context's choice of a font for its character format, and measuring in that font.
#include <algorithm>
#include <cstdlib>

#include "geometry/angles.h"
#include "render/devices/gdi_context.h"
#include "render/engine.h"
#include "render/engine_settings.h"
#include "render/fonts/default_face.h"
#include "render/fonts/font_matching.h"
#include "render/fonts/text_lines.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// Larger fonts are measured at this size, and the results scaled.
constexpr int32_t kMeasuringSize = 1000;

// Gives a format the measuring form of a size for a while.
class [[nodiscard]] ScopedMeasuringSize : Pinned {
 public:
  // The larger side is brought to 1000 and the other keeps its proportion: 1500 by 3000 is
  // measured as 500 by 1000. Sizes of up to 1000 give a `full_` of 1000 and pass unchanged.
  ScopedMeasuringSize(CFontSpec& format, CSize size)
      : full_(std::max({size.cx, size.cy, kMeasuringSize})),
        width_(format.width, Reduced(size.cx)),
        height_(format.height, Reduced(size.cy)) {}

  // The way back: with a `full_` of 3000, a measure of 400 becomes 1200.
  int32_t ToFullSize(int32_t measure) const { return MulDivTrunc(measure, full_, kMeasuringSize); }

 private:
  // Never to 0, which means a size of GDI's choice.
  int32_t Reduced(int32_t size) const {
    // In double, since the product can exceed 32 bits.
    const int32_t reduced = RoundToInt(double(size) * kMeasuringSize / full_);
    // A width of 1 beside a height of 3000 would round to 0, and is kept at 1.
    return size > 0 ? std::max(reduced, 1) : reduced;
  }

  // Declared before the two guards, because their initialisers call `Reduced`, which divides by
  // it.
  int32_t full_;
  ScopedValue<int32_t> width_;
  ScopedValue<int32_t> height_;
};

DeviceTextMetrics MetricsOnScreen(const CFontSpec& format) {
  const ScopedEngineMemoryDC memory;
  const LOGFONTA font = ToCharacterLogFont(format);
  if (memory.gdi_context()) memory.gdi_context()->SelectFont(font);
  DeviceTextMetrics metrics;
  MeasureSelectedFont(memory.dc(), font, metrics);
  return metrics;
}

CSize ExtentOnScreen(const CFontSpec& format, std::string_view line) {
  const ScopedEngineMemoryDC memory;
  if (memory.gdi_context()) memory.gdi_context()->SelectFont(ToCharacterLogFont(format));
  return MeasureText(memory.dc(), line);
}

bool HasOutlines(FontGroup group) {
  return group == FontGroup::TrueType || group == FontGroup::Atm;
}

DeviceCap CapabilityFor(FontGroup group) {
  if (group == FontGroup::TrueType) return DeviceCap::TrueTypeText;
  if (group == FontGroup::Atm) return DeviceCap::AtmText;
  return group == FontGroup::Other ? DeviceCap::OtherText : DeviceCap::DeviceFonts;
}

FontGroup GroupOf(const DeviceTextMetrics& metrics) {
  if (metrics.flags.Has(MetricsFlag::TrueType)) return FontGroup::TrueType;
  if (metrics.flags.Has(MetricsFlag::Atm)) return FontGroup::Atm;
  return metrics.flags.Has(MetricsFlag::DeviceFont) ? FontGroup::Device : FontGroup::Other;
}

// Whether the device has the face of its current font, in about that size: no smaller than three
// quarters of it, and no more than a pixel larger.
bool HasOwnFont(COutputDevice& device, const CFontSpec& format) {
  // The height compared is that of the cell without its internal leading. For a wanted height of
  // 100, 75 to 101 will do. The sums are in 64 bits so that the extremes of `height` cannot
  // overflow.
  DeviceTextMetrics metrics;
  if (!device.GetTextMetrics(metrics)) return false;
  const int64_t wanted = std::abs(int64_t{format.height});
  const int64_t height = int64_t{metrics.height} - metrics.internal_leading;
  return height >= wanted * 3 / 4 && height <= wanted + 1 &&
         IsSameFace(device.GetTextFace(), format.Face());
}

// For other charsets the default face is taken outright. A complex script keeps its charset: its
// face stays if available, and otherwise the name is emptied so that `CompleteLogFont` can find
// one. If that fails, the format is left as it was.
void ReplaceMissingFace(CFontSpec& format) {
  if (!IsComplexScriptCharset(format.charset)) {
    format.SetFace(GetDefaultFace().name);
    format.charset = GetDefaultFace().charset;
    format.pitch_and_family = 0;
    return;
  }
  LOGFONTA font{};
  font.lfCharSet = format.charset;
  SetFaceOf(font, format.Face());
  if (IsFaceAvailable(font)) return;
  SetFaceOf(font, {});
  if (!CompleteLogFont(::GetDesktopWindow(), font)) return;
  // Read before `SetFace` overwrites the name that tells it.
  const bool vertical = IsVerticalFace(format.Face());
  format.SetFace(FaceOf(font));
  MatchFaceToDirection(format, vertical);
}

// Stroke fonts report no useful average width, and get 4/7 of their height.
int32_t StrokeFontWidth(int32_t height) { return Saturate((int64_t{height} * 8 + 7) / 14); }

}  // namespace

// The device gets a pointer, not a copy, so it must be given `base_format_` in the state to be
// used, including a size set by `ScopedMeasuringSize`. Needs a device.
COutputDevice& CRenderContext::DeviceWithFont() {
  device_->state().font = &base_format_;
  return *device_;
}

// For vertical text, width and height trade axes before the mapping and trade back after it. A
// width of 0 stays 0, even where the matrix would mix some height into it, because it asks for the
// natural width.
CSize CRenderContext::ToDeviceFontSize(CSize size, int32_t angle) const {
  if (!IsObjectSpace()) return size;
  const CLinearMatrix scale = UprightObjectToDevice(angle);
  const bool vertical = char_format_.IsVertical();
  CPoint mapped = vertical ? CPoint{size.cy, size.cx} : CPoint{size.cx, size.cy};
  mapped = scale.TransformPoint(mapped);
  if (vertical) std::swap(mapped.x, mapped.y);
  return {size.cx == 0 ? 0 : mapped.x, mapped.y};
}

CLinearMatrix CRenderContext::UprightObjectToDevice(int32_t angle) const {
  CLinearMatrix matrix = object_to_device().Linear();
  if (angle != 0) matrix.Rotate(-TenthsToRadians(angle));
  return matrix;
}

// Curves keep the size and angle of the character format; text for the device gets both converted
// first.
FontRealization CRenderContext::RealizeFont(bool as_curves, int32_t angle) {
  CFontSpec format = char_format_;
  if (!as_curves) {
    format.SetSize(ToDeviceFontSize(format.Size(), angle));
    const auto turned = static_cast<uint16_t>((int64_t{format.Angle()} + angle) % kFullTurn);
    // With an `angle` given, a sum that comes to 0 is written too, or the format would keep its
    // old escapement.
    if (turned != 0 || angle != 0) format.escapement = turned;
  }
  // Leaves before anything is stored, so the previous realisation stays.
  if (format.height == 0) return FontRealization::Nothing;

  if (!ReuseRealizedFace(format, as_curves)) ChooseFace(format, as_curves);
  // Keeps the format as asked for, while `base_format_` may hold a substitute. `ReuseRealizedFace`
  // compares with this one, so a replaced face need not be searched for again.
  realized_format_ = format;
  if (device_ && !as_curves) {
    if (char_format_.width == 0) SetNaturalFontWidth(angle);
    DeviceWithFont();
  }
  return font_realization_;
}

// A scalable font of the same face and charset takes on a new size, weight and slant. Otherwise
// the earlier choice serves only device text that is not turned and whose format is exactly
// `base_format_`.
bool CRenderContext::ReuseRealizedFace(const CFontSpec& format, bool as_curves) {
  if (font_realization_ == FontRealization::NotYet) return false;
  const bool scalable = as_curves ? HasOutlines(font_state_) : font_state_ != FontGroup::Device;
  if (!scalable || realized_format_.Face() != format.Face() ||
      realized_format_.charset != format.charset) {
    return !as_curves && format.Angle() % kFullTurn == 0 && base_format_ == format;
  }
  // Face and charset are not copied, since `base_format_` may carry a substitute for them.
  base_format_.SetSize(format.Size());
  base_format_.weight = format.weight;
  base_format_.escapement = format.escapement;
  base_format_.style = base_format_.style.Without(kLogFontStyles) | (format.style & kLogFontStyles);
  return true;
}

// `base_format_` must be set first: the search reads it, and `SubstituteFace` changes it.
void CRenderContext::ChooseFace(const CFontSpec& format, bool as_curves) {
  base_format_ = format;
  const std::optional<FontGroup> found = FindFontGroup(as_curves);
  font_state_ = found ? *found : SubstituteFace();
  // A device font that was found counts without asking for the capability; a substitute's group
  // needs it.
  const bool on_device = found == FontGroup::Device || caps().Has(CapabilityFor(font_state_));
  font_realization_ = on_device ? FontRealization::DeviceText : FontRealization::Outlines;
}

// An empty result makes `ChooseFace` substitute the face. Outline fonts win before the device is
// asked, and curves can use nothing else.
std::optional<FontGroup> CRenderContext::FindFontGroup(bool as_curves) {
  const std::optional<FontGroup> listed = EngineFontList().FindGroup(base_format_.Face());
  if (listed && HasOutlines(*listed)) return listed;
  if (as_curves) return std::nullopt;
  if (listed == FontGroup::Other) return listed;
  if (GetEngineSettings().dont_filter_device_fonts ||
      (caps().Has(DeviceCap::DeviceFonts) && base_format_.Angle() % kFullTurn == 0 &&
       HasOwnFont(DeviceWithFont(), base_format_))) {
    return FontGroup::Device;
  }
  return std::nullopt;
}

FontGroup CRenderContext::SubstituteFace() {
  ReplaceMissingFace(base_format_);
  DeviceTextMetrics metrics;
  if (caps().Has(DeviceCap::OwnTextMetrics)) {
    const ScopedMeasuringSize size(base_format_, base_format_.Size());
    DeviceWithFont().GetTextMetrics(metrics);
  } else {
    // Must not realise: `RealizeFont` could lead through `ChooseFace` back to here.
    QueryFontMetrics(metrics, false);
  }
  return GroupOf(metrics);
}

// An explicit width lets a matrix stretch the text.
void CRenderContext::SetNaturalFontWidth(int32_t angle) {
  DeviceTextMetrics metrics;
  if (font_state_ == FontGroup::Other) {
    // A height of 1400 gives 800.
    metrics.average_width = StrokeFontWidth(char_format_.height);
  } else {
    QueryFontMetrics(metrics, false);
  }
  // The metrics are in the units of `char_format_`, so they are mapped like its size. The height
  // goes along because a matrix that skews mixes it into the width.
  base_format_.width = ToDeviceFontSize({metrics.average_width, char_format_.height}, angle).cx;
}

bool CRenderContext::QueryFontMetrics(DeviceTextMetrics& metrics, bool realize) {
  if (!device_) return false;
  if (realize) RealizeFont(false, 0);
  // Replaces the device size in `base_format_` for now, so the results come in the units of
  // `char_format_`.
  const ScopedMeasuringSize size(base_format_, char_format_.Size());
  if (font_realization_ == FontRealization::DeviceText) {
    DeviceWithFont().GetTextMetrics(metrics);
  } else {
    metrics = MetricsOnScreen(base_format_);
  }
  for (int32_t* measure :
       {&metrics.height, &metrics.ascent, &metrics.descent, &metrics.internal_leading,
        &metrics.external_leading, &metrics.average_width, &metrics.max_width, &metrics.overhang,
        &metrics.em_size, &metrics.em_cell_height, &metrics.em_average_width}) {
    *measure = size.ToFullSize(*measure);
  }
  return true;
}

CSize CRenderContext::GetStringExtent(std::string_view text) {
  if (!device_ || text.empty() || RealizeFont(false, 0) == FontRealization::Nothing) return {};
  // Here the size is the one that `RealizeFont` left, in device units, hence the conversion to
  // object units below.
  const ScopedMeasuringSize size(base_format_, base_format_.Size());
  CSize largest;
  for (SpacedText rest(text, {}, IsComplexScriptCharset(char_format_.charset)); !rest.empty();) {
    const std::string_view line = rest.TakeLine().bytes();
    const CSize measured = font_state_ == FontGroup::Device ? DeviceWithFont().GetTextExtent(line)
                                                            : ExtentOnScreen(base_format_, line);
    CPoint extent{size.ToFullSize(measured.cx), size.ToFullSize(measured.cy)};
    if (IsObjectSpace()) DeviceToObjectVectors({&extent, 1});
    // The largest of each axis, not a sum: lines of 300 by 40 and 200 by 50 give 300 by 50.
    largest = {std::max(largest.cx, extent.x), std::max(largest.cy, extent.y)};
  }
  return largest;
}

}  // namespace tvn
