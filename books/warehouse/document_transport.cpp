// The transport data of a document, read and written.
#include "books/warehouse/document_transport.h"

#include <ctime>

#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

// A transport variable, its field of `trs` and its width.
struct TransportField {
  const char* variable;
  const char* field;
};

constexpr TransportField kFields[] = {{"MDATA", "DTRAS"},    {"MORA", "OTRAS"},     {"MCOLLI", "NCOLLI"},
                                      {"MCAUSALE", "CTRAS"}, {"MTRASP", "CURA"},    {"MPORTO", "PORTO"},
                                      {"MTARGA", "TARGA"},   {"MVETTORE", "VETTORE"}, {"MASPETTO", "ASPETTO"}};

std::string timeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

// The value of a transport variable the editor left, else the starting one.
Value startingValue(Runtime& rt, const TransportField& f, const std::string& type, Date date) {
  // Only when LDATITRASP is set are the values left by the editor used; a variable that is not
  // found still falls back to the starting value below.
  const bool typed = rt.service<Variables>().logical("LDATITRASP");
  // The editor keeps the transport date in MDTRASP and uses MDATA for the document's own date, so
  // MDATA's value is looked up under MDTRASP.
  const std::string variable = std::string(f.variable) == "MDATA" ? "MDTRASP" : f.variable;
  if (typed)
    if (const Value* v = rt.service<Variables>().find(variable)) return *v;
  const std::string name = f.variable;
  if (name == "MDATA") return Value::date(date);
  if (name == "MORA") return Value::text(timeNow());
  if (name == "MCOLLI") return Value::number(0);
  // Type "SD" starts with the deposit-return reason, and every other type starts with the sale
  // reason.
  if (name == "MCAUSALE") return Value::text(type == "SD" ? "RESO C/DEPOSITO" : "VENDITA");
  // MTRASP, MPORTO, MTARGA, MVETTORE and MASPETTO start blank.
  return Value::text("");
}

}  // namespace

// Declares all nine variables without opening `trs`, so a layout printed without transport data
// still finds each of them.
common::Outcome transportUnused(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mag) {
  const std::string type = mag.text("CAUS");
  const Date date = mag.date("DATA");
  for (const TransportField& f : kFields) scope.declare(f.variable, startingValue(rt, f, type, date));
  return common::Outcome::done();
}

// False when `trs` cannot be opened; otherwise the key is type + number, sought under order 1.
bool transportExists(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit trs(rt, "trs");
  if (!trs) return false;
  trs->setOrder(1);
  return trs->seek(Value::text(type + number), false, false) && trs->found();
}

common::Outcome transportForPrint(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mag) {
  const std::string type = mag.text("CAUS"), number = mag.text("NDOC");
  const Date date = mag.date("DATA");
  if (!data::openArea(rt, "trs")) return common::Outcome::refused("Archivio dati di trasporto non aperto.");
  // A missing record is written once, from the same values transportUnused would declare, so later
  // prints read back what this one printed.
  if (!transportExists(rt, type, number)) {
    data::FieldValues fields = {{"CAUS", Value::text(type)}, {"NDOC", Value::text(number)}};
    for (const TransportField& f : kFields) fields.emplace_back(f.field, startingValue(rt, f, type, date));
    data::Document doc;
    doc.append("trs", std::move(fields));
    const common::Outcome written = common::Outcome::of(data::DocumentWriter(rt).write(doc));
    // A failed write stops here, before any variable is declared.
    if (!written.ok()) return written;
  }
  data::TableVisit trs(rt, "trs");
  trs->setOrder(1);
  (void)trs->seek(Value::text(type + number), false, false);
  // The variables take the stored field values of `trs`, not the editor's variables.
  for (const TransportField& f : kFields) scope.declare(f.variable, trs->value(f.field));
  return common::Outcome::done();
}

}  // namespace kob::warehouse
