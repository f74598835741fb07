// The fonts the console may draw with: the installed families of fixed
// pitch that cover Latin-1 (the Western character set), whose names do not
// begin with "@". The installed faces come from fontconfig when the program
// was built with it; the filter works on any list of descriptions.
//
//   auto families = FontCatalog::usable(FontCatalog::installed());
//   auto chosen = FontCatalog::resolve("Lucida Console", families);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob {

// One installed face as the system describes it.
struct FontFace {
  std::string family;
  bool fixedPitch = false;
  bool latin1 = false;  // holds every letter of Latin-1
  std::string file;     // empty in descriptions made by hand
};

// A family name and whether it replaced a family not installed.
struct FontChoice {
  std::string family;
  bool fellBack = false;
};

class FontCatalog {
 public:
  static constexpr const char* kDefaultFamily = "DejaVu Sans Mono";

  // The installed faces (empty without fontconfig).
  static std::vector<FontFace> installed();
  // The family names of `faces` the console may use, sorted, each once.
  static std::vector<std::string> usable(const std::vector<FontFace>& faces);
  // `wanted` when it is among `families` (any case; blank: the default),
  // else the default family with fellBack set.
  static FontChoice resolve(std::string_view wanted, const std::vector<std::string>& families);
  // The file of the regular face of a usable family; empty when none.
  static std::string fileOf(std::string_view family, const std::vector<FontFace>& faces);
  // The message for a stored family that is no longer installed.
  static std::string fallbackText(std::string_view wanted);
};

}  // namespace kob
