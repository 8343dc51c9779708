#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/format_holder.h"

namespace tvn {

// The format holders that a frame keeps alive, each once, oldest first.
class HolderList {
 public:
  using HolderSet = std::unordered_set<const CTextFormatHolder*>;

  size_t size() const { return holders_.size(); }
  bool empty() const { return holders_.empty(); }
  auto begin() const { return holders_.begin(); }
  auto end() const { return holders_.end(); }
  CTextFormatHolder& front() const { return *holders_.front(); }

  // False when it was there already.
  bool AddHolder(CRefPtr<CTextFormatHolder> holder);
  void ShareHolders(const HolderList& other);
  void KeepOnly(const HolderSet& kept);
  void Clear() { *this = {}; }

  // Ids are the keys of a stored text, and the first holder that is given one keeps it. An unknown
  // id finds the last holder; null for an empty list.
  void SetHolderId(CTextFormatHolder& holder, uint32_t id);
  CTextFormatHolder* FindHolderById(uint32_t id) const;

 private:
  std::vector<CRefPtr<CTextFormatHolder>> holders_;
  HolderSet members_;
  std::unordered_map<uint32_t, CTextFormatHolder*> by_id_;
};

}  // namespace tvn
