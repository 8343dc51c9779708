#pragma once

#include <type_traits>

namespace tvn {

// A set of the bits of one enum class. Bits without a name are kept, since files carry them.
template <class Enum>
class Flags {
 public:
  using Bits = std::underlying_type_t<Enum>;

  constexpr Flags() = default;
  constexpr Flags(Enum flag) : bits_(static_cast<Bits>(flag)) {}
  static constexpr Flags FromBits(Bits bits) { return Flags(static_cast<Enum>(bits)); }

  constexpr Bits bits() const { return bits_; }
  constexpr bool Any() const { return bits_ != 0; }
  // Whether at least one of `flags` is set.
  constexpr bool Has(Flags flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr bool HasAll(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }
  constexpr Flags Without(Flags flags) const { return FromBits(bits_ & ~flags.bits_); }

  constexpr void Set(Flags flags, bool on = true) { *this = on ? *this | flags : Without(flags); }
  constexpr void Clear(Flags flags) { *this = Without(flags); }

  constexpr Flags& operator|=(Flags flags) { return *this = *this | flags; }
  friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Bits bits_ = 0;
};

// After an enum class, at namespace scope: makes `A | B` a flag set.
#define TVN_FLAG_ENUM(Enum) \
  constexpr ::tvn::Flags<Enum> operator|(Enum a, Enum b) { return ::tvn::Flags<Enum>(a) | b; }

}  // namespace tvn
