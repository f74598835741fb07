// SelectionName (RAGSOCAZ): the decode of the company fields of form
// "cambio". Beside the company folder's name it writes the company's name of
// its settings (A000), for the company that the form's data root, year and
// code (DATI, ANNO, AZIE) name; blanks when no single folder has that code.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::company {

class SelectionName {
 public:
  static constexpr int kWidth = 30;

  // The company's name of the single folder of `code` in root/year; "" when
  // there is none or several.
  static std::string of(files::FileSystem& fs, std::string_view root, std::string_view year, std::string_view code);

  // Writes it at the right of the field of DESAZ of the running form; true,
  // so that the form goes on.
  static bool show(Runtime& rt);
};

}  // namespace kob::company
