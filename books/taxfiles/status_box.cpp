// The status box of a communication of the current company.
#include "books/taxfiles/status_box.h"

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/first_record.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/alert.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kStatuses[] = {"N", "P", "T", ""};

std::string currentStatus(Runtime& rt, const char* field) {
  data::TableVisit iva(rt, "iva");
  iva->setOrder(0);
  iva->goTop();
  return iva->eof() ? std::string() : trimmed(iva->text(field));
}

Value statusScreen(Runtime& rt, const char* field) {
  const std::string now = currentStatus(rt, field);
  forms::AlertSpec box;
  box.text = "Attualmente la comunicazione risulta essere " + statusCds(now) + "\xA7\xA7Imposta il nuovo status:";
  box.captions = {" NON TENUTA ", " PRONTA ", " TRASMESSA ", " NON PRONTA "};
  box.selected = statusButton(now);
  const int chosen = forms::Alert(rt, box).run();
  if (chosen >= 1 && chosen <= 4) common::tell(rt, setCommunicationStatus(rt, field, statusOfButton(chosen)));
  return Value::logical(false);
}

Value withTables(Runtime& rt, const char* field, bool multiPurpose) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7iva")) return Value::logical(false);
  const char kept = common::codeRecordChar(rt, "A102", "FILLER", 3);
  if (multiPurpose && kept != ' ' && kept != 'S')
    common::tell(rt, common::Outcome::refused("\xA7\xA7" "Azienda esclusa dalla Comunicazione dati rilevanti ai fini IVA"
                                              "\xA7" "Controllare anagrafica azienda\xA7"));
  else
    (void)statusScreen(rt, field);
  (void)rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(false);
}

Value fnPrg5741(Runtime& rt, Args&) { return withTables(rt, "PRONTA", false); }
Value fnPrg5931(Runtime& rt, Args&) { return withTables(rt, "PRONTA_COR", true); }

}  // namespace

int statusButton(const std::string& status) {
  for (int i = 0; i < 3; ++i)
    if (status == kStatuses[i]) return i + 1;
  return 1;
}

std::string statusOfButton(int n) { return n >= 1 && n <= 4 ? kStatuses[n - 1] : ""; }

common::Outcome setCommunicationStatus(Runtime& rt, const char* field, const std::string& status) {
  return writeFirstRecord(rt, "iva", {{field, Value::text(status)}},
                          {{"ANNO", Value::text(trimmed(rt.service<Variables>().text("CODAN")))}});
}

void registerStatusBoxes(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg5741, fnPrg5741);
  f.add(names::kPrg5931, fnPrg5931);
}

}  // namespace kob::taxfiles
