// The open deposit notes of the previous year carried into the new one
// (the end of M_PRG23): the rows of the document types of warehouse type
// "D" without a transformation reference, each old note numbered anew
// from 000001 under the type "R" + the old type's last character, dated 1
// January, its delivery-note reference itself, and (unless the old type is
// already "RD" or "R0".."R9") headed by a row that names the old note. The
// current rows of those types are replaced by the carried ones in one
// write. A carry-over done once (a row of delivery-note type "RD") is
// refused. Shows nothing; the question reaches it as a Confirm.
#pragma once

#include <vector>

#include "books/common/outcome.h"
#include "books/stock/stock_sums.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::stock {

class DepositCarry {
 public:
  static constexpr const char* kDone =
      "Importazione delle bolle in conto/deposito\xA7" "effettuata gi\xE0 precedentemente.\xA7L'operazione non \xE8 ripetibile";
  static constexpr const char* kQuestion =
      "Confermi la generazione dei movimenti\xA7" "di rilevazione delle rimanenze\xA7" "del magazzino conto deposito\xA7"
      "nell'esercizio corrente?";

  // The open deposit rows of the previous year's `mag`, every field kept.
  static std::vector<data::FieldValues> openRows(dbf::WorkArea& oldMag, WarehouseTypes& types);
  // `mag` (open exclusively) given the carried rows of `year`.
  static common::Outcome carry(Runtime& rt, const std::vector<data::FieldValues>& rows, int year,
                               const common::Confirm& confirm);
};

}  // namespace kob::stock
