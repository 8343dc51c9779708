// The page's colour, and a symbol's fill and line colour.
#include "attributes/gradient_fill.h"
#include "base/object_lock.h"
#include "interface/export_call.h"
#include "render/attributes/solid_fill.h"

using namespace tvn;

namespace {

// The host passes this struct by address, so its size is part of the binary interface. A change of
// size stops the build here.
static_assert(sizeof(GradientSymbolFillInfo) == 28);

// Imposing an attribute hands its colour on to whatever the symbol holds.
AttributeWord WordFor(PaintFlag color_flag, BOOL impose) {
  return impose ? AttributeWord::Of({}, color_flag) : AttributeWord{};
}

// The common path of the fill setters. A symbol whose capabilities include NoFill is refused and
// stays unchanged.
bool SetSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, const CFillAttr& fill, BOOL impose) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const ScopedObjectLock lock;
    if (target.GetCapabilities().Has(Capability::NoFill)) return false;
    target.SetFill(&fill, WordFor(PaintFlag::FillColor, impose));
    return true;
  });
}

// `read(attribute, *out) -> bool` is called if the symbol has the attribute and there is an `out`.
template <class Attr, class Out, class Read>
bool ReadAttribute(TvnDrawing* drawing, TvnSymbol* symbol, const Attr* (CStyleOwner::*get)() const,
                   Out* out, Read read) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const ScopedObjectLock lock;
    const Attr* attribute = (target.*get)();
    // The order matters: both pointers are tested before they are dereferenced. The result is
    // false for a missing attribute, a null `out`, or a `read` that refuses the attribute's type.
    return attribute && out && read(*attribute, *out);
  });
}

bool ReadColor(const CColoredAttribute& attribute, COLORREF& color) {
  color = ColorRecordToColorRef(attribute.GetForeColor());
  return true;
}

bool ReadFillType(const CFillAttr& fill, DWORD& type) {
  type = static_cast<DWORD>(fill.type());
  return true;
}

bool ReadSolidColor(const CFillAttr& fill, COLORREF& color) {
  // The type is tested first, so `color` is left unwritten when the fill is not solid.
  return fill.type() == FillType::Solid && ReadColor(fill, color);
}

bool ReadGradient(const CFillAttr& fill, GradientSymbolFillInfo& info) {
  // This test is what permits the static_cast below, and it leaves `info` untouched for other
  // fills.
  if (fill.type() != FillType::Gradient) return false;
  const GradientDescriptor& gradient = static_cast<const CGradientFill&>(fill).descriptor();
  info.start_color = ColorRecordToColorRef(gradient.start_color);
  info.end_color = ColorRecordToColorRef(gradient.end_color);
  info.angle = gradient.angle;
  info.center_x_percent = gradient.center_x_percent;
  info.center_y_percent = gradient.center_y_percent;
  return true;
}

// The top byte of the host's colour is not heeded.
ColorRecord ColorOf(COLORREF color) {
  // A COLORREF holds red in its lowest byte, then green, then blue: 0x020000FF gives red 255,
  // green 0 and blue 0, and the 2 is dropped.
  return ColorRecord::Rgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

BOOL WINAPI GetPageColor(TvnDrawing* drawing, DWORD* fill_type, COLORREF* color,
                         COLORREF* back_color) {
  return Export([&] {
    const CPage* page = GetCurrentPageObject(drawing);
    const CFillAttr* fill = page ? page->GetFill() : nullptr;
    // All three results are required. One null pointer, or a page without a fill, fails the call
    // before anything is written.
    if (!fill || !fill_type || !color || !back_color) return false;
    *back_color = ColorRecordToColorRef(fill->GetBackColor());
    return ReadFillType(*fill, *fill_type) && ReadColor(*fill, *color);
  });
}

// The last parameter is accepted for the signature's sake and has no effect.
BOOL WINAPI SetPageColor(TvnDrawing* drawing, DWORD fill_type, COLORREF color, DWORD) {
  return Export([&] {
    CPage* page = GetCurrentPageObject(drawing);
    if (!page) return false;
    if (fill_type == TVN_FILL_SOLID || fill_type == TVN_FILL_GRADIENT) {
      const CSolidFill solid(ColorOf(color));
      page->SetFill(&solid);
    } else {
      // Types other than solid, gradient and invisible take the page's own fill away by passing
      // null.
      page->SetFill(fill_type == TVN_FILL_INVISIBLE ? &EngineInvisibleFill() : nullptr);
    }
    // Whatever the fill, the page ends up with the invisible pen.
    page->SetPen(&EngineInvisiblePen());
    return true;
  });
}

// Succeeds for any type of fill, so a host can ask this first: GetSolidSymbolFill and
// GetGradientSymbolFill each fail on a fill of another type.
BOOL WINAPI GetSymbolFillType(TvnDrawing* drawing, TvnSymbol* symbol, DWORD* fill_type) {
  return ReadAttribute(drawing, symbol, &CStyleOwner::GetFill, fill_type, ReadFillType);
}

BOOL WINAPI GetSolidSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF* color) {
  return ReadAttribute(drawing, symbol, &CStyleOwner::GetFill, color, ReadSolidColor);
}

BOOL WINAPI GetGradientSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol,
                                  GradientSymbolFillInfo* info) {
  return ReadAttribute(drawing, symbol, &CStyleOwner::GetFill, info, ReadGradient);
}

BOOL WINAPI GetSymbolLineColor(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF* color) {
  // The pen goes through the same ReadColor as a fill, which needs no more than a
  // CColoredAttribute. There is no type test here, so any pen gives its fore colour.
  return ReadAttribute(drawing, symbol, &CStyleOwner::GetPen, color, ReadColor);
}

BOOL WINAPI SetSolidSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF color,
                               BOOL impose) {
  // The temporary fill lives until SetSymbolFill has returned, which covers its use by address in
  // there.
  return SetSymbolFill(drawing, symbol, CSolidFill(ColorOf(color)), impose);
}

BOOL WINAPI SetGradientSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol,
                                  const GradientSymbolFillInfo* info, BOOL impose) {
  return info && SetSolidSymbolFill(drawing, symbol, info->start_color, impose);
}

BOOL WINAPI SetInvisibleSymbolFill(TvnDrawing* drawing, TvnSymbol* symbol, BOOL impose) {
  return SetSymbolFill(drawing, symbol, EngineInvisibleFill(), impose);
}

BOOL WINAPI SetSymbolLineColor(TvnDrawing* drawing, TvnSymbol* symbol, COLORREF color,
                               BOOL impose) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const ScopedObjectLock lock;
    // The new pen is made from the present one, so a symbol without a pen can't be given a line
    // colour.
    if (target.GetCapabilities().Has(Capability::NoLineColor) || !target.GetPen()) return false;
    // Cloning keeps the pen's other properties. The colour is changed on the copy and goes in
    // through SetPen, together with the word that says whether to impose it; the symbol's present
    // pen is not altered in place.
    const std::unique_ptr<CPenAttr> pen = target.GetPen()->Clone();
    pen->SetForeColor(ColorOf(color));
    target.SetPen(pen.get(), WordFor(PaintFlag::PenColor, impose));
    return true;
  });
}
