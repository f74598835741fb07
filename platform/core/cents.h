// Money as whole cents: the one value every amount of the books is added,
// compared and written as.
//
//   Cents total = Cents::of(row.number("DARE")) - Cents::of(row.number("AVERE"));
//   Cents vat = taxable.percent(22.0);            // rounded by the one rule
//   field = Value::number(total.amount(), 15, 2);  // back to a numeric field
//   msg += total.italian() + " euro";              // "-1.234,56"
//
// Cents::of takes an amount through the one rounding rule (number.h). An
// amount already at the cent, as numeric fields with two decimals and sums
// of cents are, is taken as it stands: rounding it would give the same cent,
// only slower. Anything else goes through roundHalfAway. Whole cents known
// as such (a sum kept as an integer, a test's figure) come in by
// Cents::whole, never by a double.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/number.h"

namespace kob {

class Cents {
 public:
  constexpr Cents() = default;

  static constexpr Cents whole(int64_t cents) {
    Cents c;
    c.count_ = cents;
    return c;
  }

  static Cents of(double amount) {
    const double scaled = amount * 100.0;
    if (std::fabs(scaled) < 1e15) {
      const double whole = std::nearbyint(scaled);
      // Within a millionth of a cent: half a cent away from any tie.
      if (std::fabs(scaled - whole) < 1e-6) return Cents::whole(static_cast<int64_t>(whole));
    }
    return Cents::whole(std::llround(roundHalfAway(amount, 2) * 100.0));
  }

  // The cents of a numeric field's text with at most two decimals and
  // fifteen digits ("  -12.5", "1234.56", blanks: zero); nothing for any
  // other text, which the table must read itself.
  static std::optional<Cents> ofFieldText(std::string_view text);

  constexpr int64_t count() const { return count_; }
  // The amount, for a numeric field or an expression's value.
  double amount() const { return static_cast<double>(count_) / 100.0; }

  // `rate` per cent of this amount, rounded by the one rule.
  Cents percent(double rate) const { return of(amount() * rate / 100.0); }

  constexpr Cents operator-() const { return whole(-count_); }
  constexpr Cents& operator+=(Cents o) {
    count_ += o.count_;
    return *this;
  }
  constexpr Cents& operator-=(Cents o) {
    count_ -= o.count_;
    return *this;
  }
  friend constexpr Cents operator+(Cents a, Cents b) { return a += b; }
  friend constexpr Cents operator-(Cents a, Cents b) { return a -= b; }
  friend constexpr Cents operator*(Cents a, int64_t n) { return whole(a.count_ * n); }
  friend constexpr Cents operator*(int64_t n, Cents a) { return whole(a.count_ * n); }
  friend constexpr auto operator<=>(Cents, Cents) = default;

  // "-1234.56": the digits with `point` before the cents, no grouping.
  std::string plain(char point = '.') const;
  // The numeric field's text with two decimals, right-aligned in `width`
  // ("   -12.50"); nothing when it does not fit.
  std::optional<std::string> fieldText(int width) const;
  // As an Italian reader writes it: "-1.234,56".
  std::string italian() const;
  // italian() right-aligned in `width` characters, appended to `out`; false
  // (and nothing appended) when it does not fit.
  bool appendItalian(std::string& out, size_t width) const;
  // The length of italian().
  size_t italianSize() const;
  // italian() right-aligned in `width` characters from `at` (or in as many as
  // it needs), blanks before it; returns the place after them.
  char* putItalian(char* at, size_t width) const;

 private:
  int64_t count_ = 0;
};

}  // namespace kob
