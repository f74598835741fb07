// The files linked to a journal document.
#include "books/exchange/linked_files.h"

#include "books/common/data_paths.h"
#include "books/einvoice/stored_memo.h"
#include "books/fatturapa/table_seek.h"
#include "books/exchange/document_view.h"
#include "books/exchange/receipt_name.h"
#include "books/masterdata/masterdata_names.h"
#include "books/exchange/exchange_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::exchange {

namespace {

// Memo fields may be stored compressed. A compressed text that fails to expand gives "", never the
// raw compressed bytes.
std::string memoText(dbf::WorkArea& a, const char* field) {
  const std::string stored = a.text(field);
  if (!einvoice::StoredMemo::compressed(stored)) return stored;
  return einvoice::StoredMemo::expand(stored).value_or("");
}

// The table is opened only when no area has that alias yet. The previously selected area is
// re-selected afterwards, if it still exists, because opening changes the selection.
bool ensureOpen(Runtime& rt, const char* alias) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  if (areas.find(alias)) return true;
  const int selected = areas.currentNumber();
  const bool ok = data::getArea(rt, alias, false, false);
  if (areas.area(selected)) areas.select(selected);
  return ok;
}

}  // namespace

std::vector<LinkedFile> LinkedFiles::collect(const std::string& cls, const std::string& type,
                                             const std::string& number) {
  std::vector<LinkedFile> out;
  // The document part of every key is the type padded to 2 plus the number padded to 6. For
  // example, "FT" and "123" give "FT123   ", and each table's key is a kind letter followed by
  // this.
  const std::string doc = padRight(type, 2) + padRight(number, 6);
  if (ensureOpen(rt_, "fel")) {
    fatturapa::Seek fel(rt_, "fel");
    dbf::WorkArea& a = fel.area();
    for (const char* kind : {"V", "A"}) {
      // cls is compared upper-cased, so "v" selects only "V". Any other non-empty value skips both
      // kinds.
      if (!cls.empty() && upperAscii(cls) != kind) continue;
      // find positions on the first match in index 2. The loop then walks while TIPO+CAUS+NDOC
      // still equals the key, so several register records of one document each add their own
      // entries.
      if (!fel.find(2, kind + doc)) continue;
      for (; !a.eof() && a.text("TIPO") + a.text("CAUS") + a.text("NDOC") == kind + doc; a.skip(1)) {
        const std::string file = trimmed(a.text("NOMEFILE"));
        // One invoice record yields up to three entries (the invoice, the dispatch receipt and the
        // outcome receipt), each only when its memo field is not empty.
        if (!a.text("FILEXML").empty()) out.push_back({1, "Fattura elettronica (" + file + ")", "fel", a.recno()});
        if (!a.text("RICINV").empty())
          out.push_back({2, ReceiptName::kindName(a.text("TIPINV")) + " (" + file + ")", "fel", a.recno()});
        if (!a.text("RICESITO").empty())
          out.push_back({3, ReceiptName::kindName(a.text("TIPESI")) + " (" + file + ")", "fel", a.recno()});
      }
    }
  }
  if (ensureOpen(rt_, "boe")) {
    fatturapa::Seek boe(rt_, "boe");
    dbf::WorkArea& a = boe.area();
    for (const char* kind : {"O", "D"}) {
      if (!boe.find(2, kind + doc)) continue;
      for (; !a.eof() && a.text("TIPO") + a.text("CAUS") + a.text("NDOC") == kind + doc; a.skip(1)) {
        const std::string file = trimmed(a.text("NOMEFILE"));
        // An order record always gives one entry, whatever its fields hold. A delivery-document
        // record gives up to three entries, one for each non-empty field.
        if (std::string(kind) == "O") {
          out.push_back({4, "Ordine (" + file + ")", "boe", a.recno()});
          continue;
        }
        if (!a.text("FILEXML").empty()) out.push_back({5, "DAS (" + file + ")", "boe", a.recno()});
        if (!a.text("RICESITO").empty()) out.push_back({6, "Ricevuta d'esito DAS", "boe", a.recno()});
        if (!a.text("PDF").empty()) out.push_back({7, "PDF DAS", "boe", a.recno()});
      }
    }
  }
  if (ensureOpen(rt_, "all")) {
    fatturapa::Seek all(rt_, "all");
    // Only the first attachment found under "P" plus the document key is listed.
    if (all.find(1, "P" + doc))
      out.push_back({8, "Allegato (" + trimmed(all.text("DESCR")) + "." + trimmed(all.text("TIPOFILE")) + ")", "all",
                     all.area().recno()});
  }
  return out;
}

