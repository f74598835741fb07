// The stored settlement communications as the settlement form reads them.
#include "books/vat/settlement_archive.h"

#include <pugixml.hpp>

#include <vector>

#include "books/common/code_record.h"
#include "platform/core/number.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"

namespace kob::vat {
namespace {

const char* const kMonths[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                               "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

double amountText(std::string s) {
  for (char& c : s)
    if (c == ',') c = '.';
  return parseNumber(s);
}

// The text of the first element whose local name is `name`.
std::optional<std::string> elementText(const pugi::xml_node& root, const char* name) {
  const pugi::xml_node found = root.find_node([name](const pugi::xml_node& n) {
    const std::string full = n.name();
    const size_t colon = full.find(':');
    return (colon == std::string::npos ? full : full.substr(colon + 1)) == name;
  });
  if (!found) return std::nullopt;
  return std::string(found.child_value());
}

bool quarterly(Runtime& rt) { return common::codeRecordChar(rt, "A102", "FILLER", 1) == 'T'; }

// The XML of the last version of yy + period in the open `liq`.
std::optional<std::string> lastVersion(Runtime& rt, const std::string& prefix) {
  dbf::WorkArea* liq = rt.service<dbf::WorkAreas>().find("liq");
  if (!liq) return std::nullopt;
  liq->setOrder(1);
  std::optional<std::string> xml;
  for ((void)liq->seek(Value::text(prefix), true, false); !liq->eof() && liq->text("PROTINV").rfind(prefix, 0) == 0;
       liq->skip(1))
    xml = liq->text("FILEXML");
  return xml;
}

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
  int period = key.size() >= 4 ? std::atoi(key.substr(2, 2).c_str()) : 0;
  std::string name;
  if (quarterlyTaxpayer) {
    if (period > 3) period = 4;
    name = std::to_string(period) + "\xB0 trimestre";
  } else if (period >= 1 && period <= 12) {
    name = kMonths[period - 1];
  }
  name.resize(12, ' ');
  return name;
}

std::optional<StoredFigures> SettlementArchive::figures(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str(), pugi::parse_default & ~pugi::parse_doctype)) return std::nullopt;
  StoredFigures f;
  auto read = [&](const char* name) { return amountText(elementText(doc, name).value_or("0")); };
  f.carriedDebt = read("DebitoPrecedente");
  f.carriedCredit = read("CreditoPeriodoPrecedente");
  f.previousYearCredit = read("CreditoAnnoPrecedente");
  f.taxCredits = read("CreditiImposta");
  f.credit = read("ImportoACredito");
  return f;
}

std::string SettlementArchive::periodCode(Date first, bool quarterlyTaxpayer) {
  int p = quarterlyTaxpayer ? (first.month() + 2) / 3 : first.month();
  if (quarterlyTaxpayer && p == 4) p = 5;
  return (p < 10 ? "0" : "") + std::to_string(p);
}

std::string SettlementArchive::previousPeriodCode(Date first, bool quarterlyTaxpayer) {
  const int p = quarterlyTaxpayer ? (first.month() + 2) / 3 : first.month();
  if (p <= 1) return "";
  const int prev = p - 1;
  return (prev < 10 ? "0" : "") + std::to_string(prev);
}

bool SettlementArchive::recoverCredit(Runtime& rt) {
  const Date first = variableSlot(rt, "MDATINI").asDate();
  const std::string prev = previousPeriodCode(first, quarterly(rt));
  if (prev.empty() || first.empty()) return false;
  const int previous = rt.service<dbf::WorkAreas>().currentNumber();
  const bool opened = !rt.service<dbf::WorkAreas>().find("liq");
  if (opened && !data::getArea(rt, "liq", false, false)) return false;
  const std::string yy = std::to_string(first.year() % 100);
  std::optional<std::string> xml = lastVersion(rt, (yy.size() < 2 ? "0" : "") + yy + prev);
  if (opened) rt.service<dbf::WorkAreas>().close(rt.service<dbf::WorkAreas>().find("liq")->number());
  rt.service<dbf::WorkAreas>().select(previous);
  if (!xml) return false;
  std::optional<StoredFigures> f = figures(*xml);
  if (!f) return false;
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
    if (key.size() >= 4 && (key[3] == 'C' || key[3] == 'F')) continue;
    const Value d = liq->get(liq->fieldPos("DTRASM") - 1);
    std::string name = liq->text("NOMEFILE");
    name.resize(30, ' ');
    const bool signedFile = !liq->text("FILEP7M").empty(), receipt = !liq->text("RICINV").empty();
    lines.push_back(Value::text(periodName(key, q) + "    " + (d.isDate() ? d.asDate().format("dd/mm/yy") : "        ") +
                                " " + name + " " + (signedFile ? "F" : " ") + (receipt ? "I" : " ")));
    keys.push_back(key);
  }
  std::optional<Value> chosen;
  if (!lines.empty())
    chosen = callIfRegistered(rt, forms::names::kZoomArray, {Value::array(std::move(lines)), Value(), Value::number(-1), Value(),
                                                Value::text("Registro liquidazioni IVA|Periodo         Data     Nome file                     Note")});
  const size_t index = chosen && chosen->isNumber() ? static_cast<size_t>(chosen->asNumber()) : 0;
  if (index >= 1 && index <= keys.size()) {
    const std::string key = keys[index - 1];
    if (liq->seek(Value::text(key), false, false) && liq->found()) {
      const int year = 2000 + std::atoi(key.substr(0, 2).c_str());
      const int p = std::atoi(key.substr(2, 2).c_str());
      const int firstMonth = q ? ((p > 3 ? 4 : p) - 1) * 3 + 1 : p;
      const int lastMonth = q ? firstMonth + 2 : p;
      const Date first = Date::fromYmd(year, firstMonth, 1);
      const Date last = Date::fromYmd(year, lastMonth, Date::daysInMonth(year, lastMonth));
      if (std::optional<StoredFigures> f = figures(liq->text("FILEXML"))) {
        variableSlot(rt, "MNIVAP") = Value::number(f->carriedDebt - f->carriedCredit, 12, 2);
        variableSlot(rt, "MNIVAAP") = Value::number(f->previousYearCredit, 12, 2);
        variableSlot(rt, "MNCREDIMP") = Value::number(f->taxCredits, 12, 2);
      }
      variableSlot(rt, "MDATFIN") = Value::date(last);
      variableSlot(rt, "MDATINI") = Value::date(first);
    }
  }
  if (opened) areas.close(liq->number());
  areas.select(previous);
  return false;
}

}  // namespace kob::vat
