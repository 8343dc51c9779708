// The process-wide registry through which the library's parts find each other's factories and
// hooks. An id carries its handler's signature, so an id made from a file's bytes can never select
// a handler of another kind.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/scope_guard.h"

namespace tvn {

// (component << 16) | operation.
template <class Signature>
struct ServiceId {
  uint32_t value;
};

constexpr uint32_t MakeServiceNumber(uint32_t component, uint16_t operation) {
  return component << 16 | operation;
}

// Under an id with this operation each thread has a handler of its own.
inline constexpr uint16_t kPerThreadOperation = 0x8000;

// Told the number of bytes just read from a file.
inline constexpr ServiceId<void(uint32_t)> LoadProgressHook{0x210005};
// True stops the load.
inline constexpr ServiceId<bool()> AbortCheckHook{0x120004};
// Asked after each drawn symbol; false stops the drawing. Per thread.
inline constexpr ServiceId<bool()> DrawStatusHook{0x1a8000};
// Called after each written symbol.
inline constexpr ServiceId<void()> CopyProgressHook{0x200005};

// The untyped table under GetService and SetService.
class CServiceTable {
 public:
  using Handler = std::shared_ptr<const std::any>;

  static Handler GetHandler(uint32_t id);
  // Null removes the registration. Returns the handler that was there.
  static Handler SetHandler(uint32_t id, Handler handler);
  // For a thread that ends, since its id will be given to another.
  static void RemoveThreadHandlers();
  static void RemoveAllHandlers();
};

// Empty when no handler of this signature is registered.
template <class Signature>
std::function<Signature> GetService(ServiceId<Signature> id) {
  const CServiceTable::Handler handler = CServiceTable::GetHandler(id.value);
  const auto* function = std::any_cast<std::function<Signature>>(handler.get());
  return function ? *function : nullptr;
}

// An empty handler removes the registration.
template <class Signature>
void SetService(ServiceId<Signature> id, std::type_identity_t<std::function<Signature>> handler) {
  CServiceTable::SetHandler(id.value,
                            handler ? std::make_shared<std::any>(std::move(handler)) : nullptr);
}

// Replaces a service for a while; with no handler, suspends it.
class [[nodiscard]] ScopedService : Pinned {
 public:
  template <class Signature>
  explicit ScopedService(ServiceId<Signature> id,
                         std::type_identity_t<std::function<Signature>> handler = nullptr)
      : id_(id.value), saved_(CServiceTable::GetHandler(id_)) {
    SetService(id, std::move(handler));
  }
  ~ScopedService() { CServiceTable::SetHandler(id_, std::move(saved_)); }

 private:
  uint32_t id_;
  CServiceTable::Handler saved_;
};

}  // namespace tvn
