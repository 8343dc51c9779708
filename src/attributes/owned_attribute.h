/*
 * Wraps an optional polymorphic attribute so that classes holding one can be copied by default,
 * with Clone doing the copying.
 */
#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace tvn {

// An attribute or none, owned as a value: a copy holds a clone.
template <class Family>
class OwnedAttribute {
 public:
  OwnedAttribute() = default;
  template <std::derived_from<Family> Class>
  OwnedAttribute(std::unique_ptr<Class> attribute) : attribute_(std::move(attribute)) {}
  OwnedAttribute(const OwnedAttribute& other)
      : attribute_(other.attribute_ ? other.attribute_->Clone() : nullptr) {}
  OwnedAttribute(OwnedAttribute&&) noexcept = default;
  // Taking `other` by value serves both copying and moving. Any clone is made before the body
  // runs, so assigning an object to itself works and the body cannot throw.
  OwnedAttribute& operator=(OwnedAttribute other) noexcept {
    attribute_ = std::move(other.attribute_);
    return *this;
  }

  // A const holder still hands out a mutable attribute.
  Family* get() const { return attribute_.get(); }
  Family* operator->() const { return attribute_.get(); }
  explicit operator bool() const { return attribute_ != nullptr; }
  // Returns a reference to one or the other, so `fallback` must outlive its use.
  const Family& Or(const Family& fallback) const { return attribute_ ? *attribute_ : fallback; }
  // For the factories to fill.
  std::unique_ptr<Family>& slot() { return attribute_; }

 private:
  std::unique_ptr<Family> attribute_;
};

// Null gives none.
template <class Family>
OwnedAttribute<Family> CloneAttribute(const Family* attribute) {
  return attribute ? OwnedAttribute<Family>(attribute->Clone()) : OwnedAttribute<Family>();
}

}  // namespace tvn
