// The payment-timeliness index of the received invoices.
#include "books/exchange/payment_timeliness.h"

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/common/journal_row.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::exchange {

using common::MovField;

namespace {

std::string textIn(const einvoice::XmlDocument& doc, const char* path, xml::Node from = {}) {
  return trimmed(einvoice::textAt(doc, path, from).value_or(""));
}

std::string supplierName(const einvoice::XmlDocument& doc) {
  xml::Node s = doc.first("CedentePrestatore");
  const std::string name = textIn(doc, "DatiAnagrafici/Anagrafica/Denominazione", s);
  if (!name.empty()) return name;
  return trimmed(textIn(doc, "DatiAnagrafici/Anagrafica/Nome", s) + " " +
                 textIn(doc, "DatiAnagrafici/Anagrafica/Cognome", s));
}

// The payment dates of a document: the journal rows that refer to it, in
// key order; nothing when none refers to a date of the period.
std::optional<std::vector<Date>> paymentsOf(Runtime& rt, const std::string& type, const std::string& number, Date from,
                                            Date to) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return std::nullopt;
  mov->setOrder(5);
  const std::string key = type + number;
  if (!mov->seek(Value::text(key), true, false) || mov->eof() ||
      mov->text(MovField::kRefType) + mov->text(MovField::kRefNumber) != key)
    return std::nullopt;
  // The period check rests on the reference date of the first journal row of the document in key
  // order; get takes a position one less than the one fieldPos gives.
  const Date referred = mov->get(mov->fieldPos(MovField::kRefDate) - 1).asDate();
  if (referred < from || referred > to) return std::nullopt;
  std::vector<Date> dates;
  // Every row with the same type and number adds its date, in key order, so the payments later
  // pair with the instalments in that order.
  for (; !mov->eof() && mov->text(MovField::kRefType) + mov->text(MovField::kRefNumber) == key; mov->skip(1))
    dates.push_back(mov->get(mov->fieldPos(MovField::kDate) - 1).asDate());
  return dates;
}

// Text fields are cut to the widths 8 and 80 before they are written; askOnLock is turned off, so
// the result of write alone says whether the table was written.
bool writeRows(Runtime& rt, const std::vector<TimelinessRow>& rows) {
  data::Document doc;
  for (const TimelinessRow& r : rows)
    doc.append("itp", {{"FATT", Value::text(r.invoice.substr(0, 8))},
                       {"FORN", Value::text(r.supplier.substr(0, 80))},
                       {"DATAFT", Value::date(r.invoiceDate)},
                       {"SCAD", Value::date(r.due)},
                       {"RATA", Value::number(r.amount.amount(), 12, 2)},
                       {"DPAG", Value::date(r.paid)},
                       {"GDIF", Value::number(r.days, 4, 0)},
                       {"BASE", Value::number(r.base.amount(), 32, 2)}});
  data::WriterOptions options;
  options.askOnLock = false;
  return data::DocumentWriter(rt, options).write(doc).ok();
}

// The period starts as the current calendar year and becomes the year of CODAN when that text
// gives a positive number (atoi gives 0 for text that is not a number). Both dates are declared in
// a private scope so the form can edit them; they are then read back through vars.
void printIndex(Runtime& rt) {
  Variables& vars = rt.service<Variables>();
  PrivateScope scope(rt);
  scope.declare("DADATA", Value::date(Date::fromYmd(Date::today().year(), 1, 1)));
  scope.declare("ADATA", Value::date(Date::fromYmd(Date::today().year(), 12, 31)));
  const int year = std::atoi(common::DataPaths::variableText(rt, "CODAN").c_str());
  if (year > 0) {
    vars.assign("DADATA", Value::date(Date::fromYmd(year, 1, 1)));
    vars.assign("ADATA", Value::date(Date::fromYmd(year, 12, 31)));
  }
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "dadtadt");
  if (!form) {
    forms::msgStop(rt, "Maschera del periodo (dadtadt) non disponibile.", "ERRORE");
    return;
  }
  if (!forms::dataEntry(rt, *form)) return;
  // The closer is created before the tables are opened, so the areas netAprFile opens belong to
  // it.
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7mov\xA7" "fel\xA7*itp")) return;
  const std::vector<TimelinessRow> rows =
      PaymentTimeliness::collect(rt, vars.value("DADATA").asDate(), vars.value("ADATA").asDate(), Date::today());
  if (rows.empty()) {
    forms::msgExclamation(rt, "Non trovati documenti idonei\nnel periodo indicato", "ATTENZIONE");
    return;
  }
  if (!writeRows(rt, rows)) {
    forms::msgStop(rt, "Archivio di lavoro non scritto.", "ERRORE");
    return;
  }
  // itp is opened by netAprFile and written by writeRows; it is selected and moved to its top so
  // the report reads it from the first row.
  dbf::WorkArea* itp = rt.service<dbf::WorkAreas>().find("itp");
  rt.service<dbf::WorkAreas>().select(itp->number());
  (void)itp->goTop();
  // CAZIENDA and CANNO are declared for the layout's headings.
  scope.declare("CAZIENDA", Value::text(trimmed(common::codeRecordField(rt, "A000", "DESCR").value_or(""))));
  scope.declare("CANNO", Value::text(common::DataPaths::variableText(rt, "CODAN")));
  report::PrintRequest request;
  request.layout = "itmppag";
  request.device = Value::text("*");
  request.message = "Indice tempestivit\xE0 pagamenti";
  (void)report::dataPrint(rt, request);
}

