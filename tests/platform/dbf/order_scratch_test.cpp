// The key buffers that order builds borrow from the work areas: kept from one
// build to the next, apart for a build inside another, let go when grown
// too large.
#include <gtest/gtest.h>

#include "platform/dbf/order_scratch.h"

namespace kob::dbf {
namespace {

TEST(OrderScratchTest, ABuildFindsTheRoomOfThePreviousOneEmpty) {
  OrderScratch scratch;
  size_t room = 0;
  {
    OrderScratch::Lease lease(scratch);
    lease.arena().assign(4096, 'k');
    lease.entries().resize(100);
    room = lease.arena().capacity();
  }
  OrderScratch::Lease next(scratch);
  EXPECT_TRUE(next.arena().empty());
  EXPECT_TRUE(next.entries().empty());
  EXPECT_GE(next.arena().capacity(), room) << "the room is kept";
  EXPECT_GE(next.entries().capacity(), 100u);
}

TEST(OrderScratchTest, ABuildInsideAnotherHasBuffersOfItsOwn) {
  OrderScratch scratch;
  OrderScratch::Lease outer(scratch);
  outer.arena() = "outer";
  {
    OrderScratch::Lease inner(scratch);
    EXPECT_NE(&inner.arena(), &outer.arena());
    inner.arena() = "inner";
  }
  EXPECT_EQ(outer.arena(), "outer");
}

TEST(OrderScratchTest, BuffersGrownPastTheLimitAreLetGo) {
  OrderScratch scratch;
  {
    OrderScratch::Lease lease(scratch);
    lease.arena().resize(OrderScratch::kKept + 1);
  }
  OrderScratch::Lease next(scratch);
  EXPECT_LT(next.arena().capacity(), OrderScratch::kKept);
}

}  // namespace
}  // namespace kob::dbf
