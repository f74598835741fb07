// DocumentTypes: what the journal reads of a document type (code-table
// record "C" + type + " "): the class (FILLER position 1), the numbering
// span (position 10, "M" monthly, anything else annual) and the warehouse
// number (positions 3-4); the automatic accounts "U001".."U035" (FILLER
// 1-6) and the bounds of the current year CODAN. Every read works on the
// open `tabe` and leaves its order and record as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

struct TypeInfo {
  char cls = ' ';
  char span = ' ';
  std::string warehouse;  // "01" when blank
  bool annual() const { return span != 'M'; }
};

// Classes kept in the warehouse table `mag`.
bool warehouseClass(char cls);

class DocumentTypes {
 public:
  // The type record; nothing when the type or `tabe` is missing.
  static std::optional<TypeInfo> find(Runtime& rt, std::string_view type);
  // WHATCLASDOC: the class, " " for a missing type (after "§Tipo documento
  // inesistente§" titled "ERRORE").
  static char classOf(Runtime& rt, std::string_view type);
  // CONTOAUTO: the account of automatic account `code` ("001".."035"),
  // blank (6 blanks) when missing; with `warn` a missing account is said.
  static std::string autoAccount(Runtime& rt, std::string_view code, bool warn = true);
  // Company setting "A900", DESCR position 6 "S": the company keeps open items.
  static bool keepsOpenItems(Runtime& rt);
  // The current year CODAN (0 when not set), its 1 January and 31 December.
  static int currentYear(Runtime& rt);
  static Date yearStart(Runtime& rt);
  static Date yearEnd(Runtime& rt);
};

}  // namespace kob::journal
