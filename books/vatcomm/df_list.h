// DfList: "Elenco fatture" of an invoice-data file of the register.
//   the view  "ivatel/ricevute/elenco.xml": the stored text with the
//             style-sheet instruction naming the list sheet of its side
//             ("ElencoDTE.xsl" for sales, "ElencoDTR.xsl" for purchases, in
//             the "ricevute" folder), a child "Id" numbered from 0 added to
//             every "IdFiscaleIVA" and one numbered from 1 to every
//             "DatiGenerali";
//   the print layout "elencdf" into "ivatel/" + the file's name +
//             "_elenco.pdf": one line per invoice (position, counterpart,
//             document type, number, date, taxable and tax of its summaries)
//             and the totals of the file.
// A stored text that cannot be read is refused and nothing is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

struct DfListLine {
  int position = 0;
  std::string party;               // name (program's characters), else identifier
  std::string type, number, date;  // TipoDocumento, Numero, dd/mm/yyyy
  Cents taxable, tax;
};

class DfList {
 public:
  explicit DfList(Runtime& rt) : rt_(rt) {}
  // The view's text, its instruction naming `href`; nothing when unreadable.
  static std::optional<std::string> numbered(const std::string& stored, const std::string& href);
  // The invoices of the stored text, in document order; nothing when unreadable.
  static std::optional<std::vector<DfListLine>> lines(const std::string& stored);
  // The printed lines of the record: heading and one line per invoice, totals.
  static std::vector<std::string> printed(const LiqRecord& r, const std::vector<DfListLine>& lines);
  // Both written; done with the paths in the note.
  common::Outcome show(const LiqRecord& r) const;

 private:
  Runtime& rt_;
};

}  // namespace kob::vatcomm
