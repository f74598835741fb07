// Form "numreg", the print of "stnumre" and its first-page hook.
#include "books/archives/page_numbering.h"

#include <cstdlib>
#include <ctime>

#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/running_report.h"

namespace kob::archives {

namespace {

constexpr int kDefaultWidth = 80;

struct Setting {
  std::string descr, filler;
};

// The key is "A" plus the code, searched on order 1. An unopened `tabe` or a missing record gives
// empty texts.
Setting companySetting(Runtime& rt, const char* code) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return {};
  tabe->setOrder(1);
  tabe->seek(Value::text(std::string("A") + code), false, false);
  if (!tabe->found()) return {};
  return {std::string(tabe->text("DESCR")), std::string(tabe->text("FILLER"))};
}

int thisYear() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  // localtime_r gives the local calendar year; tm_year counts from 1900.
  localtime_r(&now, &t);
  return t.tm_year + 1900;
}

// The form's values are copied into the layout's variables. NPAGINA starts at the first page asked
// for.
void print(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  PrivateScope scope(rt);
  scope.declare("CRAGSOC", Value::text(trimmed(v.text("RAGSOC1")) + " " + trimmed(v.text("RAGSOC2"))));
  scope.declare("CANNOVID", Value::text(trimmed(v.text("ANNOVID"))));
  scope.declare("NLARGH", Value::number(v.number("LARGH")));
  scope.declare("NDALLA", Value::number(v.number("DAPAG")));
  scope.declare("NALLA", Value::number(v.number("APAG")));
  scope.declare("NPAGINA", Value::number(v.number("DAPAG")));
  report::PrintRequest request;
  request.layout = "stnumre";
  request.device = Value::text("*");
  request.message = "Numerazione registri";
  (void)report::dataPrint(rt, request);
}

Value fnPrg561(Runtime& rt, Args&) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "numreg");
  if (!form || !data::netAprFile(rt, "semnet\xA7tabe")) return Value::nil();
  const Setting name = companySetting(rt, "000");
  // The width is read from the first three characters of record "100". atoi gives 0 for text that
  // is not a number; any width under 80 becomes 80, while "132" stays 132.
  const int width = std::atoi(companySetting(rt, "100").descr.substr(0, 3).c_str());
  PrivateScope scope(rt);
  scope.declare("RAGSOC1", Value::text(padRight(name.descr, 40)));
  scope.declare("RAGSOC2", Value::text(padRight(name.filler, 40)));
  scope.declare("ANNOVID", Value::text(std::to_string(thisYear())));
  scope.declare("DAPAG", Value::number(1));
  scope.declare("APAG", Value::number(100));
  scope.declare("LARGH", Value::number(width > 79 ? width : kDefaultWidth));
  while (forms::dataEntry(rt, *form)) print(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

Value fnFirstPag(Runtime& rt, Args&) {
  if (report::Report* r = rt.service<report::RunningReport>().get().get(); r && r->pageNum() == 0)
    r->setPageNum(static_cast<int>(rt.service<Variables>().number("NDALLA")) - 1);
  return Value::logical(true);
}

}  // namespace

void registerPageNumbering(Runtime& rt) {
  rt.functions().add("PRG561", fnPrg561);
  rt.functions().add("FIRSTPAG", fnFirstPag);
}

}  // namespace kob::archives
