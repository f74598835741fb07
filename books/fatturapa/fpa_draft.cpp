// The e-invoice of a journal document read and checked before it is built.
#include "books/fatturapa/fpa_draft.h"

#include "books/einvoice/fel_register.h"
#include "books/fatturapa/fpa_reader.h"
#include "books/fatturapa/fpa_store.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/users/user_login.h"

namespace kob::fatturapa {

namespace {

constexpr int kB2bRight = 15;

const char* const kNoRegister = "Impossibile accedere al registro di fatturazione elettronica";
const char* const kNoOffice = "Impossibile emettere la fattura elettronica\nnon \xE8 stato indicato il codice ufficio";

// The register, the municipalities and the bank codes (the form's BIC),
// and with goods invoices the warehouse's tables, opened when the caller
// has not; the selected area stays.
void openTables(Runtime& rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  const int selected = areas.currentNumber();
  for (const char* alias : {"fel", "com", "abi"})
    if (!areas.find(alias)) (void)data::getArea(rt, alias, false, false);
  if (rt.service<Variables>().logical("MAGA"))
    for (const char* alias : {"trs", "art", "lot", "mag"})
      if (!areas.find(alias)) (void)data::getArea(rt, alias, false, false);
  areas.select(selected);
}

// Whether the party can receive the invoice: a public administration by its
// office code, a business by PEC or recipient code or, when `confirm` says
// so, through the exchange system's box "0000000".
common::Outcome checkRecipient(const common::Confirm& confirm, FpaDraft& d) {
  PartyData& party = d.source.party;
  const bool noCode = trimmed(party.recipientCode).empty();
  if (d.publicAdmin && noCode) return common::Outcome::refused(kNoOffice);
  if (d.publicAdmin || d.source.form.idKind == "C" || !noCode || !trimmed(party.pec).empty())
    return common::Outcome::done();
  if (!confirm || !confirm(kNoAddress)) return common::Outcome::refused("");
  party.recipientCode = "0000000";
  return common::Outcome::done();
}

// The values kept by the record `rec` of the register: the number, the
// note, the detail and the stamp duty.
void takeIssued(Runtime& rt, uint32_t rec, FpaDraft& d) {
  dbf::WorkArea& fel = *rt.service<dbf::WorkAreas>().find("fel");
  const uint32_t back = fel.eof() ? 0 : fel.recno();
  fel.goTo(rec);
  FormData& form = d.source.form;
  form.progressive = fel.text("PROTINV");
  d.extra.note = fel.text("DESCR");
  form.detail = fel.text("DETTAGLIO");
  const Value stamp = fel.get(fel.fieldPos("BOLLI") - 1);
  const double bolli = stamp.isNumber() ? stamp.asNumber() : 0;
  form.stampKind = bolli > 0 ? "S" : bolli < 0 ? "F" : "N";
  form.stampAmount = bolli < 0 ? -bolli : bolli;
  if (back > 0) fel.goTo(back);
}

}  // namespace

common::Outcome FpaDrafts::open(Runtime& rt, const IssueRequest& request, const common::Confirm& confirm,
                                FpaDraft& draft) {
  draft = FpaDraft{};
  draft.request = request;
  openTables(rt);
  if (!rt.service<dbf::WorkAreas>().find("fel")) return common::Outcome::refused(kNoRegister);
  std::string problem;
  if (!FpaSourceReader::read(rt, request.type, request.number, request.date, request.selfInvoice, draft.source,
                             problem))
    return common::Outcome::refused(problem);
  draft.publicAdmin = !request.selfInvoice && draft.source.party.kind == "A";
  if (!draft.publicAdmin && !users::okUte(rt, kB2bRight, false))
    return common::Outcome::refused(users::kNoRightMessage, common::kWarningTitle);
  if (!request.selfInvoice)
    if (common::Outcome out = checkRecipient(confirm, draft); !out.ok()) return out;
  draft.issuedRecord = einvoice::FelRegister::recordOf(rt, "V", padRight(request.type, 2), request.number);
  return common::Outcome::done();
}

common::Outcome FpaDrafts::carryOver(Runtime& rt, FpaDraft& draft) {
  draft.extra = FormExtras{"", Date::today()};
  if (draft.issuedRecord == 0) return common::Outcome::done();
  takeIssued(rt, draft.issuedRecord, draft);
  const std::string& progressive = draft.source.form.progressive;
  if (!FpaStore::sent(rt, progressive)) return common::Outcome::done();
  // Only an invoice the exchange system refused goes again, under the
  // first free number; the refused record stays with its receipt.
  if (!FpaStore::rejected(rt, progressive)) return common::Outcome::refused(kAlreadySent);
  draft.source.form.progressive = FpaStore::nextProgressive(rt);
  if (draft.source.form.progressive <= "00000") return common::Outcome::refused(einvoice::kNumbersExhausted);
  return common::Outcome::done();
}

}  // namespace kob::fatturapa
