#pragma once

#include <memory>

#include "base/critical_section.h"
#include "docfile/drawing_doc.h"
#include "interface/load_progress.h"

namespace tvn {

// Makes documents of the host's files. Safe on any thread.
class DrawingLoader {
 public:
  // For the next load only, whatever becomes of it.
  void Arm(LoadObserver observer) { ExchangeObserver(std::move(observer)); }
  // Null when there is no path, or the load fails or is aborted.
  std::unique_ptr<CDrawingDoc> Load(const char* path, bool create_if_missing);

 private:
  LoadObserver ExchangeObserver(LoadObserver observer);
  bool LoadFile(CDrawingDoc& document, LoadProgress progress);

  CriticalSection observer_lock_;
  LoadObserver observer_;
  CriticalSection load_lock_;  // The archives' hooks are process-wide, so loads take turns.
};

}  // namespace tvn
