// The pick lists of the e-invoice data form.
#include "books/fatturapa/fpa_picklists.h"

#include <algorithm>
#include <vector>

#include "books/common/journal_row.h"
#include "books/fatturapa/form_variables.h"
#include "books/fatturapa/fpa_form.h"
#include "books/fatturapa/table_seek.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/console/console.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::fatturapa {

using common::MovField;

namespace {

// Look-up functions return .F.
Value no() { return Value::logical(false); }

// The choice put into the field, then Enter; false as a look-up must.
Value chosen(Runtime& rt, const std::string& value) {
  // The value goes into `_VAR` and Enter is queued, so the form takes the choice as if it had been
  // typed.
  rt.service<Variables>().assign("_VAR", Value::text(value));
  rt.service<Console>().queue().push(key::kEnter);
  return no();
}

// The index (0-based) of the row chosen from `rows`; nothing when left.
std::optional<size_t> pick(Runtime& rt, const std::vector<std::string>& rows, const std::string& header,
                           const std::string& title) {
  forms::PickOptions opts;
  opts.rows = 10;
  // With a header, the list header is "title|header"; otherwise it is just the title.
  opts.header = header.empty() ? title : title + "|" + header;
  opts.anchor = forms::activeAnchor(rt);
  const int n = forms::ArrayPickList(rt, rows, opts).run();
  // The list returns 1 for the first row. Zero or an out-of-range number means nothing was chosen;
  // 3 gives index 2.
  if (n <= 0 || static_cast<size_t>(n) > rows.size()) return std::nullopt;
  return static_cast<size_t>(n - 1);
}

// The look-up's own result is ignored, so these always return .F.
Value lookup(Runtime& rt, const char* table, const char* header, const char* title, int width) {
  (void)forms::lookupIntoField(rt, {table, header, title, width});
  return no();
}

// The last argument is the width of the code put into the field, as each table needs.
Value lkpTDocFel(Runtime& rt, Args&) { return lookup(rt, "TAB_TD", "Cod.  Descrizione", "Selezione tipo documento", 4); }
Value lkpTipoOrdine(Runtime& rt, Args&) { return lookup(rt, "TAB_TO", "", "Selezione tipo ordine", 1); }
Value lkpCPagFel(Runtime& rt, Args&) { return lookup(rt, "TAB_TP", "Cod.   Descrizione", "Selezione tipo pagamento", 4); }
Value lkpBolFel(Runtime& rt, Args&) { return lookup(rt, "TAB_TB", "Cod.   Descrizione", "Selezione tipo bollo", 1); }

Value lkpFel(Runtime& rt, Args&) {
  std::vector<std::string> rows, keys;
  {
    Seek fel(rt, "fel");
    if (!fel.open()) return no();
    // Order 2 seeked on "V" lists only issued invoices, and the scan stops when TIPO changes.
    // `keys` matches `rows` index by index and holds the untrimmed type and number together.
    if (fel.find(2, "V"))
      for (dbf::WorkArea& a = fel.area(); !a.eof() && fel.text("TIPO") == "V"; a.skip(1)) {
        rows.push_back(fel.text("CAUS") + " " + fel.text("NDOC") + "  " + trimmed(fel.text("NOMEFILE")));
        keys.push_back(fel.text("CAUS") + fel.text("NDOC"));
      }
  }
  if (rows.empty()) {
    forms::msgInfo(rt, "Nessuna fattura elettronica emessa nel registro");
    return no();
  }
  const std::optional<size_t> n = pick(rt, rows, "Documento Nome file", "Selezione fattura elettronica");
  return n ? chosen(rt, keys[*n]) : no();
}

Value lkpFile(Runtime& rt, Args& a) {
  // The width comes from the first argument when it is a positive number, otherwise 60.
  // Directories, hidden names and names longer than the width are left out.
  const size_t width = a.size() > 0 && a[0].isNumber() && a[0].asNumber() > 0 ? static_cast<size_t>(a[0].asNumber()) : 60;
  std::string problem;
  const std::string folder = FpaForm::attachmentsFolder(rt, problem);
  if (folder.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return no();
  }
  std::vector<std::string> rows;
  for (const files::DirEntry& e : rt.service<files::FileSystem>().list(folder))
    if (!e.isDir && !e.name.empty() && e.name[0] != '.' && e.name.size() <= width) rows.push_back(e.name);
  std::sort(rows.begin(), rows.end());
  if (rows.empty()) {
    forms::msgInfo(rt, "Nessun file da allegare nella cartella\n" + folder);
    return no();
  }
  const std::optional<size_t> n = pick(rt, rows, "", "Seleziona il file da allegare");
  // The name is padded to the field's width before it is put in.
  return n ? chosen(rt, padRight(rows[*n], width)) : no();
}

Value lkpDocV(Runtime& rt, Args& a) {
  // The type is trimmed and then padded to 2.
  const std::string type = padRight(a.size() > 0 && a[0].isText() ? trimmed(a[0].textCopy()) : std::string(), 2);
  const std::string typed = trimmedVariable(rt, "_VAR");
  // A typed number of 1 to 6 digits is zero-padded to 6 and used as the starting point ("45"
  // becomes "000045"). Anything else starts at the type's first document.
  const std::string from = digitsOnly(typed) && !typed.empty() && typed.size() <= 6
                               ? std::string(6 - typed.size(), '0') + typed
                               : std::string();
  // A party code in `MEXCLIFOR` limits the list to that party's movements.
  const std::string party = trimmedVariable(rt, "MEXCLIFOR");
  static const Picture picture = Picture::parse("@E 99,999,999.99");
  std::vector<std::string> rows, numbers;
  {
    Seek mov(rt, "mov");
    if (!mov.open()) return no();
    // The rows are read in order 3 from the seek on type plus starting number, and the scan stops
    // when the type changes.
    mov.area().setOrder(3);
    (void)mov.area().seek(Value::text(type + from), true, false);
    for (dbf::WorkArea& m = mov.area(); !m.eof() && mov.text(MovField::kType) == type; m.skip(1)) {
      if (!party.empty() && trimmed(mov.text(MovField::kCode)) != party) continue;
      // Debit and credit are added and rounded to two decimals, then shown with the "@E" picture.
      const double total = roundHalfAway(mov.number(MovField::kDebit) + mov.number(MovField::kCredit), 2);
      const std::string amount = stdlib::transformText(rt, Value::number(total, 12, 2), picture);
      rows.push_back(mov.text(MovField::kType) + " " + mov.text(MovField::kNumber) + "  " +
                     mov.date(MovField::kDate).format("dd/mm/yyyy") + "  " + amount);
      // `numbers` matches `rows` index by index; only the document number is put into the field.
      numbers.push_back(mov.text(MovField::kNumber));
    }
  }
  if (rows.empty()) {
    forms::msgInfo(rt, "Nessun documento di tipo " + trimmed(type) + " da selezionare");
    return no();
  }
  const std::optional<size_t> n = pick(rt, rows, "N.Docum.  Data Mov.        Importo", "Selezione documento");
  return n ? chosen(rt, numbers[*n]) : no();
}

Value lkpTipLink(Runtime& rt, Args&) {
  (void)callIfRegistered(rt, masterdata::names::kLkpTab,
                         {Value::text("C"), Value::text("SubStr(tabe->filler, 1, 1) == 'V'")});
  return no();
}

}  // namespace

// These names are the ones the data form calls by name.
void registerFpaPickLists(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("LKPTDOCFEL", lkpTDocFel);
  f.add("LKPTIPOORDINE", lkpTipoOrdine);
  f.add("LKPCPAGFEL", lkpCPagFel);
  f.add("LKPBOLFEL", lkpBolFel);
  f.add("LKPFEL", lkpFel);
  f.add("LKPFILE", lkpFile);
  f.add("LKPDOCV", lkpDocV);
  f.add("KOB_FELLKPTIPLINK", lkpTipLink);
}

}  // namespace kob::fatturapa
