/*
 * Draws and measures a symbol by installing its transform, then its attributes, and then calling
 * the concrete class's DrawContents or CalcBounds. Measured boxes are cached in the space of what
 * holds the symbol: the geometric and visual ones in the object, the painted ones in a table keyed
 * by its address. CachedBounds fills these caches, and each change of the transform either maps
 * the cached boxes along or drops them. The painted table and the edit counter are shared by all
 * symbols and rely on the object lock.
 */
#include "model/symbol.h"

#include <unordered_map>

#include "base/hot_code.h"
#include "base/object_lock.h"
#include "geometry/angles.h"
#include "geometry/rects.h"
#include "model/attribute_installation.h"
#include "model/measuring_context.h"
#include "model/symbol_list.h"
#include "render/context_guards.h"

namespace tvn {
namespace {

uint64_t edit_count = 0;  // Under the object lock.

// The painted bounds of the symbols that have them, under the object lock. Never destroyed, since
// symbols may outlive it at exit.
std::unordered_map<const CSymbol*, CRect>& PaintedBoundsTable() {
  static auto* const table = new std::unordered_map<const CSymbol*, CRect>;
  return *table;
}

}  // namespace

CSymbol::CSymbol(SymbolKind kind) : kind_(kind) {}

// The painted bounds are keyed by address, so the copy needs an entry of its own, made in the
// body. The edit number is not copied and starts at 0.
CSymbol::CSymbol(const CSymbol& other)
    : CRefObject(other),
      CStyleOwner(other),
      kind_(other.kind_),
      transform_(other.transform_),
      origin_(other.origin_),
      geometric_bounds_(other.geometric_bounds_),
      visual_bounds_(other.visual_bounds_),
      links_(other.links_ ? std::make_unique<CSymbolList>(*other.links_) : nullptr),
      has_links_(other.has_links_) {
  if (other.has_painted_bounds_) SetPaintedBounds(other.PaintedBounds());
}

// Both stores are keyed by this address. An entry left behind would be taken for the bounds of a
// later symbol allocated at the same place.
CSymbol::~CSymbol() {
  ShortBounds::Forget(*this);
  SetPaintedBounds(std::nullopt);
}

CRefPtr<CRefObject> CSymbol::Clone() const {
  return GetLinkCount() > 0 ? CRefPtr(const_cast<CSymbol*>(this)) : Copy();
}

// ---- Drawing and bounds

TVN_HOT bool CSymbol::Draw(CRenderContext& context, PaintFlags flags) {
  // A hidden symbol counts as drawn, so a list goes on to the next one.
  if (!IsShown(flags)) return true;
  const ScopedObjectLock lock;
  if (!context.IsRecordingPath())
    context.SetSymbolTag(properties().GetNumber(kSymbolTagProperty).value_or(0));
  const ScopedTransform transform(context, transform_);
  const AttrSaveBlock attributes = PushSymbolAttributes(*this, context, flags);
  // Just before the body is drawn, when it is about to be read anyway.
  if (const StoredBody body = GetStoredBody(); body.identity)
    context.EarnForBody(body.identity, body.points);
  return DrawContents(context, attributes.mask());
}

CRect CSymbol::GetBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  const ScopedObjectLock lock;
  const ScopedTransform transform(context, transform_);
  return GetOwnBoundsOn(context, mode, flags);
}

CRect CSymbol::GetOwnBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags) {
  const ScopedObjectLock lock;
  const AttrSaveBlock attributes = PushSymbolAttributes(*this, context, flags);
  return CalcBounds(context, mode, attributes.mask());
}

TVN_HOT CRect CSymbol::CachedBounds(BoundsCache& cache, BoundsMode mode, PaintFlags flags) {
  const ScopedObjectLock lock;
  // This has to come before the cache is tested, since it may empty the very cache that was passed
  // in.
  CatchUpWithEdits();
  if (cache) return *cache;
  if (const std::optional<CRect> found = ShortBounds::Find(*this, mode)) return *found;
  // What a measurement that ran short found is incomplete: it serves the rest of the call, and a
  // later call measures again.
  const ScopedMeasuringContext context;
  const ScopedDrawFlags reach(*context,
                              mode == BoundsMode::Painted ? DrawFlag::CollectReach : DrawFlags{},
                              DrawFlag::CollectReach);
  const CRect bounds = GetBoundsOn(*context, mode, flags);
  if (context.ran_short()) {
    ShortBounds::Note(*this, mode, bounds);
  } else {
    cache = bounds;
  }
  return bounds;
}

