/*
 * Keeps a frame's format holders alive through counted references, with a set of raw pointers for
 * finding duplicates and a map from ids to holders.
 */
#include "text/holder_list.h"

namespace tvn {

bool HolderList::AddHolder(CRefPtr<CTextFormatHolder> holder) {
  if (members_.contains(holder.GetPtr())) return false;
  holders_.push_back(std::move(holder));
  // Read from the vector, because `holder` has been moved from.
  members_.insert(holders_.back().GetPtr());
  return true;
}

void HolderList::ShareHolders(const HolderList& other) {
  for (const auto& holder : other) AddHolder(holder);
}

void HolderList::KeepOnly(const HolderSet& kept) {
  // The raw pointers go before the references, whose release may destroy a holder.
  std::erase_if(by_id_, [&](const auto& entry) { return !kept.contains(entry.second); });
  std::erase_if(members_, [&](const auto* holder) { return !kept.contains(holder); });
  std::erase_if(holders_, [&](const auto& holder) { return !kept.contains(holder.GetPtr()); });
}

void HolderList::SetHolderId(CTextFormatHolder& holder, uint32_t id) {
  // A holder outside the list gets no id, as nothing here would keep it alive.
  if (members_.contains(&holder)) by_id_.try_emplace(id, &holder);
}

CTextFormatHolder* HolderList::FindHolderById(uint32_t id) const {
  if (const auto found = by_id_.find(id); found != by_id_.end()) return found->second;
  return empty() ? nullptr : holders_.back().GetPtr();
}

}  // namespace tvn
