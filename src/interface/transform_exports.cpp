// A symbol's transform. The host's points are pixels of the drawing's view.
#include "interface/export_call.h"

using namespace tvn;

namespace {

CPoint ToDrawingUnits(const CRenderContext& view, CPoint point) {
  view.DeviceToObjectPoints({&point, 1});
  return point;
}

// `change(symbol, view context)` is called if there is an argument and the drawing has a view.
template <class Change>
bool ChangeSymbol(TvnDrawing* drawing, TvnSymbol* symbol, const void* argument, Change change) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const DrawingViewRecord* view = ViewOf(drawing);
    // The callbacks follow their pointer arguments without a test of their own and rely on this
    // one having been made first.
    if (!view || !argument) return false;
    change(target, *view->context);
    // Reached only after a change, so a refused call does not mark the symbol as edited.
    target.NoteEdited();
    return true;
  });
}

// `change(symbol, centre in drawing units)`.
template <class Change>
bool ChangeAbout(TvnDrawing* drawing, TvnSymbol* symbol, const POINT* center, Change change) {
  // The centre doubles as the required argument, so a null one is refused before it is read here.
  return ChangeSymbol(drawing, symbol, center, [&](CSymbol& target, const CRenderContext& view) {
    change(target, PointToVector(ToDrawingUnits(view, FromHost(*center))));
  });
}

}  // namespace

BOOL WINAPI GetTransform(TvnDrawing* drawing, TvnSymbol* symbol, TvnTransform* transform) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const DrawingViewRecord* view = ViewOf(drawing);
    if (!view || !transform) return false;
    const CAffineMatrix& m = target.GetTransform().matrix;
    // Only the shift has a unit and is converted; the other four coefficients pass as they are. It
    // is cut to whole drawing units first, so a tx of 10.9 counts as 10. It is converted as a
    // point, not as a distance, so a zero shift gives the pixel where the drawing's origin lies.
    const DoublePoint shift =
        PointToVector(view->context->ObjectToDevicePoint({TruncToInt(m.tx), TruncToInt(m.ty)}));
    *transform = {m.a, m.b, m.c, m.d, shift.x, shift.y};
    return true;
  });
}

BOOL WINAPI SetTransform(TvnDrawing* drawing, TvnSymbol* symbol, const TvnTransform* transform) {
  return ChangeSymbol(drawing, symbol, transform, [&](CSymbol& target, const CRenderContext& view) {
    const TvnTransform& t = *transform;
    // The reverse of the conversion in GetTransform, with the shift cut to whole pixels: -3.7
    // becomes -3.
    const CPoint shift = ToDrawingUnits(view, {TruncToInt(t.tx), TruncToInt(t.ty)});
    // Starting from the present transform keeps whatever it holds besides the matrix.
    CTransform changed = target.GetTransform();
    changed.matrix = CAffineMatrix(t.a, t.b, t.c, t.d, shift.x, shift.y);
    target.SetTransform(changed);
  });
}

BOOL WINAPI MoveSymbol(TvnDrawing* drawing, TvnSymbol* symbol, const POINT* displacement) {
  return ChangeSymbol(
      drawing, symbol, displacement, [&](CSymbol& target, const CRenderContext& view) {
        // A displacement is a distance, so the converted origin is subtracted to cancel the view's
        // offset. At 2 pixels per unit and an offset of 100 pixels, 10 pixels convert to -45 and
        // the origin to -50, which leaves 5 units.
        target.Move(ToDrawingUnits(view, FromHost(*displacement)) - ToDrawingUnits(view, {}));
      });
}

BOOL WINAPI RotateSymbol(TvnDrawing* drawing, TvnSymbol* symbol, WORD angle, const POINT* center) {
  return ChangeAbout(drawing, symbol, center, [&](CSymbol& target, DoublePoint about) {
    // The host passes negative angles as their 16-bit pattern, so 65526 turns by -10.
    target.Rotate(about, static_cast<int16_t>(angle));
  });
}

BOOL WINAPI ScaleSymbol(TvnDrawing* drawing, TvnSymbol* symbol, const POINT* center, double sx,
                        double sy) {
  return ChangeAbout(drawing, symbol, center,
                     [&](CSymbol& target, DoublePoint about) { target.Scale(about, sx, sy); });
}

BOOL WINAPI ShearSymbol(TvnDrawing* drawing, TvnSymbol* symbol, WORD angle, const POINT* center,
                        BOOL vertical) {
  return ChangeAbout(drawing, symbol, center, [&](CSymbol& target, DoublePoint about) {
    // The angle is signed in the same way as in RotateSymbol.
    target.Shear(about, static_cast<int16_t>(angle), vertical);
  });
}
