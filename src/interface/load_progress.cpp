/*
 * Adds up the bytes of a load and calls the observer each time the next percent step is reached,
 * until the observer asks to abort.
 */
#include "interface/load_progress.h"

#include <algorithm>

namespace tvn {

void LoadProgress::AddBytes(uint32_t count) {
  constexpr uint64_t kWhole = 100;
  if (!observer_.report || aborted_) return;
  bytes_read_ += count;
  const uint32_t step = observer_.percent_step;
  // With a step of 10, a file of 1000 bytes and a last step of 20, the next report is due at 100 +
  // 200 = 300 bytes.
  const uint64_t due_at = step * file_size_ / kWhole + last_step_percent_ * file_size_ / kWhole;
  if (step != 0 && bytes_read_ < due_at) return;

  const auto percent = static_cast<uint32_t>(
      file_size_ ? std::min(bytes_read_ * kWhole / file_size_, kWhole) : bytes_read_ % kWhole);
  // Rounded down to a whole step: 37 percent at a step of 10 is kept as 30, so the next report is
  // due at 40.
  if (step != 0) last_step_percent_ = percent / step * step;
  aborted_ = observer_.report(percent);
}

}  // namespace tvn
