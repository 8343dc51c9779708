#include "docfile/component_readers.h"

#include <algorithm>

namespace tvn {
namespace {

constexpr uint8_t kStreamPropertiesMark = 0x23;

// The compound form stores a component's id, the RIFF form its tag.
struct ComponentKind {
  uint32_t id;
  uint32_t tag;
};
constexpr ComponentKind kComponentKinds[] = {
    {2, FourCc("dipl")},  {kPageListComponentId, FourCc("dids")},
    {11, FourCc("didg")}, {12, FourCc("dist")},
    {16, FourCc("didc")}, {20, FourCc("ditn")},
    {22, FourCc("dilt")}, {25, FourCc("difl")},
    {28, FourCc("dimt")}, {30, FourCc("dips")},
    {37, FourCc("ditb")},
};

uint32_t ComponentIdOf(uint32_t tag) {
  const auto* kind = std::ranges::find(kComponentKinds, tag, &ComponentKind::tag);
  return kind == std::end(kComponentKinds) ? kRawComponentId : kind->id;
}

uint32_t ComponentTagOf(uint32_t id) {
  const auto* kind = std::ranges::find(kComponentKinds, id, &ComponentKind::id);
  return kind == std::end(kComponentKinds) ? 0 : kind->tag;
}

// Null when the service is missing or declines.
template <class Signature, class Archive>
std::unique_ptr<CDocComponent> AskService(ServiceId<Signature> id, Archive& in, uint32_t tag) {
  const auto service = GetService(id);
  return service ? service(in, tag) : nullptr;
}

// ---- The RIFF form

void ReadRiffProperties(CRiffArchive& in, CPropertySet& properties) {
  ChunkName any;
  uint32_t tag;
  if (in.Descend(any) == DescendResult::Entered && in.Read(tag) && tag == kPropertySetBeginTag)
    properties.ReadRiff(in);
}

// Leaves the archive at the start of the list that it is in.
std::optional<uint32_t> PeekFirstChunkTag(CRiffArchive& in) {
  ChunkName first;
  const bool plain = in.Descend(first) == DescendResult::Entered && !first.is_list;
  in.Ascend();
  in.Rewind();
  return plain ? std::optional(first.tag) : std::nullopt;
}

bool ReadRiffComponent(CRiffArchive& in, uint32_t tag, ComponentSelection& selection,
                       CDrawingDoc& document) {
  const uint32_t id = ComponentIdOf(tag);
  if (!selection.Take(id, [&] { return PeekFirstChunkTag(in); })) return true;
  auto component = AskService(RiffComponentFactory(id), in, tag);
  if (component && !component->ReadRiff(in, tag)) return false;
  if (!component) component = AskService(RiffComponentReader(id), in, tag);
  if (!component) {
    component = std::make_unique<CDocComponent>();
    if (!component->ReadRiff(in, tag)) return true;  // Nothing that is drawn depends on it.
  }
  document.AppendComponent(std::move(component));
  return true;
}

// ---- The compound form

bool ReadStreamComponent(CDocArchive& in, uint32_t id, ComponentSelection& selection,
                         CDrawingDoc& document) {
  if (!selection.Take(id)) {
    uint32_t length;
    return in.ReadLength(length) && in.SkipBytes(length);
  }
  const uint32_t tag = ComponentTagOf(id);
  auto component = AskService(StreamComponentFactory(id), in, tag);
  if (!component) component = std::make_unique<CDocComponent>();
  if (!component->ReadStream(in, tag)) return in.Fail(LoadStatus::TransferFailed);
  document.AppendComponent(std::move(component));
  return true;
}

}  // namespace

bool ReadRiffDocument(CRiffArchive& in, std::span<ComponentLoadRequest> table,
                      CDrawingDoc& document) {
  const auto leave_chunk = [&] { return !in.HasError() && !in.aborted() && in.Ascend(0); };
  document.properties().SetNumber(kDocumentVersionProperty, in.version());
  if (!leave_chunk()) return false;
  ReadRiffProperties(in, document.properties());

  for (ComponentSelection selection(table); leave_chunk();) {
    if (selection.IsComplete()) return true;
    in.ResetObjects();
    ChunkName name;
    const DescendResult next = in.Descend(name);
    if (next != DescendResult::Entered) return next == DescendResult::NoMoreChunks;
    if (name.is_list && !ReadRiffComponent(in, name.tag, selection, document)) return false;
  }
  return false;
}

bool ReadStreamDocument(CDocArchive& in, std::span<ComponentLoadRequest> table,
                        CDrawingDoc& document) {
  document.properties().SetNumber(kDocumentVersionProperty, in.version());
  uint8_t mark;
  uint32_t unused_length;
  if (!in.Read(mark) || mark != kStreamPropertiesMark || !in.ReadLength(unused_length) ||
      !document.properties().ReadStream(in)) {
    return false;
  }

  ComponentSelection selection(table);
  for (uint8_t id; !in.HasError() && !selection.IsComplete() && in.Read(id);) {
    in.ResetObjects();
    if (!ReadStreamComponent(in, id, selection, document)) return false;
  }
  return !in.HasError();
}

}  // namespace tvn
