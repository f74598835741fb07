// Numbering and storing of issued e-invoices.
#include "books/fatturapa/fpa_store.h"

#include <algorithm>
#include <vector>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/previous_register.h"
#include "books/einvoice/stored_memo.h"
#include "platform/core/text.h"
#include "books/common/data_paths.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/document_writer.h"

namespace kob::fatturapa {

namespace {

// The record "V" + number of `fel`, 0 when none; the area keeps its place.
uint32_t issuedRecord(dbf::WorkArea& fel, const std::string& progressive) {
  // The caller's order and record are saved first because the seek below changes both. At end of
  // file `back` is 0, and no record is restored afterwards.
  const int order = fel.order();
  const uint32_t back = fel.eof() ? 0 : fel.recno();
  fel.setOrder(einvoice::FelRegister::kByNumber);
  // For progressive "00012" the key is "V00012". A failed seek gives 0, which every caller reads
  // as "no issued record", so a found record is taken to be numbered from 1.
  const uint32_t found = fel.seek(Value::text("V" + progressive), false, false) ? fel.recno() : 0;
  fel.setOrder(order);
  // Only a record that was current before the seek is returned to. An area that was at end of file
  // stays wherever the seek and the order change left it.
  if (back > 0) fel.goTo(back);
  return found;
}

}  // namespace

// The result is the larger of the two registers' next numbers. std::max on strings compares text,
// so "00100" beats "00099" only because both have the same width.
std::string FpaStore::nextProgressive(Runtime& rt) {
  // `previous` is built before either lookup and lives until the return, so its lifetime covers
  // both registers.
  einvoice::PreviousRegister previous(rt);
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  std::string next = einvoice::FelRegister::nextIssuedNumber(rt, "fel");
  // Last year's register is consulted only when an area named "oldfel" is open. Otherwise the
  // number comes from `fel` alone.
  if (areas.find("oldfel")) next = std::max(next, einvoice::FelRegister::nextIssuedNumber(rt, "oldfel"));
  return next;
}

std::string FpaStore::fileName(const std::string& vatNumber, const std::string& progressive) {
  // Only the VAT number is trimmed. For example " 01234567890 " with "00012" gives
  // "IT01234567890_00012.xml".
  return "IT" + trimmed(vatNumber) + "_" + progressive + ".xml";
}

namespace {

// The fields of the issued record of that number; empty texts when none.
std::vector<std::string> issuedFields(Runtime& rt, const std::string& progressive,
                                      std::initializer_list<const char*> names) {
  // There is one empty slot per requested name, in order. A missing area or record therefore still
  // returns a vector of the requested size, and callers may index it without checking.
  std::vector<std::string> out(names.size());
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  const uint32_t rec = fel ? issuedRecord(*fel, progressive) : 0;
  if (rec == 0) return out;
  // issuedRecord has already restored the caller's position. This function moves to the found
  // record, reads it, and restores that position again in the same way.
  const uint32_t back = fel->eof() ? 0 : fel->recno();
  fel->goTo(rec);
  size_t i = 0;
  // Values are trimmed, so a field holding only blanks counts as empty in sent().
  for (const char* f : names) out[i++] = trimmed(fel->text(f));
  if (back > 0) fel->goTo(back);
  return out;
}

}  // namespace

bool FpaStore::sent(Runtime& rt, const std::string& progressive) {
  // Any one of the four fields being non-blank makes the record sent. No record, or four blank
  // fields, means not sent.
  const std::vector<std::string> f = issuedFields(rt, progressive, {"IDFT", "PROTSDI", "TIPINV", "TIPESI"});
  return std::any_of(f.begin(), f.end(), [](const std::string& v) { return !v.empty(); });
}

bool FpaStore::rejected(Runtime& rt, const std::string& progressive) {
  // Slot 0 exists even when no record is found and then holds "", so the result is false in that
  // case.
  return issuedFields(rt, progressive, {"TIPINV"})[0] == "NS";
}

common::Outcome FpaStore::store(Runtime& rt, const IssuedInvoice& inv) {
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return common::Outcome::refused("Impossibile accedere al registro di fatturazione elettronica");
  // The check runs before anything is built, so a sent record is never touched and the caller gets
  // the fixed kAlreadySent text.
  if (sent(rt, inv.progressive)) return common::Outcome::refused(kAlreadySent);
  // NOMEFILE is the upper-cased file name, e.g. "IT01234567890_00012.XML". The XML is stored
  // compressed. DESCR and DETTAGLIO are padded to 40 and 100 characters.
  data::FieldValues fields = {{"TIPO", Value::text("V")},
                              {"DTRASM", Value::date(inv.sentDate)},
                              {"PROTINV", Value::text(inv.progressive)},
                              {"CAUS", Value::text(inv.docType)},
                              {"NDOC", Value::text(inv.docNumber)},
                              {"NOMEFILE", Value::text(upperAscii(fileName(inv.vatNumber, inv.progressive)))},
                              {"FILEXML", Value::text(einvoice::StoredMemo::compress(inv.xml))},
                              {"DESCR", Value::text(padRight(inv.note, 40))},
                              {"DETTAGLIO", Value::text(padRight(inv.detail, 100))},
                              {"BOLLI", Value::number(inv.stamp)}};
  data::Document doc;
  // An existing "V" record of this number is replaced with these fields; otherwise a new one is
  // appended. Either way the change goes through the single writer call below.
  if (const uint32_t rec = issuedRecord(*fel, inv.progressive)) doc.replace("fel", rec, fields);
  else doc.append("fel", fields);
  common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  // A failure that carries no message of its own gets a generic one, so a failed outcome always
  // explains itself to the user.
  if (!out.ok() && out.message.empty()) out.message = "Registro delle fatture elettroniche non aggiornato.";
  return out;
}

}  // namespace kob::fatturapa
