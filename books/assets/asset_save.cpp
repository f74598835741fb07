// SALVAQUOTA, DELECSP and SALVACAT.
#include "books/assets/asset_save.h"

#include <algorithm>

#include "books/assets/asset_data.h"
#include "books/assets/form_access.h"
#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::assets {

namespace {

// The refusal deleteAsset returns, with the warning title, when the item to delete is a main item
// whose inventory number still has sub-items.
constexpr const char* kMainItem =
    "Impossibile eliminare un cespite principale.\n\nEliminare prima i beni subinventariati";

// Every change in this file reaches the tables only through this call, as one document written
// with default WriterOptions. The depreciation run, by contrast, turns askOnLock off.
common::Outcome writeOne(Runtime& rt, const data::Document& doc) {
  data::WriterOptions options;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

// Scans order 5 from the inventory padded to 6 and stops at the first record of that inventory
// with SUBINV above "001". The comparison is by text, so with items "001" and "002" the answer is
// true, and with only "001" it is false.
bool hasSubItems(dbf::WorkArea& csp, const std::string& inventory) {
  data::TableVisit visit(csp);
  csp.setOrder(5);
  const std::string inv = padRight(inventory, 6);
  // The loop condition decides where the scan ends, not the seek result, so a seek landing past
  // the inventory ends the scan at once.
  for (csp.seek(Value::text(inv), true, false); !csp.eof() && csp.text("INVENT") == inv; csp.skip(1))
    if (csp.text("SUBINV") > "001") return true;
  return false;
}

// Names the attachment as DESCR trimmed on the right, a dot, and TIPOFILE trimmed. For example,
// "fattura   " and "pdf" give "fattura.pdf".
std::string attachmentQuestion(dbf::WorkArea& all) {
  return "Esiste il documento\n" + std::string(trimRight(all.text("DESCR"))) + "." + trimmed(all.text("TIPOFILE")) +
         "\nallegato a questo cespite\nConfermi la cancellazione dell'allegato?\n\n(si consiglia di salvarlo prima "
         "di cancellare la registrazione)";
}

// Returns false when csp is not open or the year is definitive. A failed quota save stops the save
// before SAVEGETS. A failed attachment link only shows a message, and the form is still saved.
Value fnSalvaQuota(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp || definitiveYear(rt)) return Value::logical(false);
  PreviousQuota q;
  q.code = v.text("COD");
  q.year = journal::DocumentTypes::currentYear(rt);
  q.protocol = fieldDate(rt, "csp->DATAPROT");
  q.entry = fieldDate(rt, "csp->DATINI");
  q.fund = Cents::of(fieldNumber(rt, "csp->FONDINI"));
  // Only when ESISTE is a true logical does q.before get FONDINI as stored in csp, while q.fund
  // evaluates the expression. A new asset therefore has no before, and savePreviousQuota can then
  // only append a quota.
  if (v.value("ESISTE").isLogical() && v.value("ESISTE").asLogical()) q.before = csp->cents("FONDINI");
  if (!common::tell(rt, savePreviousQuota(rt, q))) return Value::logical(false);
  if (!trimmed(v.text("MPDF")).empty() &&
      !callIfRegistered(rt, masterdata::names::kPdfLink, {Value::text("S"), Value::text("  "), Value::text(q.code)}))
    forms::msgStop(rt, "Allegati: funzione non ancora disponibile.");
  // The code field shows the private COD: the new record takes it here.
  csp->put(csp->fieldPos("CODICE") - 1, Value::text(q.code));
  // The form save is evaluated last, after the quota and CODICE are in place, and its result is
  // what the caller gets.
  return evaluate(rt, "SAVEGETS(.T.)");
}

// Returns false in a definitive year without asking anything. Otherwise the questions are No/Yes
// message boxes, the outcome is shown through tell, and its ok() is returned.
Value fnDeleCsp(Runtime& rt, Args&) {
  if (definitiveYear(rt)) return Value::logical(false);
  const std::string code = rt.service<Variables>().text("COD");
  common::Confirm confirm = [&rt](const std::string& question) { return forms::msgNoYes(rt, question); };
  const common::Outcome out = deleteAsset(rt, code, confirm);
  common::tell(rt, out);
  return Value::logical(out.ok());
}

// Rebuilds FILLER from the slices of the current FILLER: characters 1-5 read as a number, then
// 6-11, 12-17 and 18-23 as text. categoryFiller packs them, and KOB_SALVACODTAB then saves the
// code record.
Value fnSalvaCat(Runtime& rt, Args&) {
  dbf::WorkArea* tabe = data::openArea(rt, "tabe");
  if (!tabe) return Value::logical(false);
  const std::string filler = categoryFiller(fieldNumber(rt, "Val(SubStr(tabe->filler,1,5))"),
                                            fieldString(rt, "SubStr(tabe->filler,6,6)"),
                                            fieldString(rt, "SubStr(tabe->filler,12,6)"),
                                            fieldString(rt, "SubStr(tabe->filler,18,6)"));
  tabe->put(tabe->fieldPos("FILLER") - 1, Value::text(filler));
  return evaluate(rt, "KOB_SALVACODTAB()");
}

}  // namespace

