// The settlement communication of a final settlement, stored in `liq`.
#include "books/vat/ivp_generate.h"

#include "books/vat/ivp_figures.h"
#include "books/vat/ivp_front.h"
#include "books/vat/liq_period.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"

namespace kob::vat {
namespace {

// A missing variable yields a static empty Value, so callers test its type without a null check
// and the reference stays valid after return.
const Value& variable(Runtime& rt, const char* name) {
  static const Value none;
  const Value* v = rt.service<Variables>().find(name);
  return v ? *v : none;
}

Cents centsOf(Runtime& rt, const char* name) {
  const Value& v = variable(rt, name);
  // A missing or non-numeric variable counts as zero cents.
  return v.isNumber() ? Cents::of(v.asNumber()) : Cents();
}

// 5 gives "05" and 25 gives "25".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The record and version the communication is written to.
struct Slot {
  uint32_t recno = 0;  // the record replaced; 0: a new one
  char version = '0';
};

// The version of the period `prefix` (year + period) in the open `liq`.
std::optional<Slot> slotOf(dbf::WorkArea& liq, const std::string& prefix, const common::Confirm& overwrite) {
  liq.setOrder(1);
  uint32_t last = 0;
  // Records of order 1 whose PROTINV begins with the prefix are walked, and `last` ends on the
  // last of them in key order, which holds the highest version.
  for ((void)liq.seek(Value::text(prefix), true, false); !liq.eof() && liq.text("PROTINV").rfind(prefix, 0) == 0;
       liq.skip(1))
    last = liq.recno();
  // No record for the period gives a new record with version '0'.
  if (last == 0) return Slot{};
  (void)liq.goTo(last);
  const std::string key = liq.text("PROTINV");
  // The version is the fifth character, after two of year and two of period. A shorter key reads
  // as '0'.
  const char version = key.size() >= 5 ? key[4] : '0';
  // Only a record with no receipt and a NOMEFILE not starting "ACCORPATA " is offered for
  // overwriting. Refusing, or a record that is not free, takes the next version: last "25034"
  // gives "25035".
  const bool free = liq.text("RICINV").empty() && liq.text("NOMEFILE").rfind("ACCORPATA ", 0) != 0;
  if (free && overwrite("Esiste gi\xE0 una comunicazione del periodo\ndi liquidazione selezionato:\nVuoi sovrascriverla?"))
    return Slot{last, version};
  if (version >= '9') return std::nullopt;
  return Slot{0, static_cast<char>(version + 1)};
}

}  // namespace

common::Outcome IvpGenerate::run(Runtime& rt, const common::Confirm& overwrite, std::vector<std::string>& notes) {
  const Date last = variable(rt, "MDATFIN").asDate();
  const Value& ltrim = variable(rt, "LTRIM");
  IvpInputs in;
  in.quarter = ltrim.isLogical() && ltrim.asLogical();
  // For a quarter, the month of MDATFIN is divided by 3: March gives 1, June 2, September 3, and
  // December gives 4, which is written 5.
  in.period = in.quarter ? (last.month() / 3 == 4 ? 5 : last.month() / 3) : last.month();
  in.carried = centsOf(rt, "MNIVAP");
  in.previousYearCredit = centsOf(rt, "MNIVAAP");
  in.taxCredits = centsOf(rt, "MNCREDIMP");
  IvpFile file;
  file.year = last.year();
  file.front = ivpFront(rt);
  file.key = "00001";  // checked with the company's data before `liq` is opened
  file.modules.push_back(ivpFigures(VatAccumulator::fromArray(variable(rt, "AIVA")), in, notes));
  // This first check refuses incomplete company data before `liq` is touched.
  if (common::Outcome o = file.check(); !o.ok()) return o;

  auto& areas = rt.service<dbf::WorkAreas>();
  const int previous = areas.currentNumber();
  // An area already open under `liq` is closed so that getArea opens it afresh for this run.
  if (dbf::WorkArea* open = areas.find("liq")) areas.close(open->number());
  if (!data::getArea(rt, "liq", false, true))
    return common::Outcome::refused("Archivio delle liquidazioni non disponibile: comunicazione non memorizzata.");
  dbf::WorkArea& liq = *areas.find("liq");
  // The destructor closes `liq` and reselects the previous area on every return from here on,
  // refusals and write failures included.
  struct Close {
    dbf::WorkAreas& a;
    int number, previous;
    ~Close() {
      a.close(number);
      a.select(previous);
    }
  } close{areas, liq.number(), previous};

  // Year 2025 with the second quarter gives "25" + "22" = "2522".
  const std::string prefix = twoDigits(file.year % 100) + liqPeriodCode({in.period, in.quarter});
  const std::optional<Slot> slot = slotOf(liq, prefix, overwrite);
  if (!slot)
    return common::Outcome::refused("Il periodo ha gi\xE0 dieci versioni della comunicazione:\nnon \xE8 possibile generarne un'altra.");
  file.key = prefix + slot->version;
  // The check is repeated with the final key.
  if (common::Outcome o = file.check(); !o.ok()) return o;

  data::FieldValues fields{{"DTRASM", Value::date(Date::today())},
                           {"PROTINV", Value::text(file.key)},
                           {"NOMEFILE", Value::text(ivpFileName(file.front, file.key))},
                           {"FILEXML", Value::text(file.text())}};
  data::Document doc;
  // A slot with a record number replaces that record in place, keeping its version. Otherwise a
  // new record is appended.
  if (slot->recno)
    doc.replace("liq", slot->recno, std::move(fields));
  else
    doc.append("liq", std::move(fields));
  const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
  if (!out.ok())
    return common::Outcome::of(out).endWith("Comunicazione della liquidazione non memorizzata.");
  return common::Outcome::done();
}

}  // namespace kob::vat
