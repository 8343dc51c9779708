// Guards that change a render context until their scope ends.
#pragma once

#include <optional>

#include "render/render_context.h"

namespace tvn {

// Borrows an attribute (null: the family's default). Whatever is current when the scope ends gives
// way to what was current before.
template <class Attr, auto Exchange, auto Restore>
class [[nodiscard]] ScopedAttribute : Pinned {
 public:
  ScopedAttribute(CRenderContext& context, const Attr* attribute)
      : context_(context), saved_((context.*Exchange)(attribute)) {}
  ScopedAttribute(CRenderContext& context, const Attr& attribute)
      : ScopedAttribute(context, &attribute) {}
  ScopedAttribute(CRenderContext&, const Attr&&) = delete;
  ~ScopedAttribute() { (context_.*Restore)(std::move(saved_)); }

 private:
  CRenderContext& context_;
  HeldAttribute<Attr> saved_;
};

using ScopedPen =
    ScopedAttribute<CPenAttr, &CRenderContext::ExchangePen, &CRenderContext::RestorePen>;
using ScopedLineEnds = ScopedAttribute<CLineEndAttrBase, &CRenderContext::ExchangeLineEnds,
                                       &CRenderContext::RestoreLineEnds>;
using ScopedFill =
    ScopedAttribute<CFillAttr, &CRenderContext::ExchangeFill, &CRenderContext::RestoreFill>;
using ScopedShadow =
    ScopedAttribute<CShadowAttr, &CRenderContext::ExchangeShadow, &CRenderContext::RestoreShadow>;

// Puts all four attributes back, and keeps them alive meanwhile.
class [[nodiscard]] ScopedAttributes : Pinned {
 public:
  // Changes nothing yet.
  explicit ScopedAttributes(CRenderContext& context)
      : pen_(context, context.GetPen()),
        line_ends_(context, context.GetLineEnds()),
        fill_(context, context.GetFill()),
        shadow_(context, context.GetShadow()) {}
  // Paints with `fill` and `pen` alone, without line ends or shadow.
  ScopedAttributes(CRenderContext& context, const CFillAttr& fill,
                   const CPenAttr& pen = EngineInvisiblePen())
      : pen_(context, pen),
        line_ends_(context, nullptr),
        fill_(context, fill),
        shadow_(context, nullptr) {}

 private:
  ScopedPen pen_;
  ScopedLineEnds line_ends_;
  ScopedFill fill_;
  ScopedShadow shadow_;
};

// Replaces a plain value of the context.
template <class Value, auto Get, auto Set>
class [[nodiscard]] ScopedContextValue : Pinned {
 public:
  // Changes nothing yet.
  explicit ScopedContextValue(CRenderContext& context)
      : context_(context), saved_((context.*Get)()) {}
  ScopedContextValue(CRenderContext& context, const Value& value) : ScopedContextValue(context) {
    (context.*Set)(value);
  }
  ~ScopedContextValue() { (context_.*Set)(saved_); }
  const Value& saved() const { return saved_; }

 private:
  CRenderContext& context_;
  Value saved_;
};

using ScopedCharFormat =
    ScopedContextValue<CFontSpec, &CRenderContext::GetCharFormat, &CRenderContext::SetCharFormat>;
using ScopedViewMatrix =
    ScopedContextValue<CAffineMatrix, &CRenderContext::view_matrix, &CRenderContext::SetViewMatrix>;
using ScopedRasterOp =
    ScopedContextValue<int, &CRenderContext::raster_op, &CRenderContext::SetRasterOp>;
using ScopedContinueHook =
    ScopedContextValue<CRenderContext::ContinueHook, &CRenderContext::GetContinueHook,
                       &CRenderContext::SetContinueHook>;
using ScopedAccumulatedBounds = ScopedContextValue<CRect, &CRenderContext::GetAccumulatedBounds,
                                                   &CRenderContext::SetAccumulatedBounds>;

// Sets some flags and clears others. Only these are put back.
class [[nodiscard]] ScopedDrawFlags : Pinned {
 public:
  ScopedDrawFlags(CRenderContext& context, DrawFlags set, DrawFlags clear = {})
      : context_(context), changed_(set | clear), saved_(context.GetFlags() & changed_) {
    context.SetFlags(context.GetFlags().Without(clear) | set);
  }
  ~ScopedDrawFlags() { context_.SetFlags(context_.GetFlags().Without(changed_) | saved_); }

