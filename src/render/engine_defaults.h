// The attributes that stand in wherever none is given. They are immutable, shared by all threads,
// and never owned by a context or a symbol.
#pragma once

namespace tvn {

class CFillAttr;
class CLineEndAttrBase;
class CPenAttr;
class CShadowAttr;

const CPenAttr& EngineInvisiblePen();
const CPenAttr& EngineBlackPen();
const CPenAttr& EngineWhitePen();

const CLineEndAttrBase& EngineNoLineEnds();
const CShadowAttr& EngineNoShadow();

// All but the winding fill use the alternate rule.
const CFillAttr& EngineInvisibleFill();
const CFillAttr& EngineBlackFill();
const CFillAttr& EngineBlackWindingFill();
const CFillAttr& EngineDarkGreyFill();
const CFillAttr& EngineGreyFill();
const CFillAttr& EngineLightGreyFill();
const CFillAttr& EngineWhiteFill();

}  // namespace tvn
