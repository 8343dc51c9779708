#include "base/ref_object.h"

namespace tvn {

void CRefObject::Release(const CRefObject* object) {
  if (!object || object->count_.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
  object->count_.store(0, std::memory_order_relaxed);
  delete object;
}

}  // namespace tvn