bool LinkedFiles::show(int kind) {
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  DocumentView view(rt_);
  // Kinds 1 to 3 read the current fel record, which view() positions on the chosen record before
  // calling.
  if (kind >= 1 && kind <= 3) {
    dbf::WorkArea* fel = areas.find("fel");
    if (!fel || fel->eof()) return false;
    if (kind == 1) return view.currentInvoice(false);
    const bool first = kind == 2;
    const std::string receipt = memoText(*fel, first ? "RICINV" : "RICESITO");
    const std::string k = fel->text(first ? "TIPINV" : "TIPESI");
    // A received invoice's receipts are always shown as "MT", whatever TIPINV or TIPESI hold; an
    // issued invoice's receipts use the stored kind.
    return view.receipt(receipt, fel->text("TIPO") == "A" ? "MT" : k);
  }
  if (kind == 4) {
    dbf::WorkArea* boe = areas.find("boe");
    return boe && !boe->eof() && view.order(memoText(*boe, "FILEXML"));
  }
  if (kind == 8) {
    dbf::WorkArea* all = areas.find("all");
    return all && !all->eof() && attachment(all->text("TIPO") + all->text("SUBCODE") + all->text("CODICE"));
  }
  // Kinds 5 to 7, and any unknown kind, show nothing and give false.
  return false;
}

bool LinkedFiles::attachment(const std::string& key) {
  if (!ensureOpen(rt_, "all")) return false;
  {
    fatturapa::Seek all(rt_, "all");
    if (!all.find(1, key) || all.text("ITEM").empty()) {
      forms::msgInfo(rt_, "\nNon trovati file allegati al record corrente\n");
      return false;
    }
  }
  // The key is padded to 9 and split into pieces of 1, 2 and 6 characters. For example, "PFT123"
  // becomes "P", "FT" and "123   ".
  const std::string k = padRight(key, 9);
  if (!callIfRegistered(rt_, masterdata::names::kKobVediAll,
                        {Value::text(k.substr(0, 1)), Value::text(k.substr(1, 2)), Value::text(k.substr(3, 6))}))
    forms::msgExclamation(rt_, "Funzione non ancora disponibile in questa versione del programma");
  // The result is false even when the attachment module opened the file.
  return false;
}

void LinkedFiles::view() {
  const std::vector<LinkedFile> files = collect("", common::DataPaths::variableText(rt_, "MTDOC"),
                                                common::DataPaths::variableText(rt_, "MNDOC"));
  if (files.empty()) {
    forms::msgInfo(rt_, "Non trovati file allegati a questo documento");
    return;
  }
  // The owning table is moved to the stored record number before show reads its current record. If
  // that table is no longer open, show falls back to whatever is current.
  auto open = [&](const LinkedFile& f) {
    if (dbf::WorkArea* a = rt_.service<dbf::WorkAreas>().find(f.alias)) a->goTo(f.record);
    (void)show(f.kind);
  };
  if (files.size() == 1) {
    open(files[0]);
    return;
  }
  std::vector<std::string> labels;
  for (const LinkedFile& f : files) labels.push_back(f.label);
  forms::PickOptions opts;
  opts.top = 10;
  opts.left = 30;
  opts.rows = 4;
  opts.header = "Seleziona il file da visualizzare|Tipo e nome file allegato";
  // The list opens again after each choice and ends when it returns 0. A choice n is 1-based, so
  // it opens files[n-1].
  for (int chosen; (chosen = forms::ArrayPickList(rt_, labels, opts).run()) > 0;)
    open(files[static_cast<size_t>(chosen - 1)]);
}

void registerLinkedFiles(Runtime& rt) {
  rt.functions().add(names::kLinkedFilesView, [](Runtime& rt, Args&) {
    LinkedFiles(rt).view();
    return Value::logical(false);
  });
  rt.functions().add("SHOWFILEALLEG", [](Runtime& rt, Args& a) {
    // A missing or non-numeric argument gives kind 0, which shows nothing.
    const int kind = a.size() > 0 && a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
    (void)LinkedFiles(rt).show(kind);
    return Value::logical(false);
  });
  rt.functions().add(names::kPdfView, [](Runtime& rt, Args& a) {
    (void)LinkedFiles(rt).attachment(a.size() > 0 && a[0].isText() ? a[0].textCopy() : "");
    return Value::logical(false);
  });
}

}  // namespace kob::exchange
