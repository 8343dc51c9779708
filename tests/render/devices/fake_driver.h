/*
 * Answers capability and escape queries from two maps that a test fills, and records the escapes
 * sent, in order, for it to compare.
 */
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "render/devices/device_driver.h"
#include "support/bytes.h"

namespace tvn::test {

// Plays a printer driver, and notes the escapes that it is sent.
class FakeDriver : public DeviceDriver {
 public:
  struct Call {
    DriverEscape escape;
    Bytes input;

    friend bool operator==(const Call&, const Call&) = default;
  };

  int Capability(HDC, int index) const override {
    return capabilities.contains(index) ? capabilities.at(index) : 0;
  }

  int Escape(HDC, DriverEscape escape, std::span<const std::byte> input,
             std::span<std::byte> output) const override {
    if (escape == DriverEscape::QuerySupport) {
      // A support query carries the escape in question as its input; it is answered here and not
      // recorded.
      std::memcpy(&escape, input.data(), sizeof escape);
      return answers.contains(escape);
    }
    // Recorded before the lookup, so that refused escapes show up too.
    calls.push_back(
        {escape, Bytes(std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size()))});
    if (!answers.contains(escape)) return 0;
    const auto answer = std::as_bytes(std::span(answers.at(escape)));
    // A longer answer is cut to the caller's buffer; a shorter one leaves the rest untouched.
    std::ranges::copy(answer.first(std::min(answer.size(), output.size())), output.begin());
    return 1;
  }

  std::map<int, int> capabilities;
  std::map<DriverEscape, Bytes> answers;  // Of the escapes that it supports.
  // Mutable because Escape is const.
  mutable std::vector<Call> calls;
};

}  // namespace tvn::test
