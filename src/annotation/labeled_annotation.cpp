/*
 * Keeps the label of an annotation in step with its options and with the measured value. The
 * setters store an option, ask for a rebuild and format the label to match; a rebuild then offers
 * the measured direction through SetTextAngle and ends with PlaceLabel. Drawing and measuring use
 * the page point and the angle left by that rebuild. The label may be null, and each method that
 * needs it tests for that.
 */
#include "annotation/labeled_annotation.h"

#include "geometry/angles.h"
#include "render/context_guards.h"
#include "text/frame_layout.h"

namespace tvn {
namespace {

constexpr uint32_t kLabelField = 178;  // The label's own record follows it.
constexpr uint32_t kShowLabelField = 179;
constexpr uint8_t kShowsLabel = 1;

}  // namespace

CLabeledAnnotation::CLabeledAnnotation(CPoint label_point, CRefPtr<CMeasureTextBase> label,
                                       const LabelOptions& options)
    : label_point_(label_point), options_{.shown = options.shown}, label_(std::move(label)) {
  // The setters below do more than store: they also format the label's text. They take
  // options.angle only in the fixed mode; in the others the angle starts at 0.
  if (!label_) return;
  SetTextAngleMode(options.angle_mode, options.angle);
  SetLabelPosition(options.position);
  SetLabelAlignment(options.alignment);
}

CMeasureTextBase* CLabeledAnnotation::EditLabel() {
  label_.MakeUnique();
  return label_.GetPtr();
}

// ---- Options and attributes

void CLabeledAnnotation::SetTextAngleMode(TextAngleMode mode, uint16_t angle) {
  // The modes not named here keep the old angle until the next rebuild offers a direction.
  options_.angle_mode = mode;
  if (mode == TextAngleMode::Horizontal) options_.angle = 0;
  if (mode == TextAngleMode::Fixed) options_.angle = angle;
  RequestRebuild();
}

void CLabeledAnnotation::SetTextAngle(uint16_t angle) {
  switch (options_.angle_mode) {
    case TextAngleMode::Readable:
      // Turns text that would be upside down: 1350 becomes 3150. The limits differ on purpose, as
      // 900 stays and 2700 is turned, so that vertical text reads the same way from either
      // direction.
      if (angle > kQuarterTurn && angle <= kThreeQuarterTurn)
        angle = static_cast<uint16_t>(AddAnglesTenths(angle, kHalfTurn));
      break;
    case TextAngleMode::Along:
      break;
    case TextAngleMode::VerticalOnly:
      // Only an exact vertical counts: 899 gives 0.
      if (angle != kQuarterTurn && angle != kThreeQuarterTurn) angle = 0;
      break;
    default:
      // The horizontal and fixed modes, None and unnamed numbers ignore the measured direction.
      return;
  }
  // Layout itself calls this method, so an unchanged angle must not ask for yet another rebuild.
  if (std::exchange(options_.angle, angle) != angle) RequestRebuild();
}

void CLabeledAnnotation::SetLabelPosition(LabelPosition position) {
  options_.position = position;
  RequestRebuild();
  if (!label_) return;
  if (position == LabelPosition::Free || position == LabelPosition::Centered)
    EditLabel()->SetParagraphValue(kParagraphCentered);
  if (position == LabelPosition::FirstEnd) EditLabel()->SetParagraphValue(kParagraphLeft);
  if (position == LabelPosition::SecondEnd) EditLabel()->SetParagraphValue(kParagraphRight);
}

void CLabeledAnnotation::SetLabelAlignment(LabelAlignment alignment) {
  options_.alignment = alignment;
  RequestRebuild();
  if (!label_) return;
  // The text's edge is the opposite of the label's side: a label above the line rests its bottom
  // on the label point, one below hangs from its top.
  if (alignment == LabelAlignment::Above) EditLabel()->SetAlignment(kAlignBottom);
  if (alignment == LabelAlignment::OnLine) EditLabel()->SetAlignment(kAlignCenter);
  if (alignment == LabelAlignment::Below) EditLabel()->SetAlignment(kAlignTop);
}

void CLabeledAnnotation::SetFill(const CFillAttr* fill, AttributeWord word) {
  if (label_) EditLabel()->SetFill(fill, word);
}

void CLabeledAnnotation::SetCharFormat(const CFontSpec* format, AttributeWord) {
  if (!label_) return;
  EditLabel()->SetCharFormat(format);
  InvalidateBounds();
}

// ---- The label on the page

void CLabeledAnnotation::PlaceLabel(CPoint page_point) {
  page_label_point_ = page_point;
  if (label_) EditLabel()->UpdateText(GetMeasuredValue());
}

CTransform CLabeledAnnotation::GetLabelTransform() const {
  const DoublePoint point = PointToVector(page_label_point_);
  // Angles past the half turn become negative ones: 2700 turns into -900, the same direction.
  const int angle = options_.angle > kHalfTurn ? options_.angle - kFullTurn : options_.angle;
  CTransform placement;
  MatrixTranslate(placement.matrix, point);
  placement.matrix.RotateAbout(point, TenthsToRadians(angle));
  return placement;
}

bool CLabeledAnnotation::DrawLabel(CRenderContext& context, PaintFlags flags) {
  // A hidden or absent label counts as drawn, so that it does not make the whole annotation fail.
  if (!ShowsLabel()) return true;
  const ScopedPen no_outline(context, EngineInvisiblePen());
  const ScopedTransform placement(context, GetLabelTransform());
  return label_->Draw(context, flags);
}

CRect CLabeledAnnotation::MeasureLabel(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  if (!ShowsLabel()) return kEmptyRect;
  const ScopedPen no_outline(context, EngineInvisiblePen());
  const ScopedTransform placement(context, GetLabelTransform());
  const CRect bounds = label_->GetBoundsOn(context, mode, flags);
  return bounds.IsValid() ? bounds : kEmptyRect;
}

// ---- Stored forms

bool CLabeledAnnotation::ReadLabelField(CDocArchive& in) {
  bool complete = false;
  const bool read = in.ReadFieldBody([&](uint32_t length) {
    complete = length >= kStoredSize<CPoint, int16_t, uint16_t, int16_t, int16_t>;
    return !complete || (in.Read(label_point_) && in.ReadAs<int16_t>(options_.angle_mode) &&
                         in.Read(options_.angle) && in.ReadAs<int16_t>(options_.position) &&
                         in.ReadAs<int16_t>(options_.alignment));
  });
  const auto factory = GetService(MeasureTextFactoryHook);
  // A field that is too short, or a missing factory, is no failure here: the result is true,
  // label_ stays as it was and the label's record is left unread. Once the label exists, its own
  // read decides.
  if (!read || !complete || !factory) return read;
  label_ = factory();
  return label_ && label_->ReadRiff(in);
}

bool CLabeledAnnotation::ReadLabeledGroup(CDocArchive& in) {
  return in.ReadGroup(FieldTag(kLabeledTag).EndTag(), [&](uint32_t tag) {
    if (tag == kAnnotationTag) return ReadAnnotationGroup(in);
    if (tag == kLabelField) return ReadLabelField(in);
    if (tag != kShowLabelField) return in.SkipTaggedField(tag);
    // Starts from the present setting, so a field that supplies no value changes nothing.
    uint8_t flags = options_.shown;
    if (!in.ReadField(flags)) return false;
    options_.shown = flags & kShowsLabel;
    return true;
  });
}

bool CLabeledAnnotation::WriteLabeledGroup(CDocArchive& out) const {
  // The label's record has to follow its field at once, because ReadLabelField goes straight on to
  // it. Without a label the result is false.
  return out.Write(kLabeledTag) && WriteAnnotationGroup(out) &&
         out.WriteField(kLabelField, label_point_, static_cast<int16_t>(options_.angle_mode),
                        options_.angle, static_cast<int16_t>(options_.position),
                        static_cast<int16_t>(options_.alignment)) &&
         label_ && label_->WriteRiff(out) &&
         out.WriteField(kShowLabelField, uint8_t{options_.shown}) &&
         out.Write(FieldTag(kLabeledTag).EndTag());
}

bool CLabeledAnnotation::ReadStream(CDocArchive& in) {
  uint8_t flags;
  // The order and the widths differ from the tagged form: one byte for each choice, and the point
  // last.
  if (!CAnnotationSymbol::ReadStream(in) || !in.Read(flags) ||
      !in.ReadAs<uint8_t>(options_.angle_mode) || !in.ReadAs<uint8_t>(options_.position) ||
      !in.ReadAs<uint8_t>(options_.alignment) || !in.Read(options_.angle, label_point_))
    return false;
  options_.shown = flags & kShowsLabel;
  const auto factory = GetService(MeasureTextFactoryHook);
  // Unlike in ReadLabelField, a missing factory fails the read.
  label_ = factory ? factory() : nullptr;
  return label_ && label_->ReadStream(in);
}

}  // namespace tvn
