// DataPaths: the folders of the company archives under the data root
// (`ThisApp():cDatPath`, kept normalised: "/" separators and a final "/"):
//   year folder     root + "2024"
//   company folder  root + "2024/" + name + "." + code   (e.g. "pilota.999")
//   common folder   root + "spool/"
//   current folder  the table engine's default folder (the open company's)
// and the switch of the table engine's default folder between them.
//
// On a case-sensitive disk a company folder is found whatever the case of its
// name ("PILOTA.999" and "pilota.999" alike); folders this program creates are
// named in lower case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::common {

// Width of the data-root field of the forms (DATI, 40 characters).
inline constexpr size_t kRootWidth = 40;

class DataPaths {
 public:
  explicit DataPaths(Runtime& rt) : rt_(rt) {}

  // Trimmed, "\" turned into "/", a final "/" added; "" and "mem:" unchanged.
  static std::string normalize(std::string_view path);
  // A year or code argument as text: numbers without decimals, texts trimmed.
  static std::string argText(const Value& v);
  // The named variable's value as argText gives it; "" when there is none.
  static std::string variableText(Runtime& rt, std::string_view name);

  std::string root() const;
  void setRoot(std::string_view root) const;  // stored normalised
  std::string yearFolder(std::string_view year) const;
  std::string build(std::string_view year, std::string_view folder) const;
  std::string common(std::string_view file = {}) const;
  // The current data folder: the table engine's default folder, the
  // company and year folder once a company is open.
  std::string current() const;

  // Makes build(year, folder) the default folder, with the name of the
  // company folder as it exists on disk when it differs only in case;
  // returns the previous default folder.
  std::string set(std::string_view year, std::string_view folder) const;

 private:
  Runtime& rt_;
};

}  // namespace kob::common
