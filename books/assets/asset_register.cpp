// KOB_STACSP and STAMPASUBINV: the register of depreciable assets.
#include "books/assets/asset_register.h"

#include <cstdlib>
#include <map>

#include "books/assets/asset_card.h"
#include "books/assets/asset_data.h"
#include "books/assets/print_arrays.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/running_report.h"

namespace kob::assets {

namespace {

constexpr int kItemBand = 8;  // the condition section of an item's block

// Totals of every item sharing one inventory number. Category, type and entry year come from the
// first item met in order 5, quotas are keyed by year, and the map keeps the years ascending.
struct Inventory {
  Cents cost, depreciable;
  int entryYear = 0;
  std::string category, type;
  std::map<int, Cents> quotas;
};

// Quotas after `year` are dropped. Items with a quota in the same year add into one entry, so an
// inventory has at most one line per year.
void addQuotas(dbf::WorkArea& sfa, const std::string& code, int year, Inventory& inv) {
  data::TableVisit visit(sfa);
  sfa.setOrder(1);
  const std::string key = padRight(code, 6);
  for (sfa.seek(Value::text(key), true, false); !sfa.eof() && sfa.text("CODICE") == key; sfa.skip(1)) {
    const int y = std::atoi(sfa.text("ANNO").c_str());
    if (y <= year) inv.quotas[y] += sfa.cents("QUOTA");
  }
}

// STAMPASUBINV(inventory): the item block of the running report once per
// item of the inventory, `csp` on it; its order and record put back.
Value fnStampaSubInv(Runtime& rt, Args& a) {
  const Ref<report::Report>& running = rt.service<report::RunningReport>().get();
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  // Without a running report or an open `csp` nothing is printed and "" comes back.
  if (!running || !csp) return Value::text("");
  const std::string inv = padRight(a[0].isText() ? a[0].textCopy() : std::string(), 6);
  data::TableVisit visit(*csp);
  csp->setOrder(5);
  for (csp->seek(Value::text(inv), true, false); !csp->eof() && csp->text("INVENT") == inv; csp->skip(1))
    if (running->repForm(kItemBand, 1)) break;
  return Value::text("");
}

// The register year is the CODAN variable read with atoi, so non-numeric text gives 0.
int registerYear(Runtime& rt) { return std::atoi(rt.service<Variables>().text("CODAN").c_str()); }

bool printLines(Runtime& rt, const std::vector<RegisterLine>& lines, const Value& device, const std::string& file) {
  PrivateScope scope(rt);
  scope.declare("aInv", textColumn(lines, &RegisterLine::inventory, 0));
  scope.declare("aPer", textColumn(lines, &RegisterLine::period, 0));
  scope.declare("aAl", textColumn(lines, &RegisterLine::rate, 0));
  scope.declare("aCat", textColumn(lines, &RegisterLine::category, 0));
  scope.declare("aCoef", textColumn(lines, &RegisterLine::coefficient, 0));
  scope.declare("aTipo", textColumn(lines, &RegisterLine::type, 0));
  scope.declare("aQ", amountColumn(lines, &RegisterLine::quota, 0));
  scope.declare("aF", amountColumn(lines, &RegisterLine::fund, 0));
  scope.declare("aS", amountColumn(lines, &RegisterLine::residual, 0));
  scope.declare("aCosto", amountColumn(lines, &RegisterLine::cost, 0));
  scope.declare("aVal", amountColumn(lines, &RegisterLine::depreciable, 0));
  // nRiga starts at 1 for the layout. The arrays and counter are declared before the empty check.
  scope.declare("nRiga", Value::number(1));
  // With no lines, false is returned without starting a print.
  if (lines.empty()) return false;
  report::PrintRequest request;
  request.layout = "regcsp";
  request.device = device;
  request.file = file;
  request.message = "Registro cespiti";
  return report::dataPrint(rt, request) == 0;
}

// Without an asset to print the user is told so: the print never ends
// without a word.
Value fnStaCsp(Runtime& rt, Args&) {
  // Nothing is done when the tables cannot be opened.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7sfa\xA7" "csp")) return Value();
  const std::vector<RegisterLine> lines = registerLines(rt, registerYear(rt));
  if (lines.empty())
    forms::msgInfo(rt, "Nessun cespite da stampare.", "ATTENZIONE");
  else
    (void)printLines(rt, lines, Value::text("*"), {});
  // Every work area is closed after either the print or the message.
  rt.service<dbf::WorkAreas>().closeAll();
  return Value();
}

}  // namespace

// Two passes. The first groups the items of `csp` by inventory and sums their quotas; the second
// gives one line per inventory and quota year.
std::vector<RegisterLine> registerLines(Runtime& rt, int year) {
  std::vector<RegisterLine> out;
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return out;
  std::map<std::string, Inventory> inventories;
  {
    data::TableVisit visit(*csp);
    csp->setOrder(5);
    for (csp->goTop(); !csp->eof(); csp->skip(1)) {
      // Keying by the INVENT text gives the inventories in text order.
      Inventory& inv = inventories[csp->text("INVENT")];
      if (inv.category.empty()) {
        inv.category = csp->text("CATEGO");
        inv.type = csp->text("CALCAMM");
        inv.entryYear = cardEntryYear(*csp);
      }
      // The cost is STORICO less STORICOD, and the depreciable value sums VALAMMF, both over every
      // item of the inventory.
      inv.cost += csp->cents("STORICO") - csp->cents("STORICOD");
      inv.depreciable += csp->cents("VALAMMF");
      addQuotas(*sfa, csp->text("CODICE"), year, inv);
    }
  }
  for (const auto& [number, inv] : inventories) {
    const std::optional<Category> c = findCategory(rt, inv.category);
    // The fund restarts at zero for each inventory and grows by each year's quota. The residual is
    // the depreciable total less that running fund.
    Cents fund;
    bool first = true;
    for (const auto& [y, quota] : inv.quotas) {
      RegisterLine l;
      l.inventory = number;
      l.category = inv.category + " " + (c ? c->name : std::string());
      l.coefficient = coefficientText(c);
      l.type = inv.type;
      l.cost = inv.cost;
      l.depreciable = inv.depreciable;
      fund += quota;
      l.quota = quota;
      l.fund = fund;
      l.residual = inv.depreciable - fund;
      l.rate = rateText(quota, inv.depreciable);
      // With an entry year E and a first quota year Y above it, the first line reads "E->Y" and
      // later lines show only their year. A zero entry year, or a first quota in the entry year,
      // gives the year alone.
      l.period = first && inv.entryYear > 0 && y > inv.entryYear
                     ? std::to_string(inv.entryYear) + "->" + std::to_string(y)
                     : std::to_string(y);
      first = false;
      out.push_back(l);
    }
  }
  return out;
}

bool printRegister(Runtime& rt, const Value& device, const std::string& file) {
  // The register of the CODAN year, to `device` (`file` for a file device). False when there is no
  // line or the print fails.
  return printLines(rt, registerLines(rt, registerYear(rt)), device, file);
}

// The names under which reports and menus call these functions.
void registerAssetRegister(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("KOB_STACSP", fnStaCsp);
  f.add("STAMPASUBINV", fnStampaSubInv);
}

}  // namespace kob::assets
