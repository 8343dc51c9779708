/*
 * Tests that a service is found only by id and signature together, and that the draw hook belongs
 * to one thread. ScopedService installs a handler for a scope.
 */
#include "base/service_table.h"

#include <gtest/gtest.h>

#include "support/threads.h"

namespace tvn {
namespace {

TEST(ServiceTable, AnIdSelectsNoHandlerOfAnotherSignature) {
  const ScopedService hook(AbortCheckHook, [] { return true; });
  EXPECT_TRUE(GetService(AbortCheckHook)());
  // The number is the same, but the handler type differs, so nothing is found.
  EXPECT_FALSE(GetService(ServiceId<void*(int)>{AbortCheckHook.value}));
}

TEST(ServiceTable, EachThreadHasItsOwnDrawHookAndNoOtherIdReachesIt) {
  const ScopedService ours(DrawStatusHook, [] { return true; });
  test::RunOnThreads({[] {
    EXPECT_FALSE(GetService(DrawStatusHook));
    SetService(DrawStatusHook, [] { return false; });
    EXPECT_FALSE(GetService(DrawStatusHook)());
    CServiceTable::RemoveThreadHandlers();
    EXPECT_FALSE(GetService(DrawStatusHook));
  }});
  {
    // Without a handler, the guard leaves the hook empty for its scope, after which ours is back.
    const ScopedService suspended(DrawStatusHook);
    EXPECT_FALSE(GetService(DrawStatusHook));
  }
  EXPECT_TRUE(GetService(DrawStatusHook)());
  EXPECT_FALSE(GetService(ServiceId<bool()>{0x1a0001}));
}

}  // namespace
}  // namespace tvn
