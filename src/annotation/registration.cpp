#include "annotation/registration.h"

#include "annotation/dimension_symbol.h"
#include "model/symbol_factory.h"

namespace tvn {
namespace {

template <DimensionKind kKind>
void RegisterDimension(uint8_t stream_code) {
  RegisterSymbolClass({DimensionClassTag(kKind), stream_code,
                       []() -> CRefPtr<CSymbol> { return MakeRef<CDimensionSymbol>(kKind); }});
}

}  // namespace

void RegisterAnnotations() {
  RegisterDimension<DimensionKind::Horizontal>(104);
  RegisterDimension<DimensionKind::Vertical>(105);
  RegisterDimension<DimensionKind::Aligned>(106);
  SetService(MeasureTextFactoryHook, [] { return MakeRef<CMeasureText>(); });
}

}  // namespace tvn
