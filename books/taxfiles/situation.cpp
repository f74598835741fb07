// The situation lines, company by company, and the screens that show them.
#include "books/taxfiles/situation.h"

#include <algorithm>

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/company_walk.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/taxfiles_names.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

// The texts that differ between the two situations: the `iva` status field, the pick list header
// and title, the print layout and the message shown when no company qualifies.
struct Kind {
  const char* status;  // the field of `iva`
  const char* pickHeader;
  const char* pickTitle;
  const char* layout;
  const char* none;
};

// Both are built once. Any value other than AnnualVat gets the multi-purpose texts.
const Kind& kindOf(Communication which) {
  static const Kind vat{"PRONTA", "Ditta          Codice Fiscale    Stato      Debito       Credito",
                        "Situazione Comunicazioni annuali IVA", "SitIvaT",
                        "\xA7Nessuna azienda con Comunicazione Annuale IVA \xA7"};
  static const Kind mp{"PRONTA_COR", "Ditta          Codice Fiscale   Stato",
                       "Situazione comunicazioni ai fini IVA", "SitIvaC",
                       "\xA7Nessuna azienda con Comunicazione operazioni rilevanti ai fini IVA \xA7"};
  return which == Communication::AnnualVat ? vat : mp;
}

// The amount is 11 wide with two decimals, so the debit and credit columns line up under the pick
// list header.
std::string amount(Runtime& rt, const Value& v) {
  return stdlib::transformText(rt, Value::number(v.asNumber(), 11, 2), Picture::parse("@ZE 999,999.99"));
}

// Padded to nine characters, the width of "Trasmessa", so the amount columns stay aligned. An
// unknown status gives nine blanks.
std::string vatWord(const std::string& status) {
  if (status == "T") return "Trasmessa";
  if (status == "P") return "Pronta   ";
  return std::string(9, ' ');
}

// The line of the current company; "" when it does not keep the communication.
std::string companyLine(Runtime& rt, Communication which, const std::string& folder) {
  // The character read from A102 FILLER is the second for the annual VAT communication and the
  // third for the multi-purpose one.
  const char kept = common::codeRecordChar(rt, "A102", "FILLER", which == Communication::AnnualVat ? 2 : 3);
  // The annual communication needs 'S'. The multi-purpose one is also kept when the character is a
  // blank.
  const bool keeps = which == Communication::AnnualVat ? kept == 'S' : (kept == ' ' || kept == 'S');
  if (!keeps) return {};
  data::TableVisit iva(rt, "iva");
  iva->setOrder(0);
  iva->goTop();
  // With no `iva` record the status is empty, and vatWord prints it as blanks.
  const std::string status = iva->eof() ? std::string() : trimmed(iva->text(kindOf(which).status));
  const std::string name = padRight(folder, 15).substr(0, 15);
  if (which == Communication::AnnualVat) {
    // The A002 FILLER is padded or cut to 16 characters, giving the fiscal code column under
    // "Codice Fiscale".
    const std::string fiscal = padRight(padRight(settingField(rt, "A002", "FILLER"), 16).substr(0, 16), 16);
    return name + fiscal + " " + vatWord(status) + "  " + amount(rt, iva->value("CD0601")) + amount(rt, iva->value("CD0602"));
  }
  return name + taxpayerId(rt) + " " + statusCds(status);
}

// RESP is declared private, so the "ivatel" form can show and change the proposed person in
// charge. The function returns false on every path; cancelling the form, finding no lines or
// declining to print each end it early.
Value screen(Runtime& rt, Communication which) {
  const Kind& k = kindOf(which);
  PrivateScope scope(rt);
  Value& who = scope.declare("RESP", Value::text(padRight(proposedResponsible(rt), 8)));
  if (!askForm(rt, "ivatel")) return Value::logical(false);
  // If the form leaves RESP as something other than text, an empty responsible is passed on.
  const std::vector<std::string> lines = situationLines(rt, which, who.isText() ? trimmed(who.asText()) : "");
  if (lines.empty()) {
    common::tell(rt, common::Outcome::done(k.none));
    return Value::logical(false);
  }
  forms::PickOptions opts;
  // The title and the column header are joined by "|" into the pick list header.
  opts.header = std::string(k.pickTitle) + "|" + k.pickHeader;
  (void)forms::ArrayPickList(rt, lines, opts).run();
  if (!common::askYesNo(rt)("\xA7\xA7Stampo la situazione?\xA7\xA7")) return Value::logical(false);
  std::vector<Value> items;
  for (const std::string& l : lines) items.push_back(Value::text(l));
  // The layout reads the lines through ALINES and NRIGA, and the year through AAZ.
  scope.declare("ALINES", Value::array(std::move(items)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("AAZ", Value::text(trimmed(rt.service<Variables>().text("CODAN"))));
  report::PrintRequest request;
  request.layout = k.layout;
  request.device = Value::text("*");
  request.message = k.pickTitle;
  (void)report::dataPrint(rt, request);
  return Value::logical(false);
}

Value fnPrg573(Runtime& rt, Args&) { return screen(rt, Communication::AnnualVat); }
Value fnPrg592(Runtime& rt, Args&) { return screen(rt, Communication::MultiPurpose); }

}  // namespace

// Walks every company. A company whose `tabe` and `iva` cannot be opened still gets a line: its
// folder cut to 15 characters followed by "?", whatever the responsible filter. Companies not in
// the person's charge, or not keeping the communication, get no line.
std::vector<std::string> situationLines(Runtime& rt, Communication which, const std::string& responsible) {
  std::vector<std::string> lines;
  CompanyWalk walk(rt);
  for (const common::CompanyFolder& c : walk.companies()) {
    if (!walk.open(c, "tabe\xA7iva")) {
      lines.push_back(padRight(c.folder, 15).substr(0, 15) + "?");
      continue;
    }
    if (!walk.inCharge(responsible)) continue;
    if (std::string line = companyLine(rt, which, c.folder); !line.empty()) lines.push_back(std::move(line));
  }
  // The lines are sorted as plain strings, so companies are ordered by their 15-character folder
  // column first.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void registerSituations(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg573, fnPrg573);
  f.add(names::kPrg592, fnPrg592);
}

}  // namespace kob::taxfiles
