// The amount of an article row from its quantity and unit price, or the
// price from the amount, as the grid's quantity, price and amount columns
// keep them in step; a type with the negative flag turns quantities and
// amounts negative.
#pragma once

namespace kob::warehouse {

struct PricedLine {
  double quantity = 0, price = 0, amount = 0;
};

enum class EditedColumn { Quantity, Price, Amount };

// After `edited`: the amount is price × quantity to the cent when it
// differs from the amount held by more than a cent; after the amount the
// price is amount / quantity to 6 decimals. Nothing moves without a
// quantity.
PricedLine applyAmountRule(PricedLine line, EditedColumn edited, bool negativeType);

}  // namespace kob::warehouse
