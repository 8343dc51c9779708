/*
 * Turns the ids held by loaded records into pointers between live objects. Two maps, id to entry
 * and object to id, are changed together by Register and Forget. Resolving one object collects its
 * whole chain, checks the links and looks up the styles before it joins anything, so a refused
 * chain stays unlinked. A block's flow brings its text along, and members resolved that way are
 * passed over later. Destroy ends a load by freeing the unresolved objects or all of them.
 */
#include "textengine/store/loader.h"

#include <utility>

namespace tvn {

void TeLoader::Register(TeTextBlock& block, uint16_t id, TeStoredLinks links) {
  ids_[&block] = id;
  entries_[id] = {.block = &block, .links = std::move(links)};
}

void TeLoader::Register(TeParagraph& paragraph, uint16_t id, TeStoredLinks links) {
  ids_[&paragraph] = id;
  entries_[id] = {.paragraph = &paragraph, .links = std::move(links)};
}

void TeLoader::Forget(const TeObjectHeader& object) {
  // Extracting the node yields the id needed to erase the entry. An object that was not registered
  // gives an empty node, and nothing happens.
  if (const auto node = ids_.extract(&object)) entries_.erase(node.mapped());
}

TeLoader::Entry* TeLoader::TeObjectOfId(uint32_t id) {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

TeLoader::Entry* TeLoader::EntryOf(const TeObjectHeader& object) {
  const auto found = ids_.find(&object);
  return found == ids_.end() ? nullptr : TeObjectOfId(found->second);
}

// A link to an object that was not stored ends the chain. Every other link must be answered by
// one in the opposite direction, so that the only possible loop is a ring through `member`.
std::optional<TeLoader::Chain> TeLoader::ChainOf(Entry& member) {
  const auto linked = [&](Entry& earlier, Entry& later) {
    return TeObjectOfId(earlier.links.next) == &later &&
           TeObjectOfId(later.links.previous) == &earlier && !earlier.block == !later.block &&
           !earlier.resolved && !later.resolved;
  };
  // Walks back to the head. In a ring 1, 2, 3 entered at 2 the walk goes to 1, then 3, and then
  // meets 2 again, which is refused.
  Entry* head = &member;
  while (Entry* previous = TeObjectOfId(head->links.previous)) {
    if (previous == &member || !linked(*previous, *head)) return std::nullopt;
    head = previous;
  }
  Chain chain{head};
  // No ring test is needed here: a link back into the chain would not be answered by a matching
  // previous id.
  while (Entry* next = TeObjectOfId(chain.back()->links.next)) {
    if (!linked(*chain.back(), *next)) return std::nullopt;
    chain.push_back(next);
  }
  return chain;
}

bool TeLoader::ResolveText(Entry& member, TeStyle fallback) {
  const std::optional<Chain> chain = ChainOf(member);
  if (!chain) return false;
  const auto find = [&](uint32_t word) { return context_.host.HostFindFormatHolder(word); };
  // The styles of the whole chain are gathered first, since this step can fail. The loop after it
  // changes paragraphs and has no failure path.
  std::vector<RunList> styles;
  for (const Entry* entry : *chain) {
    auto runs =
        RunList::ResolveValues(entry->links.runs, entry->paragraph->length(), find, fallback);
    if (!runs) return false;
    styles.push_back(std::move(*runs));
  }
  for (size_t i = 0; i < chain->size(); ++i) {
    Entry& entry = *(*chain)[i];
    entry.paragraph->runs = std::move(styles[i]);
    if (i > 0) TeAppendParagraphs(*(*chain)[i - 1]->paragraph, *entry.paragraph);
    entry.resolved = true;
  }
  return true;
}

// The text must be the head of a chain of paragraphs that no other flow has.
bool TeLoader::ResolveBlockText(Entry& head, TeStyle fallback) {
  if (!head.paragraph || TeObjectOfId(head.links.previous)) return false;
  if (!head.resolved) return ResolveText(head, fallback);
  return !head.paragraph->previous && !TeFindFlowOfText(context_, *head.paragraph);
}

TeStatus TeLoader::Resolve(TeTextBlock& block) {
  Entry* member = EntryOf(block);
  if (!member || member->resolved) return TE_OK;
  const std::optional<Chain> flow = ChainOf(*member);
  if (!flow) return TE_ERR_STREAM;
  // Done before the text is resolved, because the first block's default style is the fallback for
  // the text.
  for (const Entry* entry : *flow) {
    entry->block->default_style = context_.host.HostFindFormatHolder(entry->links.default_style);
  }
  const TeTextBlock& first = *flow->front()->block;
  Entry* text = TeObjectOfId(flow->front()->links.text);
  // A text id that names nothing loaded is no error: the flow is linked with null text.
  if (text && !ResolveBlockText(*text, first.default_style)) return TE_ERR_STREAM;

  TeTextBlock* previous = nullptr;
  for (Entry* entry : *flow) {
    if (previous) TeInsertChainAfter(*previous, *entry->block);
    previous = entry->block;
    previous->text = text ? text->paragraph : nullptr;
    // The first block's codes win, so that the whole flow runs in one direction.
    previous->flow_codes = first.flow_codes;
    entry->resolved = true;
  }
  TeNumberChain(&block);
  return TE_OK;
}

TeStatus TeLoader::Resolve(TeParagraph& paragraph) {
  Entry* member = EntryOf(paragraph);
  if (!member || member->resolved) return TE_OK;
  return ResolveText(*member, context_.default_style) ? TE_OK : TE_ERR_STREAM;
}

TeStatus TeLoader::ResolveAll() {
  for (const auto& [id, entry] : entries_) {
    const TeStatus status = entry.block ? Resolve(*entry.block) : Resolve(*entry.paragraph);
    if (status != TE_OK) return status;
  }
  return TE_OK;
}

void TeLoader::Destroy(bool resolved_too) {
  ids_.clear();
  // Both maps are empty before anything is freed, so a Forget called meanwhile finds nothing and
  // cannot disturb this loop.
  for (const auto& [id, entry] : std::exchange(entries_, {})) {
    if (entry.resolved && !resolved_too) continue;
    if (entry.block) {
      TeFreeBlock(context_, *entry.block);
    } else {
      TeDestroyParagraph(context_, *entry.paragraph);
    }
  }
}

}  // namespace tvn
