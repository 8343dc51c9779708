/*
 * Tests shared ownership through CRefPtr and the nesting of the object lock. Nodes carry a shared
 * witness whose use count tells how many of them are alive.
 */
#include "base/ref_object.h"

#include <gtest/gtest.h>

#include "base/object_lock.h"

namespace tvn {
namespace {

struct Node : CRefObject {
  CRefPtr<CRefObject> Clone() const override { return clonable ? MakeRef<Node>(*this) : nullptr; }

  std::shared_ptr<int> witness;
  CRefPtr<Node> next;
  bool clonable = true;
};

TEST(RefPtr, AssigningABodyThatOnlyTheOldOneHoldsKeepsIt) {
  const auto witness = std::make_shared<int>();
  auto head = MakeRef<Node>();
  head->next = MakeRef<Node>();
  head->witness = head->next->witness = witness;
  // The old body holds the only reference to the new one, so letting go of it first would destroy
  // what is being assigned. The count of 2 is the local witness and the surviving node.
  head.Assign(head->next.GetPtr());
  EXPECT_EQ(witness.use_count(), 2);
  EXPECT_EQ(head->RefCount(), 1u);
  head.Release();
  EXPECT_EQ(witness.use_count(), 1);
}

TEST(RefPtr, MakeUniqueClonesOnlyASharedBodyAndKeepsOneThatGivesNoClone) {
  auto first = MakeRef<Node>();
  const Node* body = first.GetPtr();
  first.MakeUnique();
  EXPECT_EQ(first.GetPtr(), body);

  auto second = first;
  second.MakeUnique();
  EXPECT_NE(second.GetPtr(), body);
  EXPECT_EQ(first->RefCount(), 1u);
  EXPECT_EQ(second->RefCount(), 1u);

  first->clonable = false;
  second = first;
  second.MakeUnique();
  EXPECT_EQ(second.GetPtr(), body);
}

TEST(ObjectLock, IsFreeOnlyAfterTheLastLevelIsLeft) {
  {
    const ScopedObjectLock outer;
    { const ScopedObjectLock inner; }
    EXPECT_TRUE(ObjectLock::IsHeldByThisThread());
    // Leaving the block ends the pause first and then the outer lock, the reverse of their
    // declaration.
    const ScopedObjectUnlock pause;
    EXPECT_FALSE(ObjectLock::IsHeldByThisThread());
  }
  EXPECT_FALSE(ObjectLock::IsHeldByThisThread());
}

}  // namespace
}  // namespace tvn
