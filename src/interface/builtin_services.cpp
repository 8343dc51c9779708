#include "interface/builtin_services.h"

#include "archive/measurement_format.h"
#include "model/pages/page_list.h"
#include "model/paint/paint_factories.h"
#include "model/symbols/scene_symbols.h"

namespace tvn {

void RegisterBuiltinServices() {
  SetService(RiffComponentFactory(kPageListComponentId), CreatePageList);
  SetService(StreamComponentFactory(kPageListComponentId), CreatePageList);
  RegisterPaintFactories();
  Register3DSceneServices();
  SetService(FormatMeasurementHook, FormatMeasurementByUnit);
}

}  // namespace tvn
