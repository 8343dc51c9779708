/*
 * Puts a render context into a temporary state and undoes it on leaving the scope. Clips are built
 * on paths: the area is drawn into a `ScopedPath`, and ending that path may push a clip, which the
 * guard later pops.
 */
#include "render/context_guards.h"

namespace tvn {

ScopedPageSpace::ScopedPageSpace(CRenderContext& context)
    : context_(context),
      output_off_(context, {}, DrawFlag::Output),
      view_matrix_(std::exchange(context.view_matrix_, {})),
      device_matrix_(std::exchange(context.device_matrix_, {})),
      clip_rects_(std::exchange(context.clip_rects_, {})) {
  context.UpdatePageToDevice();
}

// Output comes back last, as `output_off_` is destroyed after this body.
ScopedPageSpace::~ScopedPageSpace() {
  context_.view_matrix_ = view_matrix_;
  context_.device_matrix_ = device_matrix_;
  context_.clip_rects_ = clip_rects_;
  context_.UpdatePageToDevice();
}

ScopedPath::ScopedPath(CRenderContext& context, Flags<PathFlag> flags, bool clip)
    : context_(context), nested_(context.BeginPath(flags, clip) > 1) {}

ScopedPath::~ScopedPath() {
  // An outer level belongs to someone else, who decides whether the path is dropped.
  if (open_) context_.EndPath(/*abandon=*/!nested_);
}

// Clearing `open_` first keeps the destructor from ending the path again; a second call returns
// false.
bool ScopedPath::End() { return std::exchange(open_, false) && context_.EndPath(); }

ScopedClip::ScopedClip(CRenderContext& context, const CShapeList& area, Flags<PathFlag> flags)
    : ScopedClip(context, flags, [&] {
        CShapeList copy = area;
        context.DrawShape(copy);
      }) {}

ScopedClip::ScopedClip(CRenderContext& context, const CRect& area)
    : ScopedClip(context, kAreaPath, [&] { context.DrawRectangle(area); }) {}

ScopedClip::ScopedClip(CRenderContext& context, Flags<PathFlag> flags,
                       const std::function<void()>& draw_area)
    : context_(context) {
  ScopedPath path(context, flags, /*clip=*/true);
  draw_area();
  // Inside an outer path, `End` can succeed without pushing a clip. Comparing depths keeps the
  // destructor from popping someone else's.
  const size_t depth = context.clip_depth();
  succeeded_ = path.End();
  pushed_ = context.clip_depth() > depth;
}

ScopedClip::~ScopedClip() {
  if (pushed_) context_.PopClip();
}

}  // namespace tvn
