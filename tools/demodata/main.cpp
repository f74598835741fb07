// kob_demodata <data-root> [year [received-folder]]: prepares a data root for a
// first run or a demonstration (books/company/pilot/pilot_demo.h): the pilot company of the year (the
// current year when none is given), the demo company "demo.001" and the
// municipalities of the common folder "spool/", its parties and articles
// (demo_parties.h), and a month of journal
// documents of the demo company (demo_journal.h), and a month of its sales
// and purchase invoices (demo_invoices.h), some of them from the received
// e-invoices of `received-folder` when it is given, and its previous year
// closed and the year opened from it (demo_yearend.h), then its journal
// book's counter and its payments re-linked (demo_ledgers.h), and the
// schemes and cash-flow accounts of its statements (demo_statements.h), its
// tax identity and a ready F24 form (demo_taxfiles.h). Companies that exist are left
// as they are. Prints one line per step; exit code 0 when everything is in
// place, 1 on a failure, 2 on wrong arguments.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "books/common/data_paths.h"
#include "books/company/company_functions.h"
#include "books/company/pilot/pilot_demo.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/classes.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_assets.h"
#include "tools/demodata/demo_bank.h"
#include "tools/demodata/demo_exchange.h"
#include "tools/demodata/demo_import.h"
#include "tools/demodata/demo_invoices.h"
#include "tools/demodata/demo_payments.h"
#include "tools/demodata/demo_stock.h"
#include "tools/demodata/demo_warehouse.h"
#include "tools/demodata/demo_yearend.h"
#include "tools/demodata/demo_journal.h"
#include "tools/demodata/demo_ledgers.h"
#include "tools/demodata/demo_parties.h"
#include "tools/demodata/demo_statements.h"
#include "tools/demodata/demo_taxfiles.h"
#include "tools/demodata/demo_vatcomm.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/resources/embedded_resources.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace {

using namespace kob;

// The members of the application object the company folders and the
// journal's save read.
class DemoApp : public Object {
 public:
  std::string_view className() const override { return "KOBDEMODATA"; }
  std::string cDatPath;
};

struct DemoAppHolder {
  Ref<DemoApp> app = makeRef<DemoApp>();
};

Value fnThisApp(Runtime& rt, Args&) { return Value::object(rt.service<DemoAppHolder>().app); }

void defineApp(Runtime& rt, const std::string& root) {
  ClassInfo& c = rt.service<ClassTable>().define("KOBDEMODATA");
  c.memberOf<DemoApp>(
      "cDatPath", [](Runtime&, DemoApp& a) { return Value::text(a.cDatPath); },
      [](Runtime&, DemoApp& a, const Value& v) { a.cDatPath = v.textCopy(); });
  // The edit copy of the payments is a temporary table of the system's folder.
  c.memberOf<DemoApp>("cTmpPath", [](Runtime&, DemoApp&) {
    return Value::text(common::DataPaths::normalize(std::filesystem::temp_directory_path().string()));
  });
  // The saves record the user on every row: the tool writes as no user,
  // whoever it acts as.
  c.memberOf<DemoApp>(
      "cUser", [](Runtime&, DemoApp&) { return Value::text(""); }, [](Runtime&, DemoApp&, const Value&) {});
  rt.functions().add("THISAPP", fnThisApp);
  rt.service<DemoAppHolder>().app->cDatPath = common::DataPaths::normalize(root);
}

// The runtime as the program sets it up for its tables; a question asked on
// the way fails at once (headless console without keys).
bool prepareRuntime(Runtime& rt, const std::string& root) {
  registerStandardLibrary(rt);
  dbf::registerTableFunctions(rt);
  data::registerDataFunctions(rt);
  company::registerCompanyPathFunctions(rt);
  defineApp(rt, root);
  rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
  rt.settings().deleted = true;
  rt.settings().exact = true;
  rt.settings().autOrder = 1;
  rt.settings().memoBlockSize = 1024;
  // The tool acts as the supervisor, so that the steps that check a right
  // (issuing e-invoices) go through.
  rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  return rt.service<res::ResourceFile>().start(rt, res::embeddedContainer(), "KOB", "", kProgramVersion);
}

bool validYear(const std::string& y) {
  return y.size() == 4 && y.find_first_not_of("0123456789") == std::string::npos && y >= "2002";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || std::string(argv[1]).empty() || argv[1][0] == '-' || (argc >= 3 && !validYear(argv[2]))) {
    std::fprintf(stderr, "uso: kob_demodata <cartella dati> [anno, dal 2002 [cartella fatture ricevute]]\n");
    return 2;
  }
  const std::string year = argc >= 3 ? argv[2] : std::to_string(Date::today().year());
  const std::string received = argc == 4 ? argv[3] : "";
  std::vector<std::string> report;
  bool ok = false;
  try {
    Runtime rt;
    if (!prepareRuntime(rt, argv[1])) {
      std::fprintf(stderr, "risorse del programma non leggibili\n");
      return 1;
    }
    rt.service<Variables>().setPublic("CODAN", Value::text(year));
    ok = company::PilotDemo::prepare(rt, year, report) && demodata::DemoParties::add(rt, year, report) &&
         demodata::DemoJournal::add(rt, year, report) &&
         demodata::DemoInvoices::add(rt, year, received, report) && demodata::DemoPayments::add(rt, year, report) &&
         demodata::DemoWarehouse::add(rt, year, report) && demodata::DemoVatComm::add(rt, year, report) &&
         demodata::DemoTaxFiles::add(rt, year, report) &&
         demodata::DemoStock::add(rt, year, report) && demodata::DemoAssets::add(rt, year, report) &&
         demodata::DemoYearEnd::add(rt, year, report) && demodata::DemoBank::add(rt, year, report) &&
         demodata::DemoExchange::add(rt, year, report) && demodata::DemoLedgers::add(rt, year, report) &&
         demodata::DemoStatements::add(rt, year, report) && demodata::DemoImport::add(rt, year, report);
    rt.service<dbf::WorkAreas>().closeAll();
  } catch (const std::exception& e) {
    report.push_back(std::string("errore: ") + e.what());
  }
  for (const std::string& l : report) std::printf("%s\n", cp1252::toUtf8(l).c_str());
  return ok ? 0 : 1;
}
