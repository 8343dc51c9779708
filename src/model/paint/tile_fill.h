#pragma once

#include <cstdint>
#include <memory>

#include "model/paint/motif.h"
#include "model/paint/tile_arrangement.h"
#include "render/attributes/fill_attr.h"

namespace tvn {

// What of a tile takes the fill's fore colour.
enum class TileRecolor : uint16_t { Pen = 1, Fill = 2 };
TVN_FLAG_ENUM(TileRecolor)

// Paints an area with copies of a group of symbols, the tile, over an optional background.
class CTileFill final : public CFillAttr {
 public:
  CTileFill() : CFillAttr(FillType::Tile, FillMode::Alternate) {}

  const CGroupSymbol* tile() const { return tile_.get(); }
  // Keeps a copy that is centred on the origin. Null leaves only the background.
  void SetTileSymbol(CGroupSymbol* symbol);

  const TileArrangement& arrangement() const { return arrangement_; }
  TileArrangement& arrangement() { return arrangement_; }
  void SetTileOffset(int32_t x_percent, int32_t y_percent);

  // A tile that has been drawn recoloured stays so.
  Flags<TileRecolor> recolor_mode() const { return recolor_mode_; }
  void SetRecolorMode(Flags<TileRecolor> mode);
  bool opaque_background() const { return opaque_background_; }
  void SetOpaqueBackground(bool opaque) { opaque_background_ = opaque; }

  ColorRecord GetForeColor() const override { return fore_color_; }
  ColorRecord GetBackColor() const override { return back_color_; }
  bool SetForeColor(const ColorRecord& color) override;
  bool SetBackColor(const ColorRecord& color) override;
  bool SetTileColor(const ColorRecord& color) { return SetForeColor(color); }

  std::unique_ptr<CFillAttr> Clone() const override;
  bool IsEqual(const CFillAttr& other) const override;
  bool Render(CRenderContext& context, const CShapeList& shapes) const override;
  // Shows a single tile as large as fits, and of a grid two by two.
  bool DrawSwatch(CRenderContext& context, const CRect& rect, const CPenAttr* pen) const override;

  // The reader comes after the factory's id; the writer writes the whole self-tagged group. Neither
  // form holds the fill mode.
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  // The record with its length.
  bool ReadStream(CDocArchive& in) override;

 private:
  void ApplyRecolor() const;
  // `visible` is the device's pixels that can show something of the shapes.
  bool PaintTiles(CRenderContext& context, const CShapeList& shapes, const CRect& visible) const;
  bool ReadSettingsRiff(CDocArchive& in);
  bool ReadColorsRiff(CDocArchive& in);

  // Shared only among fills that would recolour it alike.
  Motif tile_;
  ColorRecord fore_color_ = EngineColorBlack;
  ColorRecord back_color_ = EngineColorWhite;
  Flags<TileRecolor> recolor_mode_ = TileRecolor::Pen | TileRecolor::Fill;
  bool opaque_background_ = true;
  TileArrangement arrangement_;
};

}  // namespace tvn
