// The status box of a communication of the current company.
#include "books/taxfiles/status_box.h"

#include <map>

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/company_facts.h"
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

// The index is the button number minus one, so button 1 is "N", 2 "P", 3 "T" and 4 the blank
// status that goes with the NON PRONTA caption.
constexpr const char* kStatuses[] = {"N", "P", "T", ""};

// Reads the first `iva` record in natural order; an empty table gives the blank status.
std::string currentStatus(Runtime& rt, const char* field) {
  data::TableVisit iva(rt, "iva");
  iva->setOrder(0);
  iva->goTop();
  return iva->eof() ? std::string() : trimmed(iva->text(field));
}

// An answer outside 1-4 writes nothing. The box always returns false, whatever is chosen.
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

// When the tables cannot be opened it returns without any message. Otherwise every work area is
// closed at the end, whether the status was set or refused.
Value withTables(Runtime& rt, const char* field, bool multiPurpose) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7iva")) return Value::logical(false);
  const char kept = common::codeRecordChar(rt, "A102", "FILLER", 3);
  // Only the multi-purpose communication is checked: character 3 of A102 FILLER must be blank or
  // 'S'. The annual one never looks at it.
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

// Only the first three statuses are compared, so a blank or unknown status preselects button 1.
// For example "T" gives 3.
int statusButton(const std::string& status) {
  for (int i = 0; i < 3; ++i)
    if (status == kStatuses[i]) return i + 1;
  return 1;
}

// For example, 4 gives the blank status, and 0 or 5 also give it.
std::string statusOfButton(int n) { return n >= 1 && n <= 4 ? kStatuses[n - 1] : ""; }

namespace {

// When `iva` is empty, nothing is read into `held`, so every lookup finds "" and each non-empty
// card value is filled in.
data::FieldValues identityFromCard(Runtime& rt) {
  std::map<std::string, std::string> held;
  {
    data::TableVisit iva(rt, "iva");
    iva->setOrder(0);
    iva->goTop();
    if (!iva->eof())
      for (const char* name : {"RAGSOC", "COGNOME", "NOME", "CFISC", "PIVA", "CODATT"}) held[name] = trimmed(iva->text(name));
  }
  const auto card = [&](const char* key, const char* name) { return settingField(rt, key, name); };
  data::FieldValues out;
  const auto fill = [&](const char* name, const std::string& value) {
    // A field is added only when the record's own value is blank and the card's value is not, so
    // an existing identity is never overwritten.
    if (held[name].empty() && !value.empty()) out.push_back({name, Value::text(value)});
  };
  // The name is taken only when the record has neither a company name nor a surname. A100 FILLER
  // starting with "S" splits A000 DESCR and FILLER into surname and name; otherwise both are
  // joined with one space.
  if (held["RAGSOC"].empty() && held["COGNOME"].empty()) {
    if (firstChars(card("A100", "FILLER"), 1) == "S") {
      fill("COGNOME", trimmed(card("A000", "DESCR")));
      fill("NOME", trimmed(card("A000", "FILLER")));
    } else {
      fill("RAGSOC", trimmed(trimmed(card("A000", "DESCR")) + " " + trimmed(card("A000", "FILLER"))));
    }
  }
  fill("CFISC", firstChars(card("A002", "FILLER"), 16));
  fill("PIVA", firstChars(card("A002", "DESCR"), 11));
  // Padding A003 DESCR to 24 keeps substr(18, 6) in range for a short text. For example, a
  // 20-character text gives its last two characters, trimmed.
  fill("CODATT", trimmed(padRight(card("A003", "DESCR"), 24).substr(18, 6)));
  return out;
}

}  // namespace

common::Outcome setCommunicationStatus(Runtime& rt, const char* field, const std::string& status) {
  data::FieldValues fields{{field, Value::text(status)}};
  // A communication made ready takes the company's identity from its card
  // where it holds none of its own.
  if (std::string_view(field) == "PRONTA" && status == "P") {
    data::FieldValues identity = identityFromCard(rt);
    fields.insert(fields.end(), identity.begin(), identity.end());
  }
  // The trimmed CODAN variable goes to writeFirstRecord as ANNO, in a field set separate from the
  // written fields.
  return writeFirstRecord(rt, "iva", std::move(fields),
                          {{"ANNO", Value::text(trimmed(rt.service<Variables>().text("CODAN")))}});
}

void registerStatusBoxes(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg5741, fnPrg5741);
  f.add(names::kPrg5931, fnPrg5931);
}

}  // namespace kob::taxfiles
