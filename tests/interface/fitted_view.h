// What the clip tests look at: 80 by 60 millimetres of a drawing fitted into a canvas of 240 by 180
// pixels, 3 pixels a millimetre.
#pragma once

#include "support/canvas.h"
#include "support/scene/paint.h"

namespace tvn::test {

inline constexpr int kWidth = 240;
inline constexpr int kHeight = 180;
// Not a colour that the drawings paint, so that any pixel they touch shows.
inline constexpr COLORREF kUntouched = RGB(90, 60, 30);

inline constexpr CRect kArea{0, 0, scene::Mm(80), scene::Mm(60)};
// The clip of a group within it.
inline constexpr CRect kGroupClip{scene::Mm(10), scene::Mm(12), scene::Mm(70), scene::Mm(50)};

}  // namespace tvn::test
