#pragma once

#include <cstdint>
#include <functional>

namespace tvn {

// The host's wish to follow a load.
struct LoadObserver {
  std::function<bool(uint32_t percent)> report;  // True aborts the load.
  uint32_t percent_step = 0;                     // 0: after every read.
};

// Turns the bytes that one load reads into reports to its observer.
class LoadProgress {
 public:
  LoadProgress(LoadObserver observer, uint64_t file_size)
      : observer_(std::move(observer)), file_size_(file_size) {}

  void AddBytes(uint32_t count);
  bool aborted() const { return aborted_; }

 private:
  LoadObserver observer_;
  uint64_t file_size_;
  uint64_t bytes_read_ = 0;
  uint32_t last_step_percent_ = 0;
  bool aborted_ = false;
};

}  // namespace tvn
