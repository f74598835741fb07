// The warehouse ledger (MASTRINOM) of an article, or of an account or
// party from its warehouse rows. An article's: the rows of `mag` of the
// article up to ADATA (a delivery note's rows by the note's date) whose
// class is I or one the class flags add (goods received notes C with the
// purchase invoices A, delivery notes S with the sales invoices V,
// customer orders O, supplier orders Q), letter not "L", of the warehouse
// and of the document types of the warehouse type when given; the debit
// and credit of the rows before the period carried in RIPDA and RIPAV;
// printed with layout "mastrmg" ("mastr14", the stock-book card, when
// asked; its opening stock is the rows of type "RI"). The filter and walk texts read the typed
// values from variables (TIPCON, CODCON, SOTCON, CLASSI, TIPIMAG, ADATA).
// An account's or party's: its rows of classes A, V, P and I, letter not
// "L", of the sub-account when given, printed with the account ledger's
// layout "mastrin", which reads its rows under the alias `mov`: a second
// copy of `mag` is opened under that alias for the print and closed after
// it (refused while the journal `mov` itself is open).
// `mag` and `tabe` are open; the place of `mag` is put back.
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

// The classes of an account's or party's warehouse ledger.
inline constexpr const char* kAccountClasses = "AVPI";

struct WarehouseLedgerRequest {
  std::string account;  // "M" + article, or "G", "C", "F" + code
  Date from, to;        // empty: the year's bounds
  Value device = Value::text("*");
  bool keepOpen = false;  // part of one output: no messages, the shared FILENAME
  std::string warehouse;  // warehouse number (article) or sub-account, blank: all
  std::string flags = "SSNN";
  std::string warehouseType;  // blank: any (articles only)
  bool carry = true;          // the debit and credit before the period carried
  bool card = false;          // the stock-book card ("mastr14")
};

class WarehouseLedger {
 public:
  // Whether the text (a walk or filter text over `mag`) holds now.
  static bool holds(Runtime& rt, const std::string& text);
  // The classes the flags show.
  static std::string classes(const std::string& flags);
  // The document types of a warehouse type, each two characters and a comma
  // (the filters test "mag->caus + ',' $ TipiMag").
  static std::string typesOf(Runtime& rt, const std::string& warehouseType);
  // Prints the ledger; whether something was printed.
  static bool run(Runtime& rt, const WarehouseLedgerRequest& r);
  // The ledgers of the articles from..to (of the goods group and category
  // when given) into one output `file` (no messages); how many were
  // printed, -1 when the output failed.
  static int multiple(Runtime& rt, const std::string& fromArticle, const std::string& toArticle,
                      WarehouseLedgerRequest r, const std::string& file, const std::string& group = "",
                      const std::string& category = "");
};

}  // namespace kob::stock
