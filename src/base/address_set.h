// A set of addresses, kept in one array. A drawing's meter notes in one each body that it draws
// while other meters draw too, and a node for each, as the standard sets make, costs a large
// drawing nearly a tenth of its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tvn {

class AddressSet {
 public:
  // False when the address is there already. Not for null.
  bool Insert(const void* address) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t slot = SlotOf(address);; slot = (slot + 1) & mask) {
      if (slots_[slot] == address) return false;
      if (!slots_[slot]) {
        slots_[slot] = address;
        ++count_;
        return true;
      }
    }
  }

 private:
  static constexpr size_t kFirstSize = 64;  // A power of two, as every size is.

  // Addresses near each other take slots near each other, so that a drawing, which draws its bodies
  // in about the order that they were made, finds their slots in the cache. The region of 16 MB
  // that an address lies in is mixed in, so that regions far apart do not pile up.
  size_t SlotOf(const void* address) const {
    constexpr uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
    const uint64_t region = (bits >> 24) * kGoldenRatio;
    return static_cast<size_t>((bits >> 4) + (region >> 32)) & (slots_.size() - 1);
  }

  void Grow() {
    std::vector<const void*> old(slots_.empty() ? kFirstSize : 2 * slots_.size());
    std::swap(old, slots_);
    count_ = 0;
    for (const void* address : old) {
      if (address) Insert(address);
    }
  }

  std::vector<const void*> slots_;  // Null where free; at most half are taken.
  size_t count_ = 0;
};

}  // namespace tvn
