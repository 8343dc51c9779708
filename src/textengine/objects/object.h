// What blocks, paragraphs and lines have in common: a header, chain links and an owner.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/flags.h"

namespace tvn {

struct TextEngineContext;

enum class TeFlag : uint32_t {
  Measure = 0x1,           // paragraph: its cells must be measured again
  Compose = 0x2,           // paragraph: its lines must be composed again
  ComposeFlow = 0x10,      // block: its flow must be composed
  Realign = 0x20,          // block: its lines must be aligned again
  Changed = 0x40,          // block: to be reported; line: to be redrawn
  Composing = 0x100,       // block: between the beginning and the end of its frame
  KeepWithNext = 0x20000,  // paragraph: from the host's keep settings
};
TVN_FLAG_ENUM(TeFlag)
using TeFlags = Flags<TeFlag>;

struct TeObjectHeader {
  TextEngineContext* context = nullptr;  // the owner
  uint16_t id = 0;                       // stands for the object on a stream; 0 is unnumbered
  TeFlags flags;
};

// Paragraphs of one text, lines of one block and blocks of one flow form chains.
template <class T>
struct TeChained : TeObjectHeader {
  T* next = nullptr;
  T* previous = nullptr;
};

// Owns a context's objects of one kind, and so can tell a live object from a stale pointer.
template <class T>
class TeObjectPool {
 public:
  T& Create(TextEngineContext& context) {
    auto owned = std::make_unique<T>();
    T& object = *owned;
    object.context = &context;
    objects_.emplace(&object, std::move(owned));
    return object;
  }
  void Free(const T& object) { objects_.erase(&object); }
  void ClearIds() {
    for (auto& [address, object] : objects_) object->id = 0;
  }
  bool Contains(const T* object) const { return objects_.contains(object); }
  size_t size() const { return objects_.size(); }

 private:
  std::unordered_map<const T*, std::unique_ptr<T>> objects_;
};

// The chain walks take null and give null.
template <class T>
T* TeGetFirstInChain(T* object) {
  while (object && object->previous) object = object->previous;
  return object;
}

template <class T>
T* TeGetLastInChain(T* object) {
  while (object && object->next) object = object->next;
  return object;
}

template <class T>
T* TeGetNthInChain(T* first, int32_t index) {
  if (index < 0) return nullptr;
  for (; first && index > 0; --index) first = first->next;
  return first;
}

template <class T>
bool TeChainContains(const T* first, const T* object) {
  while (first && first != object) first = first->next;
  return first != nullptr;
}

// `b` when `a` is null or comes after it, else `a`.
template <class T>
T* TeEarlierInChain(T* a, T* b) {
  for (const T* walk = a; walk; walk = walk->previous) {
    if (walk == b) return b;
  }
  return a ? a : b;
}

template <class T>
void TeInsertBefore(T& object, T& before) {
  object.previous = before.previous;
  object.next = &before;
  if (before.previous) before.previous->next = &object;
  before.previous = &object;
}

// Puts the chain that starts at `first` between `after` and its successor.
template <class T>
void TeInsertChainAfter(T& after, T& first) {
  T* last = TeGetLastInChain(&first);
  last->next = after.next;
  if (after.next) after.next->previous = last;
  after.next = &first;
  first.previous = &after;
}

template <class T>
void TeUnlink(T& object) {
  if (object.previous) object.previous->next = object.next;
  if (object.next) object.next->previous = object.previous;
  object.next = object.previous = nullptr;
}

// Makes `object` the head of a chain of its own, with everything that follows it.
template <class T>
void TeCutChainBefore(T& object) {
  if (object.previous) object.previous->next = nullptr;
  object.previous = nullptr;
}

template <class T>
void TeSetChainFlags(T* first, TeFlags flags) {
  for (; first; first = first->next) first->flags |= flags;
}

// Numbers a paragraph or block and those behind it, following on from the one before.
template <class T>
void TeNumberFrom(T* object) {
  for (; object; object = object->next) {
    object->index = object->previous ? object->previous->index + 1 : 0;
  }
}

// Numbers the whole chain of paragraphs or blocks from 0.
template <class T>
void TeNumberChain(T* member) {
  TeNumberFrom(TeGetFirstInChain(member));
}

}  // namespace tvn
