// An annotation is a run of small characters that is set over the characters that follow it, and
// takes no room on the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/scope_guard.h"
#include "textengine/context.h"

namespace tvn {

// The script whose lines break between any two characters, and which can be annotated.
inline constexpr int32_t kTeCjkScript = 17;

// Any other code means Spread.
enum class TeAnnotationAlignment : int32_t { Centered = 0, Start = 1, End = 2, Spread = 3 };

// Whether the run is an annotation over the next one.
bool TeKeepPairTogether(TeHost& host, const RunList& runs, size_t run);

struct TeAnnotation {
  TeRange cells;
  TeAnnotationAlignment alignment = TeAnnotationAlignment::Centered;
  int32_t width = 0;
  int32_t base_width = 0;

  // From the start of the base characters to the place that lies `inside` the annotation.
  int32_t Offset(int32_t inside) const;
};
// Nothing for an ordinary run.
std::optional<TeAnnotation> TeAnnotationOf(TeHost& host, const TeParagraph& paragraph, size_t run,
                                           int32_t letter_spacing);

// Widens a line's bounds for the annotations that are wider than their base characters.
TeRect TeFitAnnotations(TeHost& host, const TeParagraph& paragraph, TeRange line,
                        int32_t letter_spacing, TeRect bounds);

// While it lives, the current style is that of the annotation run at the annotation's size, with
// its baseline shifted above the base characters.
class [[nodiscard]] TeAnnotationStyle : Pinned {
 public:
  TeAnnotationStyle(TextEngineContext& context, const RunList& runs, size_t run);
  ~TeAnnotationStyle() { context_.style.format = {}; }

  // Of the annotation's top, from the line's baseline.
  int32_t ascent() const { return ascent_; }

 private:
  TextEngineContext& context_;
  int32_t ascent_ = 0;
};

}  // namespace tvn
