// What a page hands down to its layers, and they to their symbols, while drawing or measuring.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace tvn {

enum class PaintFlag : uint32_t {
  // The attribute mask: what an object takes from its surroundings, in place of its own.
  PenColor = 0x1,
  PenStyle = 0x2,  // Alone, it leaves a hairline of the pen's colour.
  LineEnds = 0x4,
  Shadow = 0x8,
  FillColor = 0x10,
  FillStyle = 0x20,  // Alone, it leaves a solid fill of the fill's colour.
  CharFormat = 0x40,

  Frames = 0x80,  // Text is drawn as its frame.
  SkipUnprintedLayers = 0x800,
  BitmapsAsFrames = 0x1000,
  EmbeddedAsFrames = 0x2000,
  IncludeHidden = 0x4000,
  Reverse = 0x8000,  // Topmost first.

  // Fills of these kinds give way to solid fills of their colour.
  SolidForImage = 0x10000,
  SolidForGradient = 0x20000,
  SolidForHatch = 0x40000,
  SolidForTile = 0x80000,
};
TVN_FLAG_ENUM(PaintFlag)
using PaintFlags = Flags<PaintFlag>;

inline constexpr PaintFlags kPenMask = PaintFlag::PenColor | PaintFlag::PenStyle;
inline constexpr PaintFlags kFillMask = PaintFlag::FillColor | PaintFlag::FillStyle;
inline constexpr PaintFlags kAttributeMask =
    kPenMask | kFillMask | PaintFlag::LineEnds | PaintFlag::Shadow | PaintFlag::CharFormat;

// How a style owner answers the attribute mask. As stored: the bits that it keeps its own attribute
// against, shifted by 16, and those that it imposes on its contents, shifted by 24.
struct AttributeWord {
  static constexpr int kKeepShift = 16;
  static constexpr int kHandOnShift = 24;

  static constexpr AttributeWord Of(PaintFlags kept, PaintFlags handed_on) {
    return {kept.bits() << kKeepShift | handed_on.bits() << kHandOnShift};
  }

  constexpr PaintFlags Kept() const {
    return PaintFlags::FromBits(bits >> kKeepShift) & kAttributeMask;
  }
  constexpr PaintFlags HandedOn() const {
    return PaintFlags::FromBits(bits >> kHandOnShift) & kAttributeMask;
  }

  // Takes both kinds of bit of one family from `source`.
  constexpr void SetFamily(PaintFlags family, AttributeWord source) {
    const uint32_t mask = Of(family, family).bits;
    bits = (bits & ~mask) | (source.bits & mask);
  }

  friend constexpr bool operator==(AttributeWord, AttributeWord) = default;

  uint32_t bits = 0;
};

}  // namespace tvn
