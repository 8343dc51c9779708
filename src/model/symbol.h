// The base of all drawing objects. It draws, measures and transforms them; a concrete class adds
// its contents.
#pragma once

#include <memory>
#include <optional>

#include "base/ref_object.h"
#include "geometry/transform.h"
#include "model/measures.h"
#include "model/object_record.h"
#include "model/style_owner.h"

namespace tvn {

class CShapeGeometry;
class CSymbolList;

enum class SymbolKind : int32_t {
  Placeholder = 0,
  Shape = 1,
  Text = 2,
  Bitmap = 3,
  Embedded = 4,
  Group = 5,
  Annotation = 7
};

// Why a symbol is read: as a part of what holds it, or as the other end of a link.
enum class SymbolUse { Member, Link };

// Numbered properties of symbols, layers and pages.
inline constexpr uint16_t kNameProperty = 5;
inline constexpr uint16_t kSymbolTagProperty = 119;  // Handed to the output device.

// The group of the fields that every symbol has in the RIFF form.
inline constexpr uint32_t kSymbolBaseTag = 0x80000052;

// Symbols live on the heap, in counted handles: make them with MakeRef.
class CSymbol : public CRefObject, public CStyleOwner {
 public:
  ~CSymbol() override;

  SymbolKind GetKind() const { return kind_; }
  // Null unless it is a shape symbol with a geometry.
  virtual CShapeGeometry* GetShapeGeometry() const { return nullptr; }
  virtual Capabilities GetCapabilities() const { return {}; }
  virtual int32_t GetPrimitiveCount() const { return 1; }
  // False when the class refuses.
  virtual bool SetVisible(bool visible) {
    properties().SetVisible(visible);
    return true;
  }

  virtual CRefPtr<CSymbol> Copy() const = 0;
  // A copy; but a symbol with links answers with itself, so that copy-on-write never parts them.
  CRefPtr<CRefObject> Clone() const final;

  // ---- Drawing and bounds

  bool Draw(CRenderContext& context, PaintFlags flags) override;

  // Measured under the context's transforms and attributes, in page coordinates.
  virtual CRect GetBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags);
  // The same measure in the symbol's own space, its transform left out.
  CRect GetOwnBoundsOn(CRenderContext& context, BoundsMode mode, PaintFlags flags);
  CRect ComputeBounds(CRenderContext& context, PaintFlags flags = {}) {
    return GetBoundsOn(context, BoundsMode::Visual, flags);
  }

  // In the space of what holds the symbol. Both are cached: the flags count only when the cache is
  // filled.
  CRect GetBounds(PaintFlags flags = {}) {
    return CachedBounds(visual_bounds_, BoundsMode::Visual, flags);
  }
  CRect GetGeometricBounds(PaintFlags flags = {}) {
    return CachedBounds(geometric_bounds_, BoundsMode::Geometric, flags);
  }
  // What decides whether the symbol may paint within a clip: its bounds, and wherever a device may
  // lay out a pattern of its pen otherwise than the page does.
  CRect GetPaintedBounds(PaintFlags flags = {});
  virtual void InvalidateBounds();
  void InvalidateVisualBounds();

  // For whoever changes a symbol's extent while groups may hold it: they will measure again.
  void NoteEdited();

  // ---- Transforms. Centres and vectors are in the space of what holds the symbol, and angles in
  // tenths of a degree.

  const CTransform& GetTransform() const { return transform_; }
  bool IsIdentityTransform() const { return transform_.IsIdentity(); }
  // Replaces the transform.
  virtual void SetTransform(const CTransform& transform);
  // The symbol's transform is followed by this one.
  virtual void ConcatTransform(const CTransform& transform);
  // Drops the transform, and maps the cached bounds back through it.
  virtual void BakeTransform();
  virtual void BakeTransformKeepBounds();
  virtual void Rotate(DoublePoint center, int16_t angle);
  virtual void Scale(DoublePoint center, double sx, double sy);
  // The angle's radians are the skew factor. With `vertical` the vertical lines lean.
  virtual void Shear(DoublePoint center, int16_t angle, bool vertical);
  // These set the transform's translation.
  virtual void MoveTo(DoublePoint position);
  virtual void MoveTo(CPoint position);
  virtual void Offset(DoublePoint vector);
  virtual void Move(CPoint vector) { Offset(PointToVector(vector)); }

  // Stored with the symbol; it plays no part in drawing.
  CPoint origin() const { return origin_; }
  void SetOrigin(CPoint origin) { origin_ = origin; }

