// Paper: names and custom sizes to points.
#include "vorlan/report/paper.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace kob::report {

namespace {

struct NamedSize {
  std::string_view name;
  // Each entry holds the portrait width and height in points.
  double width, height;  // portrait, points
};

constexpr std::array<NamedSize, 12> kSizes = {{{"LETTER", 612, 792},
                                               {"LEGAL", 612, 1008},
                                               {"A3", 841.89, 1190.551},
                                               {"A4", 595.276, 841.89},
                                               {"A5", 419.528, 595.276},
                                               {"B4", 708.661, 1000.63},
                                               {"B5", 498.898, 708.661},
                                               {"EXECUTIVE", 522, 756},
                                               {"US4x6", 288, 432},
                                               {"US4x8", 288, 576},
                                               {"US5x7", 360, 504},
                                               {"COMM10", 297, 684}}};

// 0.03937 × 300 is 11.811 points per millimetre.
constexpr double kCustomPointsPerMm = 0.03937 * 300;

// An ASCII comparison that ignores case, so "a4" matches "A4".
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Reads the number at the start of the text and stops at the first character that is not part of
// it; with no number, 0.
double leadingNumber(std::string_view s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace

PaperSize paperSize(std::string_view paper, bool landscape) {
  while (!paper.empty() && paper.back() == ' ') paper.remove_suffix(1);
  if (!paper.empty() && std::isdigit(static_cast<unsigned char>(paper.front()))) {
    const size_t x = paper.find_first_of("xX");
    const double h = leadingNumber(paper);
    // "34x24" gives height 34 × 11.811 = 401.574 and width 24 × 11.811 = 283.464; without "x" the
    // page is square. Landscape is ignored and the code is −1.
    const double w = x == std::string_view::npos ? h : leadingNumber(paper.substr(x + 1));
    return {w * kCustomPointsPerMm, h * kCustomPointsPerMm, true, -1};
  }
  // Index 3 is A4, used for an empty or unknown name.
  int code = 3;
  for (size_t i = 0; i < kSizes.size(); ++i)
    if (sameName(paper, kSizes[i].name)) code = static_cast<int>(i);
  double w = kSizes[static_cast<size_t>(code)].width, h = kSizes[static_cast<size_t>(code)].height;
  if (landscape) std::swap(w, h);
  return {w, h, false, code};
}

}  // namespace kob::report
