/*
 * Loads, saves and tears down the component that holds a drawing's pages. The RIFF form is a tree
 * of chunks around tagged groups; the stream form, which is only read, is a plain sequence of
 * lengths and pages. Both readers append pages one at a time, so a failure leaves those read so
 * far in the list. Both then pass the archive to links_, and the destructor gives it the symbol
 * lists of every layer.
 */
#include "model/pages/page_list.h"

#include <algorithm>
#include <new>

namespace tvn {
namespace {

constexpr ChunkName kListChunk = ListChunk("dids");
constexpr ChunkName kContentsChunk = PlainChunk("drst");
constexpr uint32_t kPageListTag = 0x80000020;
constexpr uint32_t kCurrentPageTag = 32;

}  // namespace

CPageList::CPageList(const CPageList& other)
    : CDocComponent(other), current_page(other.current_page), links_(other.links_) {
  for (const auto& page : other.pages) pages.push_back(std::make_unique<CPage>(*page));
}

CPageList::~CPageList() {
  try {
    std::vector<const CSymbolList*> lists;
    // A destructor's body runs before the members are destroyed, so the lists pointed to are still
    // alive here.
    for (const auto& page : pages) {
      for (const auto& layer : page->layers) lists.push_back(&layer->symbols);
    }
    links_->Add(std::move(lists));
  } catch (const std::bad_alloc&) {
    // The cycles that were not found stay in memory.
  }
}

bool CPageList::ReadRiff(CRiffArchive& in, uint32_t) {
  const int list_depth = in.depth();
  ChunkName name;
  const bool ok =
      in.Descend(name) == DescendResult::Entered && name == kContentsChunk && ReadListGroup(in);
  links_->AddFrom(in);
  // Ascend stands before ok so that the archive returns to its entry level after a failed read
  // too.
  return in.Ascend(list_depth) && ok;
}

bool CPageList::ReadListGroup(CDocArchive& in) {
  uint32_t first_tag;
  if (!in.Read(first_tag) || first_tag != kPageListTag) return false;
  return in.ReadGroup(FieldTag(kPageListTag).EndTag(), [&](uint32_t tag) {
    switch (tag) {
      case kComponentHeaderBeginTag:
        return ReadPropertiesRiff(in);
      case kCurrentPageTag:
        return in.ReadField(current_page);
      case kPageTag:
        return AddPage().ReadRiff(in);
      default:
        return in.SkipTaggedField(tag);
    }
  });
}

bool CPageList::WriteRiff(CRiffArchive& out) const {
  if (!out.CreateChunk(kListChunk)) return false;
  const int list_depth = out.depth();
  const bool ok =
      out.CreateChunk(kContentsChunk) && out.Write(kPageListTag) && WritePropertiesRiff(out) &&
      out.WriteField(kCurrentPageTag, current_page) &&
      std::ranges::all_of(pages, [&](const auto& page) { return page->WriteRiff(out); }) &&
      out.Write(FieldTag(kPageListTag).EndTag());
  return out.Ascend(list_depth) && ok;
}

bool CPageList::ReadStream(CDocArchive& in, uint32_t) {
  const bool ok = ReadStreamPages(in);
  links_->AddFrom(in);
  return ok;
}

bool CPageList::ReadStreamPages(CDocArchive& in) {
  uint32_t unused_length, count, current;
  if (!in.ReadLength(unused_length) || !ReadPropertiesStream(in) || !in.ReadLength(count) ||
      !in.ReadLength(current))
    return false;
  for (; count > 0; --count) {
    if (!AddPage().ReadStream(in)) return false;
  }
  // Only the low 16 bits are kept: 65535 becomes -1, for which GetPage gives null.
  current_page = static_cast<int16_t>(current);
  return true;
}

}  // namespace tvn