Value fnIndTempPag(Runtime& rt, Args&) {
  printIndex(rt);
  return Value::nil();
}

// The index of the layout's summary: the text of base / amount, blank when
// the amount is 0.
Value fnItpIndex(Runtime&, Args& a) {
  // An argument that is missing or not a number counts as 0. For example, base 3000 and amount
  // 1000 give 3.00, and an amount of 0 gives a blank text.
  const double base = a.size() > 0 && a[0].isNumber() ? a[0].asNumber() : 0;
  const double amount = a.size() > 1 && a[1].isNumber() ? a[1].asNumber() : 0;
  const std::optional<double> i = PaymentTimeliness::index(Cents::of(base), Cents::of(amount));
  return i ? Value::number(roundHalfAway(*i, 2), 12, 2) : Value::text("");
}

}  // namespace

// Payments pair with the instalments of all DatiPagamento blocks in document order. Payments left
// over are ignored, and instalments beyond the last payment stay unpaid.
std::vector<TimelinessRow> PaymentTimeliness::rowsOf(const einvoice::XmlDocument& doc, const std::string& invoice,
                                                     const std::vector<Date>& payments, Date today) {
  std::vector<TimelinessRow> out;
  xml::Node body = doc.first("FatturaElettronicaBody");
  // A missing or unreadable invoice date leaves an empty Date, which is also the fallback of each
  // due date.
  const Date invoiceDate = einvoice::xsDate(textIn(doc, "DatiGenerali/DatiGeneraliDocumento/Data", body)).value_or(Date());
  const std::string supplier = supplierName(doc);
  size_t next = 0;
  for (xml::Node pay = body.first_child(); pay; pay = pay.next_sibling()) {
    if (std::string_view(pay.name()) != "DatiPagamento") continue;
    for (xml::Node d = pay.first_child(); d; d = d.next_sibling()) {
      if (std::string_view(d.name()) != "DettaglioPagamento") continue;
      TimelinessRow r;
      r.invoice = invoice;
      r.supplier = supplier;
      r.invoiceDate = invoiceDate;
      r.due = einvoice::xsDate(textIn(doc, "DataScadenzaPagamento", d)).value_or(invoiceDate);
      const std::string amount = textIn(doc, "ImportoPagamento", d);
      r.amount = Cents::of(amount.empty() ? 0.0 : parseNumber(amount));
      if (next < payments.size()) r.paid = payments[next++];
      // An instalment of 500.00 paid 10 days after its due date gives days 10 and base 5000.00.
      // Paid 3 days early, it gives -3 and -1500.00. Unpaid, it counts up to today.
      r.days = (r.paid.empty() ? today : r.paid).julian() - r.due.julian();
      r.base = r.amount * r.days;
      out.push_back(r);
    }
  }
  return out;
}

std::optional<double> PaymentTimeliness::index(Cents totalBase, Cents totalAmount) {
  // A total amount of 0 gives nothing and never reaches the division.
  if (totalAmount == Cents()) return std::nullopt;
  return totalBase.amount() / totalAmount.amount();
}

// The whole register is scanned in order 0. Rows keep the register's order, and an invoice with no
// stored file or with a file that does not parse adds no row and shows nothing.
std::vector<TimelinessRow> PaymentTimeliness::collect(Runtime& rt, Date from, Date to, Date today) {
  std::vector<TimelinessRow> rows;
  data::TableVisit fel(rt, "fel");
  if (!fel) return rows;
  fel->setOrder(0);
  for (fel->goTop(); !fel->eof(); fel->skip(1)) {
    // Only live records of kind "A" are considered, and paymentsOf decides whether the period
    // holds them.
    if (fel->deleted() || fel->text("TIPO") != "A") continue;
    const std::string type = fel->text("CAUS"), number = fel->text("NDOC");
    const std::optional<std::vector<Date>> payments = paymentsOf(rt, type, number, from, to);
    if (!payments) continue;
    const std::optional<std::string> file = einvoice::FelRegister::storedFile(*fel);
    einvoice::XmlDocument doc;
    std::string problem;
    if (!file || !doc.parse(*file, problem)) continue;
    for (TimelinessRow& r : rowsOf(doc, type + number, *payments, today)) rows.push_back(std::move(r));
  }
  return rows;
}

void registerPaymentTimeliness(Runtime& rt) {
  rt.functions().add("INDTEMPPAG", fnIndTempPag);
  rt.functions().add("ITPINDICE", fnItpIndex);
}

}  // namespace kob::exchange