// Works on a local copy of the table's entry, because CachedBounds fills a cache by reference. If
// the measurement ran short the copy stays empty, and storing it leaves no entry, so that a later
// call measures again.
CRect CSymbol::GetPaintedBounds(PaintFlags flags) {
  const ScopedObjectLock lock;
  CatchUpWithEdits();  // Which may forget them.
  BoundsCache painted = PaintedBounds();
  const CRect bounds = CachedBounds(painted, BoundsMode::Painted, flags);
  SetPaintedBounds(painted);
  return bounds;
}

CSymbol::BoundsCache CSymbol::PaintedBounds() const {
  if (!has_painted_bounds_) return std::nullopt;
  const ScopedObjectLock lock;
  const auto found = PaintedBoundsTable().find(this);
  if (found == PaintedBoundsTable().end()) return std::nullopt;
  return found->second;
}

void CSymbol::SetPaintedBounds(const BoundsCache& bounds) {
  // Most calls come from invalidation of symbols that have no entry; the flag spares them the lock
  // and the lookup.
  if (!bounds && !has_painted_bounds_) return;
  const ScopedObjectLock lock;
  if (bounds) {
    PaintedBoundsTable().insert_or_assign(this, *bounds);
  } else {
    PaintedBoundsTable().erase(this);
  }
  has_painted_bounds_ = bounds.has_value();
}

void CSymbol::InvalidateBounds() {
  geometric_bounds_.reset();
  visual_bounds_.reset();
  SetPaintedBounds(std::nullopt);
  ShortBounds::Forget(*this);
  // From here the flag follows the list, no longer what a file said.
  has_links_ = GetLinkCount() > 0;
}

void CSymbol::InvalidateVisualBounds() {
  visual_bounds_.reset();
  SetPaintedBounds(std::nullopt);
  ShortBounds::Forget(*this);
}

// One counter serves all symbols, so edit numbers can be compared between them: if one symbol is
// noted as 7 and another next as 8, the larger number is the later edit.
void CSymbol::NoteEdited() {
  const ScopedObjectLock lock;
  last_edit_ = ++edit_count;
}

uint64_t CSymbol::LatestEditAnywhere() { return edit_count; }

// ---- Transforms

void CSymbol::MapCaches(const CTransform& transform, bool inverse) {
  // Incomplete measurements are dropped here, not mapped, so they are gone even when the matrix
  // turns out to be the identity.
  ShortBounds::Forget(*this);
  if (transform.Warps()) return InvalidateBounds();
  if (!geometric_bounds_ && !visual_bounds_ && !has_painted_bounds_) return;
  const MatrixClass matrix_class = transform.matrix.Classify();
  // A rectangle under a general matrix need not stay a rectangle, so its old box cannot give the
  // new one exactly and must be measured again.
  if (matrix_class == MatrixClass::General) return InvalidateBounds();
  if (matrix_class == MatrixClass::Identity) return;
  const CAffineMatrix matrix = inverse ? transform.matrix.Inverse() : transform.matrix;
  BoundsCache painted = PaintedBounds();
  for (BoundsCache* cache : {&geometric_bounds_, &visual_bounds_, &painted}) {
    // Only valid boxes are mapped; an invalid one stays cached as it is. Doubling about the origin
    // turns 10..20 into 20..40, and with `inverse` 20..40 goes back to 10..20.
    if (*cache && (*cache)->IsValid()) matrix.TransformRect(**cache);
  }
  SetPaintedBounds(painted);
}

void CSymbol::MoveCaches(CPoint vector) {
  ShortBounds::Forget(*this);
  BoundsCache painted = PaintedBounds();
  for (BoundsCache* cache : {&geometric_bounds_, &visual_bounds_, &painted}) {
    if (*cache && (*cache)->IsValid()) *cache = MovedRect(**cache, vector);
  }
  SetPaintedBounds(painted);
}