 private:
  CRenderContext& context_;
  DrawFlags changed_;
  DrawFlags saved_;
};

// Shapes are given in device pixels, or, with false, in object coordinates again.
class [[nodiscard]] ScopedDeviceSpace : ScopedDrawFlags {
 public:
  explicit ScopedDeviceSpace(CRenderContext& context, bool on = true)
      : ScopedDrawFlags(context, on ? DrawFlag::DeviceSpace : DrawFlags{}, DrawFlag::DeviceSpace) {}
};

// Drawing collects bounds and reaches no device.
class [[nodiscard]] ScopedMeasuring : ScopedDrawFlags {
 public:
  explicit ScopedMeasuring(CRenderContext& context)
      : ScopedDrawFlags(context, DrawFlag::CollectBounds, DrawFlag::Output) {}
};

class [[nodiscard]] ScopedTransform : Pinned {
 public:
  ScopedTransform(CRenderContext& context, const CTransform& transform) : context_(context) {
    context.PushTransform(transform);
  }
  ScopedTransform(CRenderContext& context, const CAffineMatrix& matrix)
      : ScopedTransform(context, CTransform(matrix)) {}
  ~ScopedTransform() { context_.PopTransform(); }

 private:
  CRenderContext& context_;
};

// Sets the transform stack aside, so that object coordinates are page coordinates.
class [[nodiscard]] ScopedEmptyTransformStack : Pinned {
 public:
  explicit ScopedEmptyTransformStack(CRenderContext& context)
      : context_(context), saved_(context.ExchangeTransforms({})) {}
  ~ScopedEmptyTransformStack() { context_.ExchangeTransforms(std::move(saved_)); }

 private:
  CRenderContext& context_;
  CTransformStack saved_;
};

// Makes device coordinates the page's, with nothing clipped and output off: for measuring.
class [[nodiscard]] ScopedPageSpace : Pinned {
 public:
  explicit ScopedPageSpace(CRenderContext& context);
  ~ScopedPageSpace();

 private:
  CRenderContext& context_;
  ScopedDrawFlags output_off_;
  CAffineMatrix view_matrix_;
  CAffineMatrix device_matrix_;
  CRenderContext::ClipRects clip_rects_;
};

// Every group closed, and every closed shape a group of its own: the path of an area.
inline constexpr Flags<PathFlag> kAreaPath =
    PathFlag::CloseFirstGroup | PathFlag::SeparateClosedShapes;

// Records what is drawn into a path, which is dropped unless End is called.
class [[nodiscard]] ScopedPath : Pinned {
 public:
  ScopedPath(CRenderContext& context, Flags<PathFlag> flags, bool clip = false);
  ~ScopedPath();
  // The result of CRenderContext::EndPath.
  bool End();

 private:
  CRenderContext& context_;
  bool nested_;
  bool open_ = true;
};

// Narrows the clip to an area, under the current fill's rule. The area is given as shapes are: in
// device pixels inside an attribute's Render, under a ScopedDeviceSpace.
class [[nodiscard]] ScopedClip : Pinned {
 public:
  ScopedClip(CRenderContext& context, const CShapeList& area, Flags<PathFlag> flags = kAreaPath);
  ScopedClip(CRenderContext& context, const CRect& area);
  // The area is whatever `draw_area` draws.
  ScopedClip(CRenderContext& context, Flags<PathFlag> flags,
             const std::function<void()>& draw_area);
  ~ScopedClip();

  // False when the clip could not be set. Without a device, and inside an open path (which then
  // takes the area), there is nothing to clip and the answer is true.
  explicit operator bool() const { return succeeded_; }

 private:
  CRenderContext& context_;
  bool succeeded_ = false;
  bool pushed_ = false;
};

}  // namespace tvn
