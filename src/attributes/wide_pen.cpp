/*
 * Strokes outlines with a nib of any size and angle by turning them into polygons and filling
 * those. Render prepares a winding fill and device space, then hands each shape to a
 * ContextStroker, which flattens it to points and draws the pieces that come back through Output.
 * Join, cap and two switches share one byte of flags, which is stored as it is. The fill is
 * optional, with the engine's black one in its place.
 */
#include "attributes/wide_pen.h"

#include "archive/doc_archive.h"
#include "attributes/attribute_factories.h"
#include "render/context_guards.h"
#include "render/devices/visible_box.h"

namespace tvn {
namespace {

// The flags 0x51, for example, hold join 1, cap 2 (0x10 shifted down by 3) and the scaling switch,
// with the behind-fill bit clear.
constexpr uint8_t kJoinMask = 0x07;
constexpr uint8_t kCapMask = 0x38;
constexpr int kCapShift = 3;
constexpr uint8_t kScalesWithObject = 0x40;
constexpr uint8_t kBehindFill = 0x80;

// The word after the type code in the RIFF form.
enum class FillPlace : uint16_t { Inline = 0, AfterPen = 1 };

// Fills each piece of the outline through the context, as soon as it is complete.
class ContextStroker final : public CWideLineStroker {
 public:
  ContextStroker(CRenderContext& context, const StrokeStyle& style)
      : CWideLineStroker(style, context.HasFlag(DrawFlag::Output)), context_(context) {
    SetVisibleBox(GetVisibleBox(context));
    SetMeasuresReach(context.HasFlag(DrawFlag::CollectReach));
    // The stroker draws on the context's own meter, so strokes and other drawing use up one
    // budget.
    SetWorkMeter(&context.work_meter());
  }

  bool StrokeRecord(const CShapeRecord& shape) {
    const bool curve = shape.kind != ShapeKind::Polyline && shape.kind != ShapeKind::Rectangle;
    scratch_ = shape;
    if (curve) {
      scratch_.ToBezier();
    } else {
      scratch_.ToPolygon();
    }
    PointArray& points = scratch_.points;
    // A single point has no direction to stroke along. It is skipped without failing, so the
    // remaining shapes are still drawn.
    if (points.size() < 2) return true;
    // The closing side needs its end point spelled out: a triangle of three points becomes four.
    if (scratch_.closed && points.size() > 2 && points.back() != points.front()) {
      points.push_back(points.front());
    }
    const bool stroked = Stroke(points, scratch_.closed, curve);
    // The bounds exist only after stroking, and they are added even if it stopped early.
    if (context_.HasFlag(DrawFlag::CollectBounds)) {
      context_.UniteAccumulatedBounds(bounds());
      // A device may draw the dashes where the page has gaps, and a clip must not pass them over.
      if (context_.HasFlag(DrawFlag::CollectReach)) context_.UniteAccumulatedBounds(reach());
    }
    return stroked;
  }

 private:
  bool Output(std::span<const CPoint> points) override {
    // A piece is a closed outline, which the fill set up in Render covers. CheckContinue lets a
    // long stroke be stopped between pieces.
    return context_.DrawPolyline(points, /*closed=*/true) && context_.CheckContinue();
  }

