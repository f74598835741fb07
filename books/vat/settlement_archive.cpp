// The stored settlement communications as the settlement form reads them.
#include "books/vat/settlement_archive.h"

#include <vector>

#include "books/common/code_record.h"
#include "books/vat/liq_period.h"
#include "platform/core/number.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"

namespace kob::vat {
namespace {

// Reads the stored settlement communications of the `liq` table for the settlement form.
// lastVersion and chooseStored walk `liq` in key order 1 and take the FILEXML text of a version,
// and figures reads its amounts by local element name. recoverCredit and chooseStored write those
// amounts into public variables, which variableSlot creates when they are missing. Both open `liq`
// themselves only when it is not already open, and both close it again and reselect the work area
// that was current before. Both always return false.
double amountText(std::string s) {
  for (char& c : s)
    if (c == ',') c = '.';
  return parseNumber(s);
}

// The text of the first element whose local name is `name`.
std::optional<std::string> elementText(const xml::Node& root, const char* name) {
  // Matching ignores any namespace prefix, so "iv:ImportoACredito" is found under the name
  // "ImportoACredito".
  const xml::Node found = root.find_node([name](const xml::Node& n) {
    const std::string full = n.name();
    const size_t colon = full.find(':');
    return (colon == std::string::npos ? full : full.substr(colon + 1)) == name;
  });
  if (!found) return std::nullopt;
  return std::string(found.child_value());
}

bool quarterly(Runtime& rt) { return common::codeRecordChar(rt, "A102", "FILLER", 1) == 'T'; }

// The XML of the last stored version of the period in the open `liq`: under
// its own code, else under the code the period had before quarters had
// their own (a quarter's only when its text says so).
std::optional<std::string> lastVersion(Runtime& rt, const std::string& yy, const LiqPeriod& period) {
  // Works only on a `liq` that the caller has already opened; when there is none, there is no
  // version.
  dbf::WorkArea* liq = rt.service<dbf::WorkAreas>().find("liq");
  if (!liq) return std::nullopt;
  liq->setOrder(1);
  // The period's own code is tried first, then the plain period code; a version found under the
  // plain code counts only when liqPeriodOf reads the same quarter flag from its text.
  const std::string codes[] = {liqPeriodCode(period), liqPeriodCode({period.period, false})};
  for (const std::string& code : codes) {
    const std::string prefix = yy + code;
    std::optional<std::string> xml;
    // Every key that starts with year + code is visited, and each match overwrites `xml`, so the
    // version that sorts last in the key order wins.
    for ((void)liq->seek(Value::text(prefix), true, false); !liq->eof() && liq->text("PROTINV").rfind(prefix, 0) == 0;
         liq->skip(1)) {
      const std::optional<LiqPeriod> p = liqPeriodOf(liq->text("PROTINV"), liq->text("FILEXML"));
      if (p && p->quarter == period.quarter) xml = liq->text("FILEXML");
    }
    if (xml) return xml;
  }
  return std::nullopt;
}

// Creates a public variable with an empty value when none of that name exists, so that callers can
// always assign through the returned reference.
Value& variableSlot(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  if (!v) {
    rt.service<Variables>().setPublic(name, Value());
    v = rt.service<Variables>().find(name);
  }
  return *v;
}

}  // namespace

std::string SettlementArchive::periodName(const std::string& key, bool quarterlyTaxpayer) {
  // The key is read with an empty XML text, so only the key can tell the kind.
  std::optional<LiqPeriod> p = liqPeriodOf(key, "");
  // A key of the earlier codes says nothing of its kind: the taxpayer's
  // regime does.
  if (p && !p->quarter && quarterlyTaxpayer) p->quarter = true;
  return liqPeriodName(p.value_or(LiqPeriod{}));
}

std::optional<StoredFigures> SettlementArchive::figures(const std::string& xml) {
  xml::Document doc;
  if (!xml::parseUtf8(doc, xml.c_str())) return std::nullopt;
  StoredFigures f;
  // A missing element reads as "0", so an absent amount becomes 0 instead of failing the whole
  // read.
  auto read = [&](const char* name) { return amountText(elementText(doc, name).value_or("0")); };
  f.carriedDebt = read("DebitoPrecedente");
  f.carriedCredit = read("CreditoPeriodoPrecedente");
  f.previousYearCredit = read("CreditoAnnoPrecedente");
  f.taxCredits = read("CreditiImposta");
  f.credit = read("ImportoACredito");
  return f;
}

std::string SettlementArchive::periodCode(Date first, bool quarterlyTaxpayer) {
  // Months map to quarters as (month + 2) / 3; for example, October gives (10 + 2) / 3 = 4, which
  // is then passed on as period 5.
  int p = quarterlyTaxpayer ? (first.month() + 2) / 3 : first.month();
  if (quarterlyTaxpayer && p == 4) p = 5;
  return liqPeriodCode({p, quarterlyTaxpayer});
}

std::string SettlementArchive::previousPeriodCode(Date first, bool quarterlyTaxpayer) {
  const int p = quarterlyTaxpayer ? (first.month() + 2) / 3 : first.month();
  // January, or the first quarter, has no previous period in the same year.
  if (p <= 1) return "";
  return liqPeriodCode({p - 1, quarterlyTaxpayer});
}

bool SettlementArchive::recoverCredit(Runtime& rt) {
  const Date first = variableSlot(rt, "MDATINI").asDate();
  const bool q = quarterly(rt);
  const int period = q ? (first.month() + 2) / 3 : first.month();
  // The first period of the year, or an unset start date, leaves MNIVAP as it is.
  if (period <= 1 || first.empty()) return false;
  const int previous = rt.service<dbf::WorkAreas>().currentNumber();
  const bool opened = !rt.service<dbf::WorkAreas>().find("liq");
  if (opened && !data::getArea(rt, "liq", false, false)) return false;
  const std::string yy = std::to_string(first.year() % 100);
  // The year's last two digits are padded to two characters; for example, 2005 gives "5", which
  // becomes "05".
  std::optional<std::string> xml = lastVersion(rt, (yy.size() < 2 ? "0" : "") + yy, {period - 1, q});
  // The table is closed again only when this call opened it, and the previous area is reselected
  // whether or not a version was found.
  if (opened) rt.service<dbf::WorkAreas>().close(rt.service<dbf::WorkAreas>().find("liq")->number());
  rt.service<dbf::WorkAreas>().select(previous);
  if (!xml) return false;
  std::optional<StoredFigures> f = figures(*xml);
  if (!f) return false;
  // The stored credit is written negated, so a credit of 150.00 becomes an MNIVAP of -150.00.
  variableSlot(rt, "MNIVAP") = Value::number(-f->credit, 12, 2);
  return false;
}

bool SettlementArchive::chooseStored(Runtime& rt) {
  const bool q = quarterly(rt);
  auto& areas = rt.service<dbf::WorkAreas>();
  const int previous = areas.currentNumber();
  const bool opened = !areas.find("liq");
  if (opened && !data::getArea(rt, "liq", false, false)) return false;
  dbf::WorkArea* liq = areas.find("liq");
  std::vector<std::string> keys;
  std::vector<Value> lines;
  liq->setOrder(1);
  for ((void)liq->goTop(); !liq->eof(); liq->skip(1)) {
    const std::string key = liq->text("PROTINV");
    // Keys whose fourth character is 'C' or 'F' are left out of the list, and `keys` stays
    // index-aligned with `lines`.
    if (key.size() >= 4 && (key[3] == 'C' || key[3] == 'F')) continue;
    const Value d = liq->get(liq->fieldPos("DTRASM") - 1);
    std::string name = liq->text("NOMEFILE");
    // The file name is padded or cut to 30 characters so that the columns of the zoom line up.
    name.resize(30, ' ');
    const bool signedFile = !liq->text("FILEP7M").empty(), receipt = !liq->text("RICINV").empty();
    const std::optional<LiqPeriod> period = liqPeriodOf(key, liq->text("FILEXML"));
    lines.push_back(Value::text(liqPeriodName(period.value_or(LiqPeriod{0, q})) + "    " + (d.isDate() ? d.asDate().format("dd/mm/yy") : "        ") +
                                " " + name + " " + (signedFile ? "F" : " ") + (receipt ? "I" : " ")));
    keys.push_back(key);
  }
  std::optional<Value> chosen;
  if (!lines.empty())
    chosen = callIfRegistered(rt, forms::names::kZoomArray, {Value::array(std::move(lines)), Value(), Value::number(-1), Value(),
                                                Value::text("Registro liquidazioni IVA|Periodo         Data     Nome file                     Note")});
  // The zoom returns a 1-based choice; no choice, or a value that is not a number, reads as 0 and
  // changes nothing.
  const size_t index = chosen && chosen->isNumber() ? static_cast<size_t>(chosen->asNumber()) : 0;
  if (index >= 1 && index <= keys.size()) {
    const std::string key = keys[index - 1];
    if (liq->seek(Value::text(key), false, false) && liq->found()) {
      // The century is fixed: key "24..." gives the year 2024.
      const int year = 2000 + std::atoi(key.substr(0, 2).c_str());
      const LiqPeriod period = liqPeriodOf(key, liq->text("FILEXML")).value_or(LiqPeriod{1, q});
      const int p = period.period;
      // For a quarter, period 2 gives months 4 to 6, and a period above 3 is read as the fourth
      // quarter, months 10 to 12.
      const int firstMonth = period.quarter ? ((p > 3 ? 4 : p) - 1) * 3 + 1 : p;
      const int lastMonth = period.quarter ? firstMonth + 2 : p;
      const Date first = Date::fromYmd(year, firstMonth, 1);
      const Date last = Date::fromYmd(year, lastMonth, Date::daysInMonth(year, lastMonth));
      if (std::optional<StoredFigures> f = figures(liq->text("FILEXML"))) {
        // MNIVAP is set to the carried debt minus the carried credit; when the XML cannot be read,
        // the three amounts keep their values while the dates are still set.
        variableSlot(rt, "MNIVAP") = Value::number(f->carriedDebt - f->carriedCredit, 12, 2);
        variableSlot(rt, "MNIVAAP") = Value::number(f->previousYearCredit, 12, 2);
        variableSlot(rt, "MNCREDIMP") = Value::number(f->taxCredits, 12, 2);
      }
      variableSlot(rt, "MDATFIN") = Value::date(last);
      variableSlot(rt, "MDATINI") = Value::date(first);
    }
  }
  // This mirrors recoverCredit: only a table that this call opened is closed.
  if (opened) areas.close(liq->number());
  areas.select(previous);
  return false;
}

}  // namespace kob::vat
