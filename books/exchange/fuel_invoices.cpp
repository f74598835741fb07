// The list of fuel invoices with their plates.
#include "books/exchange/fuel_invoices.h"

#include "books/common/code_record.h"
#include "books/einvoice/fel_register.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::exchange {
namespace {

// A record is listed only when it is a received ("A") invoice whose stored file can be read and
// contains the fuel marker. A stored file that cannot be read leaves the record out instead of
// stopping the list.
bool fuelRecord(dbf::WorkArea& fel) {
  if (fel.text("TIPO") != "A") return false;
  const std::optional<std::string> file = einvoice::FelRegister::storedFile(fel);
  return file && FuelInvoices::isFuel(*file);
}

Value fnEleFatCarb(Runtime& rt, Args&) {
  // The closer restores the work areas on every return, including the early nil return when the
  // register cannot be opened.
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "fel")) return Value::nil();
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  rt.service<dbf::WorkAreas>().select(fel->number());
  fel->setOrder(einvoice::FelRegister::kByNumber);
  (void)fel->setFilter("tipo == 'A' .and. fuel", [fel] { return Value::logical(fuelRecord(*fel)); });
  (void)fel->goTop();
  PrivateScope scope(rt);
  // CAZIENDA is a private variable, so the layout can read it while printing, and it is released
  // when the scope ends at the return.
  scope.declare("CAZIENDA", Value::text(trimmed(common::codeRecordField(rt, "A000", "DESCR").value_or(""))));
  report::PrintRequest request;
  request.layout = "elftcrb";
  request.device = Value::text("*");
  request.message = "Elenco fatture carburanti";
  (void)report::dataPrint(rt, request);
  return Value::nil();
}

Value fnGetTarga(Runtime& rt, Args&) {
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  einvoice::XmlDocument doc;
  std::string problem;
  const std::optional<std::string> file = fel && !fel->eof() ? einvoice::FelRegister::storedFile(*fel) : std::nullopt;
  // No register, a register at end of file, an unreadable stored file and a parse failure all give
  // the 20 blanks the layout expects.
  if (!file || !doc.parse(*file, problem)) return Value::text(std::string(20, ' '));
  return Value::text(FuelInvoices::plate(doc));
}

}  // namespace

bool FuelInvoices::isFuel(const std::string& invoiceText) {
  return upperAscii(invoiceText).find("GASOLIO AUTO") != std::string::npos;
}

std::string FuelInvoices::plate(const einvoice::XmlDocument& doc) {
  xml::Node kind = doc.first("TipoDato");
  // Only the first TipoDato is examined. If its text lacks "TARGA", the plate is blank even when a
  // later TipoDato holds it.
  if (!kind || std::string(kind.text().get()).find("TARGA") == std::string::npos) return std::string(20, ' ');
  // The plate is the next element sibling; any text or comment nodes in between are skipped.
  xml::Node value = kind.next_sibling();
  while (value && value.type() != xml::kElement) value = value.next_sibling();
  // The value is trimmed, cut to 20 and padded to 20. For example, " AB123CD " becomes "AB123CD"
  // followed by 13 blanks.
  return padRight(trimmed(value ? value.text().get() : "").substr(0, 20), 20);
}

void registerFuelInvoices(Runtime& rt) {
  rt.functions().add("ELEFATCARB", fnEleFatCarb);
  rt.functions().add("GETTARGA", fnGetTarga);
}

}  // namespace kob::exchange
