// Amounts in Italian words.
#include "vorlan/util/amount_words.h"

#include <array>
#include <cmath>

#include "platform/core/number.h"

namespace kob::util {

namespace {

// Indexed by digit value; index 0 is empty, so a zero units or hundreds digit adds nothing.
constexpr std::array<std::string_view, 10> kUnits = {"",      "uno",  "due",   "tre",  "quattro",
                                                     "cinque", "sei", "sette", "otto", "nove"};
// Words for 10 to 19, indexed by the units digit when the tens digit is 1.
constexpr std::array<std::string_view, 10> kTeens = {
    "dieci",       "undici", "dodici",      "tredici",    "quattordici",
    "quindici",    "sedici", "diciassette", "diciotto",   "diciannove"};
// Indexed by the tens digit; 0 and 1 are empty because a tens digit of 1 goes through kTeens.
constexpr std::array<std::string_view, 10> kTens = {"",          "",         "venti",   "trenta",
                                                    "quaranta",  "cinquanta", "sessanta", "settanta",
                                                    "ottanta",   "novanta"};

// Whole parts from this value up do not fit the four groups of three digits and give "".
constexpr double kLimit = 1e12;

// A position past the end or a non-digit character counts as 0, so the blanks of a padded group
// read as zeros.
int digitAt(std::string_view group, size_t i) {
  if (i >= group.size()) return 0;
  char c = group[i];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// One group of thousands: 1 gives `one`, more gives its words and `many`.
std::string groupWords(int value, std::string_view digits, std::string_view one,
                       std::string_view many) {
  if (value == 0) return {};
  // A group worth exactly 1 takes the singular form ("mille", not "unomila"); a group worth 0 adds
  // nothing.
  if (value == 1) return std::string(one);
  return threeDigitWords(digits) + std::string(many);
}

}  // namespace

std::string threeDigitWords(std::string_view group) {
  int h = digitAt(group, 0), t = digitAt(group, 1), u = digitAt(group, 2);
  std::string out;
  if (h > 0) {
    if (h > 1) out.append(kUnits[static_cast<size_t>(h)]);
    out.append("cento");
  }
  // With a tens digit of 1 the teen word already holds the units: "118" gives "cento" + kTeens[8]
  // = "centodiciotto".
  if (t == 1) {
    out.append(kTeens[static_cast<size_t>(u)]);
    return out;
  }
  if (t > 1) {
    std::string_view tens = kTens[static_cast<size_t>(t)];
    // Before "uno" and "otto" the tens word drops its last vowel: "021" gives "vent" + "uno" =
    // "ventuno".
    if (u == 1 || u == 8) tens.remove_suffix(1);
    out.append(tens);
  }
  out.append(kUnits[static_cast<size_t>(u)]);
  return out;
}

std::string numberWords(double value) {
  if (!std::isfinite(value) || value < 0) return {};
  double whole = std::trunc(value);
  if (whole >= kLimit) return {};
  std::string digits = formatFixed(whole, 12, 0);  // right-aligned, blanks in front
  for (char& c : digits)
    if (c == ' ') c = '0';
  auto part = [&](size_t i) { return std::string_view(digits).substr(i * 3, 3); };
  // Worked example: 1234 pads to "000000001234"; the groups 0, 0, 1 and 234 give "" + "" + "mille"
  // + "duecentotrentaquattro".
  auto valueOf = [&](size_t i) { return digitAt(part(i), 0) * 100 + digitAt(part(i), 1) * 10 + digitAt(part(i), 2); };
  std::string out = groupWords(valueOf(0), part(0), "unmiliardo", "miliardi") +
                    groupWords(valueOf(1), part(1), "unmilione", "milioni") +
                    groupWords(valueOf(2), part(2), "mille", "mila");
  // The units group has no singular form, so a value of 1 here reads "uno".
  if (valueOf(3) > 0) out += threeDigitWords(part(3));
  return out.empty() ? "zero" : out;
}

std::string euroWords(double amount) {
  if (!std::isfinite(amount) || amount < 0) return {};
  // Rounding comes before truncating, so 0.999 becomes 1.00 and reads "uno/00".
  double cents = roundHalfAway(amount, 2);
  std::string fixed = formatFixed(cents, 20, 2);  // "...nnnn.cc"
  size_t point = fixed.find('.');
  if (point == std::string::npos) return {};
  std::string words = numberWords(std::trunc(cents));
  // Empty when the euros reach kLimit.
  if (words.empty()) return {};
  return words + "/" + fixed.substr(point + 1, 2);
}

}  // namespace kob::util
