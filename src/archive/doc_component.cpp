/*
 * Keeps a record as raw bytes beside its tag, read from either stored form, and writes it back as
 * a RIFF list; the properties travel separately, as a group between two header tags.
 */
#include "archive/doc_component.h"

namespace tvn {
namespace {

// Works out to 0x80000001, the begin tag with its lowest bit set.
constexpr uint32_t kHeaderEndTag = FieldTag(kComponentHeaderBeginTag).EndTag();

}  // namespace

bool CDocComponent::ReadRiff(CRiffArchive& in, uint32_t tag) {
  tag_ = tag;
  const auto list = in.GetChunkInfo();
  // The size counts the list type too. A list with nothing after it succeeds and leaves
  // kept_bytes_ as it was.
  if (!list || list->size <= kListTypeSize) return true;
  return in.ReadRaw(list->offset + kListTypeSize, list->size - kListTypeSize, kept_bytes_);
}

bool CDocComponent::WriteRiff(CRiffArchive& out) const {
  return out.CreateChunk({tag_, /*is_list=*/true}) && out.WriteRaw(kept_bytes_);
}

bool CDocComponent::ReadStream(CDocArchive& in, uint32_t tag) {
  tag_ = tag;
  uint32_t size;
  return in.ReadLength(size) && in.ReadArray(kept_bytes_, size);
}

std::unique_ptr<CDocComponent> CDocComponent::Clone() const {
  return std::make_unique<CDocComponent>(*this);
}

bool CDocComponent::ReadPropertiesRiff(CDocArchive& in) {
  return properties_.ReadEnclosingGroup(in, kHeaderEndTag);
}

bool CDocComponent::WritePropertiesRiff(CDocArchive& out) const {
  return out.Write(kComponentHeaderBeginTag) && properties_.WriteRiff(out) &&
         out.Write(kHeaderEndTag);
}

}  // namespace tvn
