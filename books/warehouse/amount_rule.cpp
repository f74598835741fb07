// The amount of an article row from its quantity, unit price and discounts.
#include "books/warehouse/amount_rule.h"

#include <cmath>

#include "platform/core/cents.h"
#include "platform/core/number.h"

namespace kob::warehouse {

PricedLine applyAmountRule(PricedLine l, EditedColumn edited, bool negativeType) {
  if (negativeType) {
    l.quantity = -std::fabs(l.quantity);
    l.amount = -std::fabs(l.amount);
  }
  if (l.quantity == 0) return l;
  if (edited == EditedColumn::Amount) {
    l.price = roundHalfAway(l.amount / l.quantity, 6);
    return l;
  }
  const Cents computed = Cents::of(l.price * l.quantity);
  const Cents held = Cents::of(l.amount);
  const Cents diff = computed - held;
  if (diff > Cents::whole(1) || diff < Cents::whole(-1)) l.amount = computed.amount();
  return l;
}

}  // namespace kob::warehouse