  // ---- Links to other symbols. They are counted, so a cycle lives until a page list breaks it.

  // Null when there never were any.
  const CSymbolList* links() const { return links_.get(); }
  size_t GetLinkCount() const;
  bool FindLink(const CSymbol* symbol) const;
  void AddLink(CRefPtr<CSymbol> symbol);
  void RemoveLinks();

  // ---- Stored forms

  // A concrete class reads its record after the record's tag, and writes the whole of it.
  virtual bool ReadRiff(CDocArchive& in) = 0;
  virtual bool WriteRiff(CDocArchive& out) const = 0;
  // After the record's type code. The base reads the fields that come first in most classes.
  virtual bool ReadStream(CDocArchive& in);
  bool WriteStream(CDocArchive&) const { return false; }

 protected:
  explicit CSymbol(SymbolKind kind);
  CSymbol(const CSymbol& other);

  // What the symbol draws from, which earns allowance for the drawing (WorkMeter): the body that it
  // stores or shares with others, and the points that the body stores. None for a symbol whose
  // members draw for themselves.
  struct StoredBody {
    const CRefObject* identity = nullptr;
    uint64_t points = 0;
  };
  virtual StoredBody GetStoredBody() const { return {}; }

  // Both run with the symbol's transform and attributes installed, under the object lock.
  virtual bool DrawContents(CRenderContext&, PaintFlags) { return true; }
  virtual CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) = 0;

  // The number of the latest edit to the symbol or to anything in it. Asked under the object lock
  // before a cache is used, so that a class with members can drop what their edits made stale.
  virtual uint64_t CatchUpWithEdits() { return last_edit_; }
  static uint64_t CatchUpWithEdits(CSymbol& member) { return member.CatchUpWithEdits(); }
  static uint64_t LatestEditAnywhere();

  // The record of a concrete class. The base group is read and written here; `read_field(tag)` gets
  // every other tag of the class's group.
  template <class ReadField>
  bool ReadRecord(CDocArchive& in, FieldTag class_tag, ReadField read_field) {
    return ReadObjectRecord(in, *this, kSymbolRecordTag, class_tag, [&](uint32_t tag) {
      return tag == kSymbolBaseTag ? ReadBaseGroup(in) : read_field(tag);
    });
  }
  template <class WriteFields>
  bool WriteRecord(CDocArchive& out, FieldTag class_tag, WriteFields write_fields) const {
    return WriteObjectRecord(out, *this, kSymbolRecordTag, class_tag,
                             [&] { return WriteBaseGroup(out) && write_fields(); });
  }
  // The reader comes after kSymbolBaseTag; the writer writes the whole group.
  bool ReadBaseGroup(CDocArchive& in);
  bool WriteBaseGroup(CDocArchive& out) const;
  // The transform that the base group stores in a file of this version.
  virtual const CTransform& GetStoredTransform([[maybe_unused]] uint16_t version) const {
    return transform_;
  }

 private:
  using BoundsCache = std::optional<CRect>;

  CRect CachedBounds(BoundsCache& cache, BoundsMode mode, PaintFlags flags);
  // The painted bounds are measured only for a symbol whose bounds miss a clip. They are kept apart
  // from the symbol, which every drawing holds so many of, under the object lock.
  BoundsCache PaintedBounds() const;
  void SetPaintedBounds(const BoundsCache& bounds);
  // Keeps the caches true to a further transform or, with `inverse`, to the removal of one.
  void MapCaches(const CTransform& transform, bool inverse);
  void MoveCaches(CPoint vector);
  CSymbolList& StartLinks(CDocArchive& in);
  bool ReadPlacementField(CDocArchive& in);
  bool ReadStreamPlacement(CDocArchive& in);

  SymbolKind kind_;
  CTransform transform_;
  CPoint origin_;
  BoundsCache geometric_bounds_;
  BoundsCache visual_bounds_;
  std::unique_ptr<CSymbolList> links_;
  // As the file said, until a link is added or the bounds are invalidated; then as the list is.
  bool has_links_ = false;
  bool has_painted_bounds_ = false;  // Whether the table holds them; they are never stored.
  uint64_t last_edit_ = 0;
};

// A symbol with attributes of all five families. Each but the fill can change its bounds.
class CStyledSymbol : public WithAttributes<CSymbol> {
 protected:
  explicit CStyledSymbol(SymbolKind kind) : WithAttributes(kind) {}

  void OnAttributeStored(PaintFlags family) override {
    if (family != kFillMask) InvalidateBounds();
  }
};

}  // namespace tvn
