#pragma once

#include <memory>

#include "archive/load_input.h"
#include "base/critical_section.h"
#include "docfile/drawing_doc.h"
#include "geometry/work_meter.h"
#include "interface/load_progress.h"
#include "text/layout_cache.h"

namespace tvn {

// What a load may do besides reading fields: scan the shapes that text frames are laid into,
// flatten the paths that texts follow, measure. A drawing of any size gets as much as a drawing
// call, some 15 seconds of work that no sound file comes near, and each byte that the readers take
// in, once expanded, adds more than a drawing's bodies can earn for a byte.
// Work is paid for before it is done, and what cannot be paid for is made coarser: a frame's area
// becomes its shape's bounds, a path's curves are cut into a few even steps.
inline constexpr uint64_t kLoadCapacity = WorkMeter::kDrawingCapacity;
inline constexpr uint64_t kLoadStepsPerByte = 1 << 10;

// The meter of a load, before its bytes; tests and the fuzzers give it a fixed smaller allowance.
WorkMeter LoadAllowance();

// For the length of a load on this thread that pays from `meter`: the meter grows with what the
// readers take in, unless its allowance was set, and what frames make of the shapes that they share
// is kept.
class [[nodiscard]] ScopedLoadWork : Pinned {
 public:
  explicit ScopedLoadWork(WorkMeter& meter);

 private:
  ScopedLoadInput input_;
  ScopedTextLayoutCache layouts_;
};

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
