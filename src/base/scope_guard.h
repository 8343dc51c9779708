#pragma once

#include <type_traits>
#include <utility>

namespace tvn {

// Base of classes whose objects stay where they were made.
class Pinned {
 public:
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

 protected:
  Pinned() = default;
  ~Pinned() = default;
};

// Runs an action when the scope ends, unless dismissed.
template <class Action>
class [[nodiscard]] ScopeExit : Pinned {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() {
    if (armed_) action_();
  }
  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

// Puts a variable's value back when the scope ends.
template <class T>
class [[nodiscard]] ScopedValue : Pinned {
 public:
  explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }
  const T& saved() const { return saved_; }

 private:
  T& variable_;
  T saved_;
};

}  // namespace tvn
