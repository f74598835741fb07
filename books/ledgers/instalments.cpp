// Splitting an open item over its due dates.
#include "books/ledgers/instalments.h"

namespace kob::ledgers {
namespace {

Cents absolute(Cents c) { return c < Cents() ? -c : c; }

// The instalments of the whole amount: amount / count at the cent, the last
// one what is left.
std::vector<Cents> schedule(Cents amount, size_t dates) {
  const Cents each = Cents::of(amount.amount() / static_cast<double>(dates));
  std::vector<Cents> out(dates, each);
  out.back() = amount - each * static_cast<int64_t>(dates - 1);
  return out;
}

}  // namespace

Instalments splitOpenAmount(Cents amount, Cents open, size_t dates) {
  Instalments result;
  if (dates == 0 || open == Cents()) return result;
  const Cents whole = absolute(amount), left = absolute(open);
  const bool negative = open < Cents();
  // One date, or an item paid beyond its amount or the other way round: the
  // open amount falls due at once.
  if (dates == 1 || left > whole || (amount < Cents()) != negative) {
    result.amounts.push_back(open);
    return result;
  }
  std::vector<Cents> parts = schedule(whole, dates);
  Cents paid = whole - left;
  size_t first = 0;
  while (first + 1 < dates && paid >= parts[first]) paid -= parts[first++];
  parts[first] -= paid;
  result.firstDate = first;
  for (size_t i = first; i < dates; ++i) result.amounts.push_back(negative ? -parts[i] : parts[i]);
  return result;
}

}  // namespace kob::ledgers
