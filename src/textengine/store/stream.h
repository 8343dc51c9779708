#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tvn {

// The host's ends of a byte stream. They return how many bytes moved; any count but the one asked
// for ends the transfer.
using TeReadFn = std::function<size_t(std::span<uint8_t> buffer)>;
using TeWriteFn = std::function<size_t(std::span<const uint8_t> bytes)>;

}  // namespace tvn
