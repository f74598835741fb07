// The demo company's warehouse documents.
#include "tools/demodata/demo_warehouse.h"

#include "books/common/pending_rows.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/invoices/invoice_save.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/warehouse/document_transform.h"
#include "books/warehouse/lots.h"
#include "books/warehouse/mag_record.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_save.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

using warehouse::MagEditRow;
using warehouse::WarehouseWrite;

// One goods row of kind "M" at code " 22": amount is quantity times price through Cents, VAT is
// 22% of that, e.g. 20 × 6.5 = 130.00 with VAT 28.60, 300 × 0.85 = 255.00 with VAT 56.10.
MagEditRow goods(const char* article, double quantity, double price, const char* lot) {
  MagEditRow r;
  r.kind = "M";
  r.code = article;
  r.quantity = quantity;
  r.price = price;
  r.amount = Cents::of(quantity * price).amount();
  r.vatCode = " 22";
  r.vat = Cents::of(r.amount).percent(22).amount();
  r.lot = lot;
  return r;
}

// The key takes the type padded to 2, the next number of that type on `date` and the type's class.
// Number and party kind are fixed when the write is built, not when it is saved.
WarehouseWrite document(Runtime& rt, const std::string& type, Date date, const std::string& party,
                        std::vector<MagEditRow> rows) {
  WarehouseWrite w;
  w.key = {date, padRight(type, 2), journal::Numbering::next(rt, type, date), journal::DocumentTypes::classOf(rt, type)};
  // The sales side gets party kind "C" and auto account "005" for VAT; every other class gets "F"
  // and "003".
  w.head.partyKind = warehouse::isSalesSide(w.key.cls) ? "C" : "F";
  w.head.party = party;
  w.head.refDate = date;
  w.rows = std::move(rows);
  w.vatAccount = journal::DocumentTypes::autoAccount(rt, warehouse::isSalesSide(w.key.cls) ? "005" : "003", false);
  w.ndVatAccount = journal::DocumentTypes::autoAccount(rt, "025", false);
  return w;
}

// One lot row with its expiry, written through the document writer; true only when the write
// succeeds.
bool addLot(Runtime& rt, const char* article, const char* lot, Date expiry) {
  data::Document doc;
  doc.append("lot", {{"CODART", Value::text(article)}, {"CODLOT", Value::text(lot)}, {"SCADENZA", Value::date(expiry)}});
  return data::DocumentWriter(rt).write(doc).ok();
}

// The goods invoice: its warehouse rows go with the journal rows.
bool addInvoice(Runtime& rt, Date date) {
  // Invoice of type "V " to customer 000001; its first row uses lot L2026A, so addLot must run
  // first.
  WarehouseWrite w = document(rt, "V ", date, "000001", {goods("000001", 20, 6.5, "L2026A"), goods("000002", 300, 0.85, "")});
  data::Document rows;
  // The warehouse changes are collected, not written. They are parked with their check in
  // PendingRows under the document key, so the invoice save writes them along with its own rows.
  warehouse::WarehouseSave::addChanges(rt, w, rows);
  common::PendingRows& pending = rt.service<common::PendingRows>();
  pending.key = w.key.text();
  pending.rows = std::move(rows);
  pending.checks.push_back(warehouse::WarehouseSave::check(w));
  invoices::InvoiceHeader h;
  h.key = w.key;
  h.partyKind = "C";
  h.partyCode = "000001";
  h.paymentCode = "001";
  h.dueDate = date.plusDays(30);
  // Totals come from the rows: 130.00 + 255.00 = 385.00 taxable and 28.60 + 56.10 = 84.70 VAT,
  // posted as one VAT line.
  Cents taxable, vat;
  for (const MagEditRow& r : w.rows) {
    taxable += Cents::of(r.amount);
    vat += Cents::of(r.vat);
  }
  const std::vector<invoices::VatLine> lines = {{"G", "800101", "", "", " 22", "", taxable.amount(), vat.amount()}};
  // The headless console fails any question it has no key for. Four queued Enters answer the
  // save's prompts. Both the keys and the pending rows are cleared whatever the result, so none
  // leak into later steps.
  KeyQueue& keys = rt.service<Console>().queue();
  for (int i = 0; i < 4; ++i) keys.push(key::kEnter);
  const bool written = invoices::InvoiceSave::save(rt, h, lines).ok();
  keys.clear();
  pending.clear();
  return written;
}

