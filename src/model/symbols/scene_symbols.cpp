/*
 * Reads a scene record into a placeholder and, if a converter is registered, tries to replace it
 * by a group of ordinary symbols.
 */
#include "model/symbols/scene_symbols.h"

#include "model/clipboard.h"

namespace tvn {
namespace {

// Two class tags, which are treated alike.
constexpr uint32_t kSceneTag = 0x88000090;
constexpr uint32_t kOtherSceneTag = 0x88000092;

}  // namespace

CRefPtr<CSymbol> C3DScenePlaceholder::Copy() const {
  const CRefPtr<CSymbol> copy = CUnknownSymbol::Copy();
  // The copy is a plain CUnknownSymbol with empty bounds, so the placeholder's cached bounds must
  // not stay with it.
  copy->InvalidateBounds();
  return copy;
}

bool C3DSceneObject::ReadRiff(CDocArchive& in) {
  int32_t id;
  const auto scene = MakeRef<C3DScenePlaceholder>();
  if (!in.Peek(id) || !scene->ReadRiff(in)) return false;
  // Must be set before Convert, which hands this symbol to the converter.
  kept_scene_ = scene;
  if (Convert()) {
    // Later references to the scene's id now lead to the converted group.
    in.AddObject(id, CRefPtr(this));
  } else {
    EditChildren().AddTail(scene);
    SetVisible(false);
  }
  return true;
}

bool C3DSceneObject::Convert() {
  const auto converter = GetService(SceneConverterHook);
  const UniqueGlobal scene = converter ? CopySymbolToGlobal({kept_scene_}) : nullptr;
  // Both blocks are freed on return, whatever the outcome.
  const UniqueGlobal converted(scene ? converter(scene.get()) : nullptr);
  return converted && ReadSymbolsFromGlobal(EditChildren(), converted.get());
}

CRefPtr<CSymbol> Create3DSceneObject(CDocArchive& in) {
  int32_t id;
  uint32_t class_tag;
  if (!in.Peek(id, class_tag) || (class_tag != kSceneTag && class_tag != kOtherSceneTag))
    return nullptr;
  if (GetService(SceneConverterHook)) return MakeRef<C3DSceneObject>();
  return MakeRef<C3DScenePlaceholder>();
}

void Register3DSceneServices() {
  SetService(kSceneRiffFactory, Create3DSceneObject);
  // Yields null for every stream record, so scenes are made only from RIFF.
  SetService(kSceneStreamFactory, [](CDocArchive&) { return CRefPtr<CSymbol>(); });
}

}  // namespace tvn
