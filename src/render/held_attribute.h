#pragma once

#include <memory>
#include <utility>

namespace tvn {

// How a context keeps an attribute that it is given.
enum class Hold {
  Borrow,  // The object itself, which must outlive its use.
  Copy,    // A clone, unless an equal attribute is current already.
};

// An attribute that is either borrowed or owned.
template <class Attr>
class HeldAttribute {
 public:
  HeldAttribute() = default;
  explicit HeldAttribute(const Attr& borrowed) : object_(&borrowed) {}
  explicit HeldAttribute(std::unique_ptr<const Attr> owned)
      : object_(owned.get()), owned_(std::move(owned)) {}

  const Attr* get() const { return object_; }
  bool IsOwned() const { return owned_ != nullptr; }

  void Set(const Attr& attribute, Hold hold) {
    if (&attribute == object_) return;
    if (hold == Hold::Borrow) {
      *this = HeldAttribute(attribute);
    } else if (!object_ || !object_->IsEqual(attribute)) {
      *this = HeldAttribute(attribute.Clone());
    }
  }

 private:
  const Attr* object_ = nullptr;
  std::unique_ptr<const Attr> owned_;
};

}  // namespace tvn