// A transformation of every suspended document of `source` in the period
// into documents of `target` dated `date`, by the warehouse's own run.
bool transform(Runtime& rt, const char* source, const char* target, Date from, Date to, Date date) {
  // Source and target types are padded to 2, and the first number is the target type's next one.
  // Suspended documents of the source in [from, to] are gathered; a source of class 'O' goes
  // through the order run, any other class through the plain run.
  warehouse::TransformRequest r;
  r.sourceType = padRight(source, 2);
  r.targetType = padRight(target, 2);
  r.from = from;
  r.to = to;
  r.date = date;
  r.firstNumber = warehouse::nextDocumentNumber(rt, warehouse::docType(rt, r.targetType));
  const std::vector<warehouse::SourceDocument> sources = warehouse::suspendedDocuments(rt, r);
  const bool orders = journal::DocumentTypes::classOf(rt, r.sourceType) == 'O';
  return (orders ? warehouse::runOrderTransform(rt, r, sources) : warehouse::runTransform(rt, r, sources)).ok();
}

}  // namespace

bool DemoWarehouse::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Documenti di magazzino dell'azienda " + std::string(company::PilotDemo::kCode);
  // The scope lasts until return, so the tables opened next are the demo company's for `year`.
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art\xA7lot\xA7trs\xA7mov\xA7mag")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  // A missing `mag` area does not stop the run; only one holding records marks the documents as
  // present.
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (mag && mag->table().recCount() > 0) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  const int y = std::stoi(std::string(year));
  // Every date of the run falls in April of `year`; the lot expires on 31 March of the following
  // year.
  auto on = [y](int day) { return Date::fromYmd(y, 4, day); };
  bool ok = addLot(rt, "000001", "L2026A", Date::fromYmd(y + 1, 3, 31));
  // The three documents are of three different types: a received note, a delivery note and an
  // order.
  const std::vector<WarehouseWrite> notes = {
      document(rt, "CI", on(1), "000003", {goods("000001", 100, 4.2, "L2026A"), goods("000002", 2000, 0.4, "")}),
      document(rt, "S ", on(8), "000001", {goods("000001", 10, 6.5, "L2026A"), goods("000002", 500, 0.85, "")}),
      document(rt, "OC", on(9), "000002", {goods("000001", 40, 6.5, "")})};
  int saved = 0;
  // `ok` is chained, so after the first failure no later document is written.
  for (const WarehouseWrite& w : notes) {
    ok = ok && warehouse::WarehouseSave::write(rt, w).ok();
    saved += ok ? 1 : 0;
  }
  // This second "S " note is built only after the first has been saved, so its number is taken
  // afterwards.
  ok = ok && warehouse::WarehouseSave::write(rt, document(rt, "S ", on(15), "000004", {goods("000002", 120, 0.85, "")})).ok();
  ok = ok && addInvoice(rt, on(20));
  // The note of the first week invoiced in a deferred run; the order
  // delivered by a note. That note and the one of the 15th stay to be
  // invoiced.
  ok = ok && transform(rt, "S ", "V ", on(1), on(8), on(25));
  // The order transformation covers the whole of April and is dated the 26th, after the deferred
  // invoicing of the 25th.
  ok = ok && transform(rt, "OC", "S ", on(1), on(30), on(26));
  // Lots are rebuilt last, after every movement has been written.
  ok = ok && warehouse::Lots::rebuild(rt, "").ok();
  report.push_back(what + (ok ? ": 5 documenti creati, fatturazione differita e evasione dell'ordine eseguite"
                              : ": documento non memorizzato"));
  return ok;
}

}  // namespace kob::demodata
