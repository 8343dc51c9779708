/*
 * Builds line-end attributes and tile fills from an archive and puts the functions that do so into
 * the service table.
 */
#include "model/paint/paint_factories.h"

#include "base/service_table.h"
#include "model/paint/line_end_attr.h"
#include "model/paint/tile_fill.h"

namespace tvn {
namespace {

// The reader is a template argument, so each instance is a plain function that a service slot can
// hold; a failed read drops the half-read attribute.
template <class Attr, bool (Attr::*Read)(CDocArchive&)>
std::unique_ptr<Attr> Create(CDocArchive& in) {
  auto attribute = std::make_unique<Attr>();
  return ((*attribute).*Read)(in) ? std::move(attribute) : nullptr;
}

}  // namespace

std::unique_ptr<CLineEndAttrBase> CreateLineEndAttr(CDocArchive& in) {
  return Create<CLineEndAttr, &CLineEndAttr::ReadRiff>(in);
}

std::unique_ptr<CFillAttr> CreateTileFill(CDocArchive& in) {
  return Create<CTileFill, &CTileFill::ReadRiff>(in);
}

void RegisterPaintFactories() {
  SetService(kLineEndRiffFactory, CreateLineEndAttr);
  SetService(kTileFillRiffFactory, CreateTileFill);
  SetService(kLineEndStreamFactory, Create<CLineEndAttr, &CLineEndAttr::ReadStream>);
  SetService(kTileFillStreamFactory, Create<CTileFill, &CTileFill::ReadStream>);
}

}  // namespace tvn
