/*
 * Fills the service table, partly through the registration functions of other modules and partly
 * by setting entries itself. CreatePageList goes in under two keys, so that the RIFF and the
 * stream lookup of kPageListComponentId find the same factory.
 */
#include "interface/builtin_services.h"

#include "annotation/registration.h"
#include "archive/measurement_format.h"
#include "import/legacy/legacy_import.h"
#include "import/metafile/metafile_picture.h"
#include "model/pages/page_list.h"
#include "model/paint/paint_factories.h"
#include "model/symbols/scene_symbols.h"

namespace tvn {

void RegisterBuiltinServices() {
  RegisterLegacyImportServices();
  SetService(RiffComponentFactory(kPageListComponentId), CreatePageList);
  SetService(StreamComponentFactory(kPageListComponentId), CreatePageList);
  RegisterMetafileServices();
  RegisterPaintFactories();
  Register3DSceneServices();
  RegisterAnnotations();
  SetService(FormatMeasurementHook, FormatMeasurementByUnit);
}

}  // namespace tvn
