#pragma once

#include <optional>
#include <vector>

#include "base/handles.h"
#include "model/bodies/data_block.h"
#include "model/symbols/group_symbol.h"

namespace tvn {

// A Windows metafile as the body of an embedded symbol. A device that can play metafiles plays it
// into its bounds; on any other it is drawn as the symbols that it converts to, placed into the
// same bounds. A software clip cannot cut what GDI plays, so under one those symbols take the
// place of the played picture.
class CMetafilePicture final : public CDataBlock {
 public:
  static constexpr uint32_t kComponent = 1;
  static constexpr Capabilities kCapabilities = Capabilities::FromBits(0x1f1c);

  CMetafilePicture() : CDataBlock(kComponent, 0) {}

  CRefPtr<CDataBlock> Copy() const override { return nullptr; }
  Capabilities GetCapabilities() const override { return kCapabilities; }
  CRect GetBounds(CRenderContext& context, BoundsMode, PaintFlags) const override;
  bool Draw(CRenderContext& context, PaintFlags flags) const override;

  // A unit of the extents becomes a hundredth of a millimetre, whatever the mapping mode and the
  // bounds. Null when nothing comes of it.
  CRefPtr<CGroupSymbol> ConvertToGroup() const;

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  // Draws the converted symbols where GDI would play the picture, and collects the bounds that
  // playing collects.
  bool DrawWherePlayed(CRenderContext& context, PaintFlags flags) const;
  // Maps the converted symbols, whose extents begin at the origin, onto the bounds.
  CAffineMatrix IntoBounds() const;
  // Converted at the first call; null when nothing comes of it.
  CGroupSymbol* Converted() const;
  bool ReadPlacementField(CDocArchive& in);
  bool ReadBits(CDocArchive& in, uint32_t size);
  void DropMetafile();

  int16_t mapping_mode_ = 0;
  int16_t x_extent_ = 0;
  int16_t y_extent_ = 0;
  CRect bounds_ = kEmptyRect;  // In the symbol's space.
  std::vector<uint8_t> bits_;  // As stored; empty without a metafile.

  // Made at the first draw that needs them, under the object lock.
  mutable UniqueMetafile playable_;
  mutable std::optional<CRefPtr<CGroupSymbol>> converted_;
};

// The factory of both stored forms.
inline CRefPtr<CDataBlock> CreateMetafilePicture(CDocArchive&) {
  return MakeRef<CMetafilePicture>();
}

void RegisterMetafileServices();

}  // namespace tvn
