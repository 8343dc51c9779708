// The objects read since a load began, and the ids by which they name each other.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "textengine/context.h"

namespace tvn {

// What a record holds that means something only once everything is read.
struct TeStoredLinks {
  uint32_t next = 0;
  uint32_t previous = 0;
  uint32_t text = 0;              // blocks
  uint32_t default_style = 0;     // blocks
  std::vector<TeStoredRun> runs;  // paragraphs
};

// Until it is resolved an object stands alone: a block is empty, and a paragraph has no style.
class TeLoader {
 public:
  explicit TeLoader(TextEngineContext& context) : context_(context) {}

  // False for id 0 and for an id that is taken.
  bool IsFree(uint16_t id) const { return id != 0 && !entries_.contains(id); }
  void Register(TeTextBlock& block, uint16_t id, TeStoredLinks links);
  void Register(TeParagraph& paragraph, uint16_t id, TeStoredLinks links);
  // The object is being destroyed.
  void Forget(const TeObjectHeader& object);

  // An object that is not of this load, or is resolved already, is left as it is.
  TeStatus Resolve(TeTextBlock& block);
  TeStatus Resolve(TeParagraph& paragraph);

  // In the order of the ids; returns the first failure.
  TeStatus ResolveAll();

  void DestroyUnresolved() { Destroy(false); }
  void DestroyAll() { Destroy(true); }

 private:
  struct Entry {
    TeTextBlock* block = nullptr;  // one of the two
    TeParagraph* paragraph = nullptr;
    TeStoredLinks links;
    bool resolved = false;
  };
  using Chain = std::vector<Entry*>;

  Entry* TeObjectOfId(uint32_t id);
  Entry* EntryOf(const TeObjectHeader& object);
  std::optional<Chain> ChainOf(Entry& member);
  bool ResolveText(Entry& member, TeStyle fallback);
  bool ResolveBlockText(Entry& head, TeStyle fallback);
  void Destroy(bool resolved_too);

  TextEngineContext& context_;
  std::map<uint32_t, Entry> entries_;
  std::map<const TeObjectHeader*, uint32_t> ids_;
};

}  // namespace tvn
