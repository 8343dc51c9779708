// What symbols, layers and pages have in common: properties, attributes, and drawing.
#pragma once

#include "archive/property_set.h"
#include "model/attribute_set.h"
#include "model/paint_flags.h"

namespace tvn {

class CRenderContext;

// The group that holds an owner's property set in the RIFF form.
inline constexpr uint32_t kOwnerPropertiesTag = 0x80000044;

class CStyleOwner {
 public:
  virtual ~CStyleOwner() = default;

  // False when the drawing was stopped or failed.
  virtual bool Draw(CRenderContext&, PaintFlags) { return true; }

  // The owner's own attributes; null for those that it lacks.
  virtual const CPenAttr* GetPen() const { return nullptr; }
  virtual const CLineEndAttrBase* GetLineEnds() const { return nullptr; }
  virtual const CFillAttr* GetFill() const { return nullptr; }
  virtual const CShadowAttr* GetShadow() const { return nullptr; }
  virtual const CFontSpec* GetCharFormat() const { return nullptr; }
  AttributeRefs GetAttributes() const {
    return {GetPen(), GetLineEnds(), GetFill(), GetShadow(), GetCharFormat()};
  }

  // An owner that can have the family stores a clone, and takes the family's bits from the word.
  virtual void SetPen(const CPenAttr*, AttributeWord = {}) {}
  virtual void SetLineEnds(const CLineEndAttrBase*, AttributeWord = {}) {}
  virtual void SetFill(const CFillAttr*, AttributeWord = {}) {}
  virtual void SetShadow(const CShadowAttr*, AttributeWord = {}) {}
  virtual void SetCharFormat(const CFontSpec*, AttributeWord = {}) {}

  AttributeWord& attribute_word() { return attribute_word_; }
  AttributeWord attribute_word() const { return attribute_word_; }
  CPropertySet& properties() { return properties_; }
  const CPropertySet& properties() const { return properties_; }
  bool IsVisible() const { return properties_.IsVisible(); }

  // The reader comes after kOwnerPropertiesTag; the writer writes the whole group.
  bool ReadPropertiesRiff(CDocArchive& in) {
    return properties_.ReadEnclosingGroup(in, FieldTag(kOwnerPropertiesTag).EndTag());
  }
  bool WritePropertiesRiff(CDocArchive& out) const {
    return out.Write(kOwnerPropertiesTag) && properties_.WriteRiff(out) &&
           out.Write(FieldTag(kOwnerPropertiesTag).EndTag());
  }
  bool ReadPropertiesStream(CDocArchive& in) { return properties_.ReadStream(in); }

 protected:
  CStyleOwner() = default;
  CStyleOwner(const CStyleOwner&) = default;

  bool IsShown(PaintFlags flags) const {
    return IsVisible() || flags.Has(PaintFlag::IncludeHidden);
  }

 private:
  CPropertySet properties_;
  AttributeWord attribute_word_;
};

// Gives a style owner attributes of all five families.
template <class Owner>
class WithAttributes : public Owner {
 public:
  const CPenAttr* GetPen() const override { return attributes_.pen.get(); }
  const CLineEndAttrBase* GetLineEnds() const override { return attributes_.line_ends.get(); }
  const CFillAttr* GetFill() const override { return attributes_.fill.get(); }
  const CShadowAttr* GetShadow() const override { return attributes_.shadow.get(); }
  const CFontSpec* GetCharFormat() const override { return attributes_.char_format.get(); }

  void SetPen(const CPenAttr* pen, AttributeWord word = {}) override {
    Store(attributes_.pen, pen ? pen->Clone() : nullptr, kPenMask, word);
  }
  void SetLineEnds(const CLineEndAttrBase* line_ends, AttributeWord word = {}) override {
    Store(attributes_.line_ends, line_ends ? line_ends->Clone() : nullptr, PaintFlag::LineEnds,
          word);
  }
  void SetFill(const CFillAttr* fill, AttributeWord word = {}) override {
    Store(attributes_.fill, fill ? fill->Clone() : nullptr, kFillMask, word);
  }
  void SetShadow(const CShadowAttr* shadow, AttributeWord word = {}) override {
    Store(attributes_.shadow, shadow ? shadow->Clone() : nullptr, PaintFlag::Shadow, word);
  }
  void SetCharFormat(const CFontSpec* format, AttributeWord word = {}) override {
    Store(attributes_.char_format, format ? std::make_shared<CFontSpec>(*format) : nullptr,
          PaintFlag::CharFormat, word);
  }

 protected:
  using Owner::Owner;

  // `family` is the family's part of the attribute mask.
  virtual bool AcceptsFamily([[maybe_unused]] PaintFlags family) const { return true; }
  virtual void OnAttributeStored([[maybe_unused]] PaintFlags family) {}

  // After kAttributeSetTag. The writer leaves an empty set out.
  bool ReadAttributesRiff(CDocArchive& in) {
    return ReadAttributeSetRiff(in, kAllFamilies, attributes_);
  }
  bool WriteAttributesRiff(CDocArchive& out) const {
    return !attributes_.Refs().Any() || WriteAttributeSetRiff(out, attributes_.Refs());
  }
  bool ReadAttributesStream(CDocArchive& in) {
    return ReadAttributeSet(in, kAllFamilies, attributes_);
  }

  AttributeSet& attributes() { return attributes_; }

 private:
  template <class Slot, class Value>
  void Store(Slot& slot, Value value, PaintFlags family, AttributeWord word) {
    this->attribute_word().SetFamily(family, word);
    if (!AcceptsFamily(family)) return;
    slot = std::move(value);
    OnAttributeStored(family);
  }

  AttributeSet attributes_;
};

}  // namespace tvn
