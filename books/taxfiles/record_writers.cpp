// The records written by name to the open file of the private handle H:
// SCRIVIRECB (record "B" of the open `iva` record), SCRIVIRECM (progressive,
// total, due date: record "M" of the current company) and SCRIVIRECV (form
// code, due date, progressive: record "V" of that ready form). Each returns
// whether the record was made and written whole.
#include "books/taxfiles/annual_vat.h"
#include "books/taxfiles/f24_file.h"
#include "books/taxfiles/named_steps.h"
#include "books/taxfiles/taxfiles_names.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "platform/files/handles.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {

namespace {

bool writeToH(Runtime& rt, const std::string& record, const std::string& problem) {
  const Value* h = rt.service<Variables>().find("H");
  if (record.empty() || !problem.empty() || !h || !h->isNumber()) return false;
  files::HandleTable& handles = rt.service<files::HandleTable>();
  files::HandleTable::Handle* file = handles.find(static_cast<int>(h->asNumber()));
  if (!file) return false;
  std::error_code ec;
  const size_t done = file->file.writeAt(file->position, record.data(), record.size(), ec);
  file->position += done;
  if (ec) handles.setError(ec);
  return done == record.size();
}

long numberArg(const Args& a, int i) { return a[i].isNumber() ? static_cast<long>(a[i].asNumber()) : 0; }

Value fnScriviRecB(Runtime& rt, Args&) {
  if (!data::openArea(rt, "iva")) return Value::logical(false);
  std::string problem;
  const std::string b = annualVatRecordB(rt, problem);
  return Value::logical(writeToH(rt, b, problem));
}

Value fnScriviRecM(Runtime& rt, Args& a) {
  std::string problem;
  const Cents total = Cents::of(a[1].isNumber() ? a[1].asNumber() : 0);
  const std::string m = f24RecordM(rt, numberArg(a, 0), total, a[2].isDate() ? a[2].asDate() : Date(), problem);
  return Value::logical(writeToH(rt, m, problem));
}

Value fnScriviRecV(Runtime& rt, Args& a) {
  const std::string code = a[0].isText() ? trimmed(a[0].asText()) : std::string();
  const Date due = a[1].isDate() ? a[1].asDate() : Date();
  if (!data::openArea(rt, "f24")) return Value::logical(false);
  for (const F24Form& f : readyF24Forms(rt, due, due)) {
    if (trimmed(f.code) != code) continue;
    std::string problem;
    const std::string v = f24RecordV(f, taxpayerId(rt), numberArg(a, 2), problem);
    return Value::logical(writeToH(rt, v, problem));
  }
  return Value::logical(false);
}

}  // namespace

void registerRecordWriters(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kScriviRecB, fnScriviRecB);
  f.add(names::kScriviRecM, fnScriviRecM);
  f.add(names::kScriviRecV, fnScriviRecV);
}

}  // namespace kob::taxfiles
