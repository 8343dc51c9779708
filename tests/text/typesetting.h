// Frames of styled runs, for the tests of layout and drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frames.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "text/text_symbol.h"

namespace tvn::test::typesetting {

// One run of text with its formats. The fills are held by address, so they must outlive the piece;
// without a background the pointer is null.
struct Piece {
  std::string text;
  CFontSpec font = TestFont(1000);
  CParagraphFormat paragraph{};
  TextAttrRecord attr{};
  const CFillAttr* fill = &EngineBlackFill();
  const CFillAttr* background = nullptr;
};

// In the shape or, without one, at the origin. The first piece gives the defaults.
inline CRefPtr<CTextFrame> Typeset(const std::vector<Piece>& pieces,
                                   CRefPtr<CShapeGeometry> shape = nullptr) {
  // There must be at least one piece, as front() of an empty vector is undefined.
  const Piece& first = pieces.front();
  auto frame = MakeRef<CTextFrame>(TextFrameInit{.char_format = &first.font,
                                                 .fill = first.fill,
                                                 .pen = &EngineInvisiblePen(),
                                                 .paragraph_format = &first.paragraph,
                                                 .shape = shape});
  CStyledText text;
  for (const Piece& piece : pieces) {
    CTextFormatHolder& holder =
        frame->state.NewHolder({&piece.font, &piece.paragraph, &piece.attr, piece.fill,
                                piece.background, &EngineInvisiblePen()});
    // The run is added before its characters, so the length so far is where it starts: for "ab"
    // and then "c" the runs start at 0 and 2.
    text.runs.push_back({text.length(), ToStyle(&holder)});
    text.characters += piece.text;
  }
  frame->state.SetStyledText(text);
  // The frame can only be fitted once the text is in it, so this comes after SetStyledText.
  GrowToFitText(*frame);
  return frame;
}

inline CRefPtr<CShapeGeometry> Box(const CRect& rect) { return MakeRef<CRectGeometry>(rect); }

inline CRefPtr<CSymbol> GroupOf(CRefPtr<CSymbol> member) {
  return MakeRef<CGroupSymbol>(CSymbolList{std::move(member)});
}

// A filled circle.
inline CRefPtr<CSymbol> Dot(int32_t size, const CFillAttr& fill = EngineBlackFill()) {
  auto dot = MakeRef<CShapeSymbol>(MakeRef<CEllipseGeometry>(CRect{0, 0, size, size}));
  dot->SetFill(&fill);
  // With no visible outline, the ink is the fill's alone and stays within the circle of the given
  // size.
  dot->SetPen(&EngineInvisiblePen());
  return GroupOf(dot);
}

// A count of zero or less gives an empty string.
inline std::string Repeated(std::string_view text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

}  // namespace tvn::test::typesetting
