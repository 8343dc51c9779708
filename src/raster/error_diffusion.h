#pragma once

#include <cstdint>

namespace tvn {

// Decides, pixel by pixel, whether a dithering error goes to the right or down: a shift register
// with feedback, which keeps regular patterns from forming.
class DiffusionGenerator {
 public:
  bool NextGoesRight() {
    const bool right = (state_ & kTap) != 0;
    state_ = right ? (state_ << 1) ^ kFeedback : state_ << 1;
    return right;
  }

 private:
  static constexpr uint32_t kTap = 1u << 17;
  static constexpr uint32_t kFeedback = 0x27;
  static constexpr uint32_t kSeed = 0xDEADBABA;

  uint32_t state_ = kSeed;
};

}  // namespace tvn