  CRenderContext& context_;
  CShapeRecord scratch_;
};

}  // namespace

CWidePen::CWidePen(CSize nib, std::unique_ptr<CFillAttr> fill)
    : CPenAttr(PenType::Wide), fill_(std::move(fill)), nib_(nib) {}

const CFillAttr& CWidePen::GetStrokeFill() const { return fill_.Or(EngineBlackFill()); }

void CWidePen::SetFlagBits(uint8_t mask, uint8_t bits) {
  // Masking `bits` as well keeps an oversized value from spilling into its neighbours: a cap above
  // 7 cannot switch on scaling.
  flags_ = (flags_ & ~mask) | (bits & mask);
}

JoinKind CWidePen::GetJoin() const { return JoinKind(flags_ & kJoinMask); }
void CWidePen::SetJoin(JoinKind join) { SetFlagBits(kJoinMask, static_cast<uint8_t>(join)); }

CapKind CWidePen::GetCap() const { return CapKind((flags_ & kCapMask) >> kCapShift); }
void CWidePen::SetCap(CapKind cap) {
  SetFlagBits(kCapMask, static_cast<uint8_t>(static_cast<uint8_t>(cap) << kCapShift));
}

bool CWidePen::ScalesWithObject() const { return (flags_ & kScalesWithObject) != 0; }
void CWidePen::SetScalesWithObject(bool scales) {
  SetFlagBits(kScalesWithObject, scales ? kScalesWithObject : 0);
}

bool CWidePen::IsBehindFill() const { return (flags_ & kBehindFill) != 0; }
void CWidePen::SetBehindFill(bool behind) { SetFlagBits(kBehindFill, behind ? kBehindFill : 0); }

std::unique_ptr<CPenAttr> CWidePen::Clone() const { return std::make_unique<CWidePen>(*this); }

bool CWidePen::IsEqual(const CPenAttr& other) const {
  const auto* pen = dynamic_cast<const CWidePen*>(&other);
  return pen && nib_ == pen->nib_ && nib_angle_ == pen->nib_angle_ &&
         dash_style_ == pen->dash_style_ && flags_ == pen->flags_ &&
         GetStrokeFill().IsEqual(pen->GetStrokeFill());
}

bool CWidePen::Render(CRenderContext& context, const CShapeList& shapes) const {
  // An outline crosses itself at every inner corner.
  const CFillAttr* fill = fill_ ? fill_.get() : &EngineBlackWindingFill();
  // Declared ahead of the attributes guard so that the copy outlives its use in the context. A
  // copy is needed because Render must not change the pen's own fill, and it is made only for real
  // output.
  std::unique_ptr<CFillAttr> winding_copy;
  if (!fill->IsWinding() && context.HasFlag(DrawFlag::Output)) {
    winding_copy = fill->Clone();
    winding_copy->SetFillMode(FillMode::Winding);
    fill = winding_copy.get();
  }
  const ScopedAttributes attributes(context, *fill);
  const ScopedDeviceSpace device_space(context);
  ContextStroker stroker(context, {.nib = nib_,
                                   .nib_angle = nib_angle_,
                                   .join = GetJoin(),
                                   .cap = GetCap(),
                                   .dash_style = dash_style_});
  for (const CShapeRecord& shape : shapes) {
    if (!stroker.StrokeRecord(shape)) return false;
  }
  return true;
}

ColorRecord CWidePen::GetForeColor() const {
  return fill_ ? fill_->GetForeColor() : EngineColorWhite;
}

ColorRecord CWidePen::GetBackColor() const {
  return fill_ ? fill_->GetBackColor() : EngineColorWhite;
}

bool CWidePen::SetForeColor(const ColorRecord& color) {
  // Without a fill of its own the pen paints with the engine's shared one, which must not be
  // recoloured, so this fails.
  return fill_ && fill_->SetForeColor(color);
}

bool CWidePen::SetBackColor(const ColorRecord& color) {
  return fill_ && fill_->SetBackColor(color);
}

uint32_t CWidePen::GetRiffSize() const {
  const CFillAttr& fill = GetStrokeFill();
  return CPenAttr::GetRiffSize() + sizeof(FillPlace) +
         (fill.IsSelfTagged() ? 0 : fill.GetRiffSize()) +
         kStoredSize<CSize, uint16_t, uint16_t, uint8_t>;
}

bool CWidePen::ReadRiff(CDocArchive& in) {
  // Cleared first, since a pen whose fill comes after it would otherwise keep the one from before.
  fill_ = {};
  FillPlace place;
  // Any place other than Inline counts as AfterPen. Such a pen ends this call without a fill and
  // strokes in black until it is given one.
  return in.Read(place) && (place == FillPlace::Inline ? ReadRiffWithFill(in) : ReadRiffStroke(in));
}

bool CWidePen::ReadRiffWithFill(CDocArchive& in) {
  return ReadFillAttrRiff(in, fill_.slot()) && ReadRiffStroke(in);
}

bool CWidePen::ReadRiffStroke(CDocArchive& in) {
  return in.Read(nib_, nib_angle_) && in.ReadAs<uint16_t>(dash_style_) && in.Read(flags_);
}

bool CWidePen::WriteRiff(CDocArchive& out) const {
  const CFillAttr& fill = GetStrokeFill();
  return CPenAttr::WriteRiff(out) &&
         (fill.IsSelfTagged() ? out.Write(FillPlace::AfterPen)
                              : out.Write(FillPlace::Inline) && fill.WriteRiff(out)) &&
         out.Write(nib_, nib_angle_, static_cast<uint16_t>(dash_style_), flags_);
}

bool CWidePen::ReadStream(CDocArchive& in) {
  fill_ = {};
  uint8_t has_fill;
  // Unlike the RIFF form, this one has the nib's angle before its size, and the fill comes last,
  // if at all.
  return in.Read(flags_, has_fill) && in.ReadAs<uint8_t>(dash_style_) &&
         in.Read(nib_angle_, nib_) && (!has_fill || ReadFillAttrStream(in, fill_.slot()));
}

}  // namespace tvn
