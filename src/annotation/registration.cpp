/*
 * Connects the stored tags and codes of the dimension kinds, and the label's factory, with the
 * code that creates the objects.
 */
#include "annotation/registration.h"

#include "annotation/dimension_symbol.h"
#include "model/symbol_factory.h"

namespace tvn {
namespace {

// A template parameter, so the creating lambda needs no capture.
template <DimensionKind kKind>
void RegisterDimension() {
  RegisterSymbolClass({DimensionClassTag(kKind), DimensionStreamCode(kKind),
                       []() -> CRefPtr<CSymbol> { return MakeRef<CDimensionSymbol>(kKind); }});
}

}  // namespace

void RegisterAnnotations() {
  RegisterDimension<DimensionKind::Horizontal>();
  RegisterDimension<DimensionKind::Vertical>();
  RegisterDimension<DimensionKind::Aligned>();
  // Without this service CLabeledAnnotation::ReadStream fails.
  SetService(MeasureTextFactoryHook, [] { return MakeRef<CMeasureText>(); });
}

}  // namespace tvn
