// FpaGoodsRows: the item rows of an e-invoice read from the warehouse rows
// (`mag`) of the document instead of its journal rows: articles with their
// code, name, unit, quantity, period and lot, account rows with the
// account's name, description rows as they stand, each with the delivery
// note it came from. The tables `mag`, `art`, `lot` and `pdc` are read and
// left where they stood.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "books/fatturapa/fpa_source.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class FpaGoodsRows {
 public:
  // Fills a row's VAT data from its stored code.
  using VatOf = std::function<void(SourceRow& row)>;

  // True when the warehouse is on (or the company is "777"), `mag` and
  // `art` are open and the document has item rows there ("J", or "I" for a
  // self-invoice); `rows` then holds them, in the order they were entered.
  // Company "777" names each article with the description of the payment
  // term its row's `SCONTO` starts with, reads the article's contribution
  // account from `CPART` (when `art` has it) and links no line to a note.
  static bool read(Runtime& rt, const DocumentData& d, const std::string& fundAccount, const std::string& stampAccount,
                   const VatOf& vatOf, std::vector<SourceRow>& rows);

  // Whether the warehouse rows and transport data belong to the e-invoice:
  // the warehouse is on or the company code is "777".
  static bool warehouseInvoices(Runtime& rt);
  static bool specialCompany(Runtime& rt);

  // A description row citing a delivery note ("nnn/...  del dd/mm/yyyy").
  static bool citesNote(const std::string& text);
};

}  // namespace kob::fatturapa
