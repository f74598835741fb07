#include <gtest/gtest.h>

#include "books/warehouse/stock.h"

namespace kob::warehouse {
namespace {

struct SignCase {
  char cls;
  int64_t debit, credit;
  double expected;
};

class SignedQuantityTest : public ::testing::TestWithParam<SignCase> {};

TEST_P(SignedQuantityTest, DirectionByClassAndSide) {
  const SignCase& c = GetParam();
  EXPECT_EQ(signedQuantity(c.cls, Cents::whole(c.debit), Cents::whole(c.credit), 2.0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Classes, SignedQuantityTest,
                         ::testing::Values(SignCase{'A', 0, 0, 2.0}, SignCase{'C', 0, 0, 2.0},
                                           SignCase{'I', 0, 5000, 2.0}, SignCase{'S', 0, 0, -2.0},
                                           SignCase{'V', 0, 5000, -2.0}, SignCase{'Q', 8000, 0, 2.0},
                                           SignCase{'O', 0, 8000, -2.0}, SignCase{'O', 0, -100, 2.0},
                                           SignCase{'O', 0, 0, -2.0}));

}  // namespace
}  // namespace kob::warehouse
