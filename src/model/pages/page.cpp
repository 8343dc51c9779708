/*
 * Draws a page as a stack of layers under the page's attributes, and reads and writes the page
 * with its style, format, settings and layers. The RIFF reader dispatches on tags and skips those
 * it does not know. The stream reader depends on a fixed order instead, and takes the number of
 * layers from the data.
 */
#include "model/pages/page.h"

#include <algorithm>

#include "model/attribute_installation.h"

namespace tvn {
namespace {

constexpr uint32_t kSettingsTag = 48;
constexpr uint32_t kMatrixTag = 52;
constexpr uint32_t kMatrixSize = 6 * sizeof(double);

}  // namespace

CPage::CPage(const CPage& other)
    : CStyleHolder(other),
      format(other.format),
      current_layer(other.current_layer),
      settings(other.settings) {
  // The layers are owned by unique pointers, so each needs an object of its own.
  for (const auto& layer : other.layers) layers.push_back(std::make_unique<CLayer>(*layer));
}

bool CPage::Draw(CRenderContext& context, PaintFlags flags) {
  if (!IsShown(flags)) return true;
  const AttrSaveBlock attributes = PushSymbolAttributes(*this, context, flags);
  const auto draw = [&](const auto& layer) { return layer->Draw(context, attributes.mask()); };
  // Layers are stored lowest first, so Reverse starts with the topmost. Either way the first layer
  // that fails ends the drawing.
  return flags.Has(PaintFlag::Reverse) ? std::all_of(layers.rbegin(), layers.rend(), draw)
                                       : std::ranges::all_of(layers, draw);
}

bool CPage::ReadRiff(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kPageTag).EndTag(), [&](uint32_t tag) {
    switch (tag) {
      case kStyleTag:
        return ReadStyleRiff(in);
      case kPageFormatTag:
        return format.ReadRiff(in);
      case kSettingsTag:
        return ReadSettingsField(in);
      case kMatrixTag:
        return ReadMatrixField(in);
      case kLayerTag:
        // The order of the groups becomes the order of the layers. The layer joins the page before
        // it is read, so a failed read leaves it there.
        return AddLayer().ReadRiff(in);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CPage::ReadSettingsField(CDocArchive& in) {
  // The field is 16 bits wide and the member 32, hence the local; it starts with the present value
  // because it is copied back even when the read fails.
  auto layer = static_cast<int16_t>(current_layer);
  PageSettings& s = settings;
  const bool ok = in.ReadField(layer, s.option, s.first_value, s.second_value, s.word,
                               s.first_point, s.second_point);
  current_layer = layer;
  return ok;
}

bool CPage::ReadMatrixField(CDocArchive& in) {
  return in.ReadFieldBody([&](uint32_t length) {
    // Six doubles take 48 bytes. A shorter field is accepted, but leaves the matrix and has_matrix
    // as they were.
    if (length < kMatrixSize) return true;
    CAffineMatrix& m = settings.matrix;
    settings.has_matrix = true;
    return in.Read(m.a, m.b, m.c, m.d, m.tx, m.ty);
  });
}

bool CPage::WriteRiff(CDocArchive& out) const {
  const PageSettings& s = settings;
  const CAffineMatrix& m = s.matrix;
  return out.Write(kPageTag) && WriteStyleRiff(out) && format.WriteRiff(out) &&
         out.WriteField(kSettingsTag, static_cast<int16_t>(current_layer), s.option, s.first_value,
                        s.second_value, s.word, s.first_point, s.second_point) &&
         out.WriteField(kMatrixTag, m.a, m.b, m.c, m.d, m.tx, m.ty) &&
         std::ranges::all_of(layers, [&](const auto& layer) { return layer->WriteRiff(out); }) &&
         out.Write(FieldTag(kPageTag).EndTag());
}

bool CPage::ReadStream(CDocArchive& in) {
  uint32_t present, layer_count;
  if (!in.ReadLength(present)) return false;
  // An absent page is valid and keeps its defaults, with no layers.
  if (!present) return true;
  if (!ReadStyleStream(in) || !format.ReadStream(in) || !ReadStreamSettings(in) ||
      !in.ReadLength(layer_count))
    return false;
  // Layers are added one by one, so the stored count alone sets no memory aside.
  for (; layer_count > 0; --layer_count) {
    if (!AddLayer().ReadStream(in)) return false;
  }
  return true;
}

bool CPage::ReadStreamSettings(CDocArchive& in) {
  uint32_t unused_length;
  uint8_t option, has_matrix;
  PageSettings& s = settings;
  // The stream has its own order and widths: option is one byte here but 16 bits in RIFF, and the
  // length is read only to get past it.
  if (!in.ReadLength(unused_length) || !in.Read(option) || !in.ReadAs<int16_t>(current_layer) ||
      !in.Read(s.word, s.first_value, s.second_value, s.first_point, s.second_point, has_matrix)) {
    return false;
  }
  // Only the lowest bit counts: 3 gives 1, and 2 gives 0.
  s.option = option & 1;
  s.has_matrix = has_matrix & 1;
  // The matrix is read whatever has_matrix says, as it is part of the stream either way.
  return s.matrix.ReadStream(in);
}

}  // namespace tvn
