#pragma once

#include <memory>
#include <vector>

#include "model/pages/layer.h"
#include "model/pages/page_format.h"

namespace tvn {

inline constexpr uint32_t kPageTag = 0x80000030;

// The application's own settings of a page, which are only stored and restored.
struct PageSettings {
  int16_t option = 0;
  int32_t first_value = 0;
  int32_t second_value = 0;
  int16_t word = -1;
  CPoint first_point;
  CPoint second_point;
  bool has_matrix = false;
  CAffineMatrix matrix;  // Never applied.
};

class CPage : public CStyleHolder {
 public:
  CPage() = default;
  // Copies the layers, which share their symbols.
  CPage(const CPage& other);

  // Null when there is no such layer.
  CLayer* GetLayer(int32_t index) const {
    return index >= 0 && index < std::ssize(layers) ? layers[index].get() : nullptr;
  }
  CLayer& AddLayer() { return *layers.emplace_back(std::make_unique<CLayer>()); }

  bool Draw(CRenderContext& context, PaintFlags flags) override;

  // The reader comes after kPageTag; the writer writes the whole group.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in);

  CPageFormat format;
  std::vector<std::unique_ptr<CLayer>> layers;  // Lowest first; none is null.
  int32_t current_layer = -1;                   // As stored, so it may name no layer.
  PageSettings settings;

 private:
  bool ReadSettingsField(CDocArchive& in);
  bool ReadMatrixField(CDocArchive& in);
  bool ReadStreamSettings(CDocArchive& in);
};

}  // namespace tvn
