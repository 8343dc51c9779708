/*
 * Hands out the default pens, fills, line ends and shadow by reference. Each accessor names a
 * class and its constant arguments, and Shared keeps one object for that combination, built at the
 * first call.
 */
#include "render/engine_defaults.h"

#include "base/hot_code.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/invisible_attributes.h"
#include "render/attributes/solid_fill.h"

namespace tvn {
namespace {

// One object for each class and arguments. It holds no resource, so needs no start-up.
template <class Attr, auto... Arguments>
const Attr& Shared() {
  // The arguments are template parameters, so black and white fills are separate objects, while
  // repeated calls for one colour return the same address. The language lets just one thread
  // construct it while others wait.
  static const Attr attribute{Arguments...};
  return attribute;
}

}  // namespace

const CPenAttr& EngineInvisiblePen() { return Shared<CInvisiblePen>(); }
TVN_HOT const CPenAttr& EngineBlackPen() {
  return Shared<CColorPen, kSolidLineStyle, EngineColorBlack>();
}
const CPenAttr& EngineWhitePen() { return Shared<CColorPen, kSolidLineStyle, EngineColorWhite>(); }
TVN_HOT const CLineEndAttrBase& EngineNoLineEnds() { return Shared<CNoLineEnds>(); }
TVN_HOT const CShadowAttr& EngineNoShadow() { return Shared<CNoShadow>(); }
const CFillAttr& EngineInvisibleFill() { return Shared<CInvisibleFill>(); }
TVN_HOT const CFillAttr& EngineBlackFill() { return Shared<CSolidFill, EngineColorBlack>(); }
// For two nested squares drawn in the same direction, this fills the inner one too, where the
// alternate rule leaves a hole.
const CFillAttr& EngineBlackWindingFill() {
  return Shared<CSolidFill, EngineColorBlack, FillMode::Winding>();
}
const CFillAttr& EngineDarkGreyFill() { return Shared<CSolidFill, EngineColorDarkGrey>(); }
const CFillAttr& EngineGreyFill() { return Shared<CSolidFill, EngineColorGrey>(); }
const CFillAttr& EngineLightGreyFill() { return Shared<CSolidFill, EngineColorLightGrey>(); }
const CFillAttr& EngineWhiteFill() { return Shared<CSolidFill, EngineColorWhite>(); }

}  // namespace tvn
