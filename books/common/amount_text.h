// Amounts in the texts of messages, written as an Italian reader writes them:
// a decimal comma and a dot between thousands ("-1.234,56").
//
//   msgStop(rt, "Occorre variare di " + italianAmount(-2) + " euro ...");   // -0,02
//   msgStop(rt, documentError({"Dare", debit}, {"Avere", credit}));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kob::common {

// Whole cents as "1.234,56"; a minus sign in front of a negative amount.
std::string italianAmount(int64_t cents);

// A figure of a document, by the name the user knows it by.
struct NamedAmount {
  std::string_view name;
  int64_t cents = 0;
};

// "Errore nel documento :" followed by the difference of two figures that
// should agree (first minus second), then, on lines of their own, the two
// figures by name, aligned:
//   Errore nel documento :0,01
//
//   Dare  : 100,00
//   Avere :  99,99
std::string documentError(const NamedAmount& first, const NamedAmount& second);

}  // namespace kob::common