// Uses the later of the protocol and entry dates. An asset whose later date falls in the current
// year or after gets nothing. For example, entry in year Y-1 with the current year Y gives a quota
// keyed year Y-1, dated 31 December of Y-1.
common::Outcome savePreviousQuota(Runtime& rt, const PreviousQuota& q) {
  const Date later = std::max(q.protocol, q.entry);
  if (later.empty() || later.year() >= q.year) return common::Outcome::done();
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!sfa) return common::Outcome::refused("Archivio delle quote di ammortamento non aperto.");
  const std::string year = std::to_string(q.year - 1);
  const Date yearEnd = Date::fromYmd(q.year - 1, 12, 31);
  data::Document doc;
  {
    data::TableVisit visit(*sfa);
    sfa->setOrder(1);
    // The key is the code padded to 6 followed by the previous year. With no such quota, one for
    // the whole earlier fund is appended.
    if (!sfa->seek(Value::text(padRight(q.code, 6) + year), false, false) || !sfa->found()) {
      doc.append("sfa", {{"CODICE", Value::text(q.code)},
                         {"ANNO", Value::text(year)},
                         {"DATA", Value::date(yearEnd)},
                         {"QUOTA", amountValue(q.fund)}});
    } else if (q.before && *q.before != q.fund && sfa->cents("QUOTA") == *q.before &&
               sfa->date("DATA") == yearEnd) {
      doc.replace("sfa", sfa->recno(), {{"QUOTA", amountValue(q.fund)}});
    }
  }
  // When nothing was appended or replaced, no write happens and the result is done.
  return doc.empty() ? common::Outcome::done() : writeOne(rt, doc);
}

// csp and sfa must be open, while all is optional: without it no attachment is looked for. Every
// refusal returns before anything is written.
common::Outcome deleteAsset(Runtime& rt, const std::string& code, const common::Confirm& confirm) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return common::Outcome::refused("Archivi dei cespiti non aperti.");
  data::Document doc;
  {
    data::TableVisit visit(*csp);
    csp->setOrder(1);
    if (!csp->seek(Value::text(padRight(code, 6)), false, false) || !csp->found())
      return common::Outcome::refused("Cespite " + code + " inesistente.");
    // A record with SUBINV up to "001" counts as a main item and is kept while sub-items exist. A
    // sub-item is deleted without this check.
    if (csp->text("SUBINV") <= "001" && hasSubItems(*csp, csp->text("INVENT")))
      return common::Outcome::refused(kMainItem, common::kWarningTitle);
    // The asset's record number is kept for the replace and erase at the end, after the attachment
    // and quota tables have been visited.
    const uint32_t asset = csp->recno();
    if (dbf::WorkArea* all = data::openArea(rt, "all")) {
      data::TableVisit av(*all);
      all->setOrder(1);
      // The attachment key is "S" plus two spaces plus the code padded to 6.
      if (all->seek(Value::text("S  " + padRight(code, 6)), false, false) && all->found()) {
        // A No to the attachment question abandons the whole deletion, and the document built so
        // far is never written.
        if (!confirm(attachmentQuestion(*all))) return common::Outcome{true, {}, common::kWarningTitle, {}};
        doc.erase("all", all->recno());
      }
    }
    if (!confirm("Confermi la cancellazione definitiva?"))
      return common::Outcome{true, {}, common::kWarningTitle, {}};
    data::TableVisit sv(*sfa);
    sfa->setOrder(1);
    const std::string key = padRight(code, 6);
    // Walks every quota of the asset, of any year. Each is blanked in CODICE and ANNO and then
    // erased, as YearQuotas::remove does.
    for (sfa->seek(Value::text(key), true, false); !sfa->eof() && sfa->text("CODICE") == key; sfa->skip(1)) {
      doc.replace("sfa", sfa->recno(), {{"CODICE", Value::text("")}, {"ANNO", Value::text("")}});
      doc.erase("sfa", sfa->recno());
    }
    doc.replace("csp", asset, {{"CODICE", Value::text("")}});
    doc.erase("csp", asset);
  }
  // The attachment, the quotas and the asset go in this single write.
  return writeOne(rt, doc);
}

void registerAssetSaves(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("SALVAQUOTA", fnSalvaQuota);
  f.add("DELECSP", fnDeleCsp);
  f.add("SALVACAT", fnSalvaCat);
}

}  // namespace kob::assets
