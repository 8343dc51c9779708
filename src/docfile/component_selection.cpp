#include "docfile/component_selection.h"

#include <algorithm>

namespace tvn {

using enum ComponentLoadState;

ComponentSelection::~ComponentSelection() {
  for (ComponentLoadRequest& request : table_) {
    if (request.state == NextLoaded) request.state = Next;
    if (request.state == NextWithTagLoaded) request.state = NextWithTag;
  }
}

bool ComponentSelection::Take(uint32_t id, const FirstChunkTag& first_chunk_tag) {
  const auto request = std::ranges::find(table_, id, &ComponentLoadRequest::id);
  if (request == table_.end())
    return table_.empty() || std::ranges::count(table_, AllUnnamed, &ComponentLoadRequest::state);
  switch (request->state) {
    case All:
      return true;
    case Next:
      request->state = NextLoaded;
      return true;
    case NextWithTag:
      if (!first_chunk_tag || first_chunk_tag() != request->tag) return false;
      request->state = NextWithTagLoaded;
      return true;
    default:
      return false;
  }
}

bool ComponentSelection::IsComplete() const {
  return !table_.empty() && std::ranges::all_of(table_, [](const ComponentLoadRequest& request) {
    return request.state == NextLoaded || request.state == NextWithTagLoaded;
  });
}

}  // namespace tvn
