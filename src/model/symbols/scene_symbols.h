// 3D scenes. The library does not interpret them: it keeps them, or has a converter make symbols.
#pragma once

#include "base/win32.h"
#include "model/symbol_factory.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/placeholder_symbols.h"

namespace tvn {

inline constexpr ServiceId<SymbolFactory> kSceneRiffFactory{0x1b0001};
inline constexpr ServiceId<SymbolFactory> kSceneStreamFactory{0x1b0009};

// A converter's entry "ReadAndConvert3DScene". It takes a clipboard block with the scene's record
// and returns a new one with symbols, or null; the caller frees both. The library brings none.
inline constexpr ServiceId<HGLOBAL(HGLOBAL)> SceneConverterHook{0x1b0004};

// Keeps a scene's record. It is always hidden.
class C3DScenePlaceholder final : public CUnknownSymbol {
 public:
  C3DScenePlaceholder() { CSymbol::SetVisible(false); }

  // A plain CUnknownSymbol.
  CRefPtr<CSymbol> Copy() const override;
  bool SetVisible(bool visible) override { return CSymbol::SetVisible(false) && !visible; }

  bool ReadRiff(CDocArchive& in) override { return values_.ReadRiffEx(in, *this); }
  bool ReadStream(CDocArchive&) override { return false; }

 private:
  CRect CalcBounds(CRenderContext&, BoundsMode, PaintFlags) override { return {0, 0, 1, 1}; }
};

// The symbols that the converter made of a scene or, hidden, the placeholder when it made none. It
// is copied and saved as a plain group.
class C3DSceneObject final : public CGroupSymbol {
 public:
  bool ReadRiff(CDocArchive& in) override;
  bool ReadStream(CDocArchive&) override { return false; }

 private:
  bool Convert();

  CRefPtr<CSymbol> kept_scene_;
};

// With the archive at the record's id. Null when the record is no scene.
CRefPtr<CSymbol> Create3DSceneObject(CDocArchive& in);

// For start-up.
void Register3DSceneServices();

}  // namespace tvn
