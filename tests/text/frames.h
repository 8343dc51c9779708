// Frames and symbols for tests, and a sheet to draw them on.
#pragma once

#include <array>
#include <string>

#include "model/bodies/rect_geometry.h"
#include "render/attributes/solid_fill.h"
#include "support/canvas.h"
#include "text/text_symbol.h"

namespace tvn::test {

// At 100 units to a pixel, letters are 40 pixels high on a Sheet.
inline constexpr int32_t kFontHeight = 4000;
inline constexpr int32_t kUnitsPerPixel = 100;

inline CFontSpec TestFont(int32_t height = kFontHeight) {
  return {{0, height}, FW_NORMAL, 0, false, false, false, "Arial", ANSI_CHARSET};
}

// Passes no paragraph format, unlike EngineFrame.
inline CRefPtr<CTextFrame> PlainFrame(std::string_view text, const CFontSpec& font = TestFont()) {
  return MakeRef<CTextFrame>(TextFrameInit{text, &font, &EngineBlackFill(), &EngineInvisiblePen()});
}

// Without a text the frame starts empty, for a caller that sets it later.
inline CRefPtr<CTextFrame> EngineFrame(std::optional<std::string_view> text,
                                       CRefPtr<CShapeGeometry> shape = nullptr,
                                       const CParagraphFormat& format = {},
                                       const CFontSpec& font = TestFont()) {
  return MakeRef<CTextFrame>(TextFrameInit{text, &font, &EngineBlackFill(), &EngineInvisiblePen(),
                                           nullptr, &format, nullptr, std::move(shape)});
}

// The holder of the character behind `offset` others in the first paragraph.
inline CTextFormatHolder& HolderAt(const CTextFrame& frame, int32_t offset = 0) {
  // The engine counts style positions from 1, so offset 0 asks for 1. The frame must have engine
  // text, as the first paragraph is not checked.
  return *HolderOf(TeGetStyleAt(*frame.state.FirstParagraph(), offset + 1));
}

inline CRect BoundsOf(CTextFrame& frame) {
  // The temporary context lives until the end of this statement, long enough for the call.
  return frame.GetBounds(*ScopedMeasuringContext(), BoundsMode::Visual);
}

// A canvas whose pixels are kUnitsPerPixel wide.
class Sheet : public Canvas {
 public:
  // The default size shows 50000 by 30000 units.
  explicit Sheet(int width = 500, int height = 300)
      : Canvas(width, height), context_(CRenderContext::CreateForDC(dc())) {
    context_->SetDeviceMatrix({1.0 / kUnitsPerPixel, 0, 0, 1.0 / kUnitsPerPixel, 0, 0});
  }
  // The default constructor runs first, so the scale is set before anything is drawn.
  explicit Sheet(CSymbol& symbol, PaintFlags flags = {}) : Sheet() {
    symbol.Draw(*context_, flags);
  }
  explicit Sheet(CTextFrame& frame) : Sheet() { frame.Draw(*context_, {}, true); }

  CRenderContext& context() { return *context_; }

 private:
  // Made from the canvas's DC after the base class, and destroyed before it.
  std::unique_ptr<CRenderContext> context_;
};

}  // namespace tvn::test
