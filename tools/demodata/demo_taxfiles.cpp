// The demo company's tax identity and a ready F24 form.
#include "tools/demodata/demo_taxfiles.h"

#include <optional>

#include "books/company/pilot/pilot_demo.h"
#include "books/taxfiles/f24_forms.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "tools/demodata/demo_settings.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

// A variable of the company card and the text typed into it.
struct Typed {
  const char* name;
  const char* value;
};

// The settings as a person types them on the company card and on its
// representative's form; the values already there are kept.
constexpr Typed kSettings[] = {
    {"codatt", "620100"},        {"legcarica", "01"},          {"legcognome", "ROSSI"},
    {"legnome", "MARIO"},        {"legcomres", "015146"},      {"legcapres", "20121"},
    {"legindiri", "VIA VERDI 2"}, {"leglocres", "MILANO"},     {"legcodfis", "RSSMRA70A01H501S"},
    {"legcomnas", "058091"},     {"legcapnas", "00100"},       {"leglocnas", "ROMA"},
    {"ibanazie", "IT98Z1234512345123456789012"}};

// Each listed variable is filled only when it does not already hold non-blank text, and the birth
// date only when it is not a non-empty date; every assignment counts in `written`, which the
// caller starts at zero, and a zero count means nothing is saved.
common::Outcome settings(Runtime& rt, int& written) {
  return changeCompanySettings(rt, [&written](Variables& vars) {
    for (const Typed& t : kSettings) {
      const Value* held = vars.find(t.name);
      if (held && held->isText() && !trimmed(held->textCopy()).empty()) continue;
      vars.assign(t.name, Value::text(t.value));
      ++written;
    }
    const Value* born = vars.find("legdnasc");
    if (!born || !born->isDate() || born->asDate().empty()) {
      vars.assign("legdnasc", Value::date(Date::fromYmd(1970, 1, 1)));
      ++written;
    }
    return written > 0;
  });
}

// Any existing F24 record leaves the form alone, with `written` false. Otherwise a new head due on
// 16 July of `year` gets one section 'E' line for tribute 6006.
common::Outcome f24Form(Runtime& rt, int year, bool& written) {
  written = false;
  if (!data::netAprFile(rt, "semnet\xA7" "com\xA7tabe\xA7*f24")) return common::Outcome::refused("archivi non aperti");
  {
    data::TableVisit f24(rt, "f24");
    f24->setOrder(0);
    f24->goTop();
    if (!f24->eof()) return common::Outcome::done();
  }
  taxfiles::F24Head head;
  head.code = taxfiles::nextF24Code(rt);
  head.due = Date::fromYmd(year, 7, 16);
  head.descr = "IVA GIUGNO";
  // The head is saved before its section; when the section fails, its outcome is returned.
  if (common::Outcome o = taxfiles::saveF24Head(rt, head); !o.ok()) return o;
  taxfiles::F24Line vat;
  vat.section = 'E';
  vat.tributo = "6006";
  vat.rateaz = "0101";
  vat.anno = std::to_string(year);
  vat.debit = Cents::whole(24917);
  if (common::Outcome o = taxfiles::storeF24Section(rt, head, 'E', {vat}); !o.ok()) return o;
  written = true;
  return common::Outcome::done();
}

}  // namespace

// The work areas are closed between the settings and the F24 form, which opens its own tables.
bool DemoTaxFiles::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Dati fiscali dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  int typed = 0;
  if (const common::Outcome o = settings(rt, typed); !o.ok()) {
    report.push_back(what + ": " + o.message);
    return false;
  }
  rt.service<dbf::WorkAreas>().closeAll();
  bool form = false;
  // std::atoi gives 0 for a year that is not a number, so this path does not throw.
  if (const common::Outcome o = f24Form(rt, std::atoi(std::string(year).c_str()), form); !o.ok()) {
    report.push_back(what + ": " + o.message);
    return false;
  }
  // A zero `typed` means every setting was already present.
  report.push_back(what + ": " + (typed == 0 ? std::string("impostazioni gi\xE0 presenti") : "codice attivit\xE0, legale rappresentante e IBAN impostati") +
                   (form ? ", delega F24 di giugno pronta" : ""));
  return true;
}

}  // namespace kob::demodata
