#pragma once

#include <unordered_map>

#include "base/critical_section.h"
#include "model/symbol.h"

namespace tvn {

// Holds the copies that the host has made until a layer does. Safe on any thread.
class LooseSymbols {
 public:
  CSymbol* Hold(const CRefPtr<CSymbol>& symbol) {
    const ScopedLock lock(lock_);
    symbols_.emplace(symbol.GetPtr(), symbol);
    return symbol.GetPtr();
  }
  // Does nothing for a symbol that is not held here.
  void HandOver(const CSymbol* symbol) {
    const ScopedLock lock(lock_);
    symbols_.erase(symbol);
  }

 private:
  CriticalSection lock_;
  std::unordered_map<const CSymbol*, CRefPtr<CSymbol>> symbols_;
};

}  // namespace tvn