void CSymbol::SetTransform(const CTransform& transform) {
  const ScopedObjectLock lock;
  transform_ = transform;
  InvalidateBounds();
}

void CSymbol::ConcatTransform(const CTransform& transform) {
  const ScopedObjectLock lock;
  // The caches are already in the holder's space, where the new transform applies, so they are
  // mapped by it alone and not by the combined matrix.
  MapCaches(transform, /*inverse=*/false);
  transform_.Concat(transform);
}

void CSymbol::BakeTransform() {
  const ScopedObjectLock lock;
  // Must run before the transform is cleared, since it is the argument that the caches are mapped
  // back through.
  MapCaches(transform_, /*inverse=*/true);
  transform_ = {};
}

// Puts back visual and painted boxes from before the transform was dropped. They stay true only if
// the contents have taken on the transform themselves. The copies are needed because BakeTransform
// maps or clears the members.
void CSymbol::BakeTransformKeepBounds() {
  const ScopedObjectLock lock;
  const BoundsCache visual = visual_bounds_;
  const BoundsCache painted = PaintedBounds();
  const bool had_geometric = geometric_bounds_.has_value();
  BakeTransform();
  SetPaintedBounds(painted);
  if (!visual) return;
  visual_bounds_ = visual;
  if (had_geometric) geometric_bounds_ = visual;
}

void CSymbol::Rotate(DoublePoint center, int16_t angle) {
  const ScopedObjectLock lock;
  transform_.matrix.RotateAbout(center, SymbolRadians(angle));
  InvalidateBounds();
}

// Goes through the virtual ConcatTransform, so an override there sees scalings too, and cached
// bounds can be mapped instead of measured again. The lock is taken there.
void CSymbol::Scale(DoublePoint center, double sx, double sy) {
  CTransform scaling;
  scaling.matrix.ScaleAbout(center, sx, sy);
  ConcatTransform(scaling);
}

void CSymbol::Shear(DoublePoint center, int16_t angle, bool vertical) {
  const ScopedObjectLock lock;
  transform_.matrix.SkewAbout(center, SymbolRadians(angle), vertical);
  InvalidateBounds();
}

void CSymbol::MoveTo(DoublePoint position) {
  const ScopedObjectLock lock;
  CAffineMatrix& matrix = transform_.matrix;
  MoveCaches({TruncToInt(position.x - matrix.tx), TruncToInt(position.y - matrix.ty)});
  matrix = CAffineMatrix(matrix.Linear(), position.x, position.y);
}

void CSymbol::MoveTo(CPoint position) {
  const ScopedObjectLock lock;
  CAffineMatrix& matrix = transform_.matrix;
  // The old translation is truncated before the subtraction: from tx 10.5 to x 25 the caches move
  // by 15. The shift must be worked out before the matrix is replaced.
  MoveCaches(position - CPoint{TruncToInt(matrix.tx), TruncToInt(matrix.ty)});
  matrix = CAffineMatrix(matrix.Linear(), position.x, position.y);
}

void CSymbol::Offset(DoublePoint vector) {
  const ScopedObjectLock lock;
  MatrixTranslate(transform_.matrix, vector);
  MoveCaches({TruncToInt(vector.x), TruncToInt(vector.y)});
}

// ---- Links

size_t CSymbol::GetLinkCount() const { return links_ ? links_->size() : 0; }

bool CSymbol::FindLink(const CSymbol* symbol) const {
  return links_ && links_->Find(symbol) != links_->end();
}

// Null and symbols already linked are ignored, so the list holds a symbol at most once through
// this path.
void CSymbol::AddLink(CRefPtr<CSymbol> symbol) {
  if (!symbol || FindLink(symbol.GetPtr())) return;
  if (!links_) links_ = std::make_unique<CSymbolList>();
  links_->AddTail(std::move(symbol));
  has_links_ = true;
}

void CSymbol::RemoveLinks() {
  links_.reset();
  has_links_ = false;
}

}  // namespace tvn
