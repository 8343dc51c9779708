// Most of libFuzzer's own mutations shift the bytes behind them, and the load then fails early.
// Half of the time this puts a hostile number in the place of a field instead.
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#include "support/bytes.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t most);

namespace tvn::test {
namespace {

// Near a power of two, of either sign.
int32_t HostileInteger(std::minstd_rand& random, int bits) {
  const uint32_t top = 1u << (random() % 3 == 0 ? bits - 1 : random() % bits);
  const uint32_t value = top + random() % 3 - 1;
  return static_cast<int32_t>(random() % 3 == 0 ? 0 - value : value);
}

double HostileDouble(std::minstd_rand& random) {
  using Limits = std::numeric_limits<double>;
  constexpr double kValues[] = {0,
                                1e-300,
                                1e-9,
                                1e-3,
                                1,
                                30,
                                1e3,
                                1e5,
                                2.1e9,
                                1e19,
                                1e300,
                                Limits::infinity(),
                                Limits::quiet_NaN()};
  return kValues[random() % std::size(kValues)] * (random() % 2 ? 1 : -1);
}

Bytes HostileField(std::minstd_rand& random) {
  switch (random() % 8) {
    case 0:
      return Bytes().F64(HostileDouble(random));
    case 1:
      return Bytes().BigU32(HostileInteger(random, 32));
    case 2:
      return Bytes().I32(HostileInteger(random, 32));
    case 3:
    case 4:
      return Bytes().I16(HostileInteger(random, 16));
    case 5:
      return Bytes().U8(HostileInteger(random, 8));
    default:
      return Bytes().U8(random() % 32);
  }
}

}  // namespace
}  // namespace tvn::test

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t most, unsigned seed) {
  std::minstd_rand random(seed);
  const tvn::test::Bytes field = tvn::test::HostileField(random);
  if (random() % 2 || size < field.size()) return LLVMFuzzerMutate(data, size, most);
  std::ranges::copy(field, data + random() % (size - field.size() + 1));
  return size;
}
