// A selective load: a table that names the components wanted of a file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "base/scope_guard.h"

namespace tvn {

enum class ComponentLoadState : uint32_t {
  AllUnnamed = 0,  // Loads every component whose id no entry names.
  All = 1,
  Next = 2,
  NextLoaded = 3,
  NextWithTag = 4,  // The next whose first chunk is a plain one with the tag; RIFF form only.
  NextWithTagLoaded = 5,
};

struct ComponentLoadRequest {
  uint32_t id = 0;
  ComponentLoadState state = ComponentLoadState::All;
  uint32_t tag = 0;
};

// One load's use of a table, which it leaves ready for the next. An empty table takes everything.
class ComponentSelection : Pinned {
 public:
  // Gives the tag of the component's first chunk, if that is a plain one.
  using FirstChunkTag = std::function<std::optional<uint32_t>()>;

  explicit ComponentSelection(std::span<ComponentLoadRequest> table) : table_(table) {}
  ~ComponentSelection();

  // Whether the file's next component is to be loaded.
  bool Take(uint32_t id, const FirstChunkTag& first_chunk_tag = nullptr);
  // Whether the rest of the file holds nothing that is wanted.
  bool IsComplete() const;

 private:
  std::span<ComponentLoadRequest> table_;
};

}  // namespace tvn
