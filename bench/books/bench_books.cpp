// The books over a year of 200,000 journal rows (50,000 invoices of four
// rows: the party, two VAT rows at two rates, the VAT account) and, to see
// the growth, of 40,000 rows (10,000 invoices), against a plain C++ pass
// over the same table read through the table engine:
//   trial balance: the journal read into the per-account sums and the work
//     table `prs` written (all months open);
//   VAT register: both registers as the menu prints them (the walk over
//     the journal that finds their rows and the suspended sales, then each
//     register over its rows; the fixture has no collected suspended sale,
//     which would send the sales through a private copy) with layout
//     "regiva" on the null device, each row added to the VAT accumulator
//     (checked once against the journal's VAT rows before timing); once as
//     on one workstation and once with the tables shared as on a network
//     (every read of a shared table goes back to the file).
// The plain pass reads the same fields of every row and sums them per
// account and per VAT code in std::maps, once with the journal opened
// exclusive and once shared on a network, as the program opens it. Ends
// with `ratio:` lines per size and the growth of each pass.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/balance/trial_sums.h"
#include "books/balance/trial_table.h"
#include "books/masterdata/masterdata_module.h"
#include "books/vat/vat_module.h"
#include "books/vat/vat_register.h"
#include "books/balance/balance_module.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kSizes[] = {10000, 50000};  // invoices of four rows each

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Value commonPath(Runtime& rt, Args& a) {
  return Value::text(rt.settings().defaultPath + "/" + (a[0].isText() ? a[0].textCopy() : std::string()));
}

struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;
  std::unique_ptr<PrivateScope> scope;

  int invoices;

  explicit Bench(int invoiceCount) : invoices(invoiceCount) {
    dir = fs::temp_directory_path() / ("kob_bench_books_" + std::to_string(getpid()) + "_" + std::to_string(invoices));
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    forms::registerMessageFunctions(rt);
    data::registerDataFunctions(rt);
    report::registerReportFunctions(rt);
    masterdata::registerMasterData(rt);
    vat::registerVat(rt);
    balance::registerBalance(rt);
    rt.functions().add("COMMONDATAPATH", commonPath);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(), rescomp::TableSource::compile(readText(e.path()), e.path().string()),
                   e.path().string());
    const fs::path lay = fs::path(KOB_SOURCE_DIR "/resources/layouts/regiva.lay");
    writer.add("sregiva", rescomp::LayoutSource::compile(readText(lay), lay.string()), lay.string());
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("CODAN", Value::text("2026"));
    rt.settings().defaultPath = dir.string();
    rt.settings().deleted = true;
    rt.settings().exact = true;
    rt.settings().autOrder = 1;
    data::netAprFile(rt, "tabe\xA7*mov\xA7*prs");
    fill();
    declarePrivates();
  }
  ~Bench() {
    scope.reset();
    rt.service<dbf::WorkAreas>().closeAll();
    fs::remove_all(dir);
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }

  void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  void fill() {
    dbf::WorkArea& m = area("mov");
    char number[8];
    for (int i = 0; i < invoices; ++i) {
      const bool sale = i % 2 == 0;
      const Date d = Date::fromYmd(2026, 1 + (i * 12) / invoices, 1 + i % 28);
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      const double a = 100.0 + (i % 997), b = 10.0 + (i % 89);
      const double va = a * 0.22, vb = b * 0.10;
      auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit,
                     const char* vatCode, double vat) {
        m.append(false);
        put(m, "DATA", Value::date(d));
        put(m, "CAUS", Value::text(sale ? "V " : "A "));
        put(m, "CDOC", Value::text(sale ? "V" : "A"));
        put(m, "NDOC", Value::text(number));
        put(m, "RIGA", Value::text(letter));
        put(m, "CONTIP", Value::text(kind));
        put(m, "CODICE", Value::text(code));
        put(m, "DARE", Value::number(debit, 12, 2));
        put(m, "AVERE", Value::number(credit, 12, 2));
        put(m, "ALIQUO", Value::text(vatCode));
        put(m, "IVA", Value::number(vat, 9, 2));
        put(m, "DESCR", Value::text(sale ? "C000001" : "F000002"));
      };
      const double total = roundHalfAway(a + b + roundHalfAway(va, 2) + roundHalfAway(vb, 2), 2);
      if (sale) {
        row("A", "C", "000001", total, 0, "", 0);
        row("J", "G", "800101", 0, a, " 22", roundHalfAway(va, 2));
        row("J", "G", "800102", 0, b, " 10", roundHalfAway(vb, 2));
        row("R", "G", "360101", 0, roundHalfAway(total - a - b, 2), "", 0);
      } else {
        row("A", "F", "000002", 0, total, "", 0);
        row("I", "G", "600101", a, 0, " 22", roundHalfAway(va, 2));
        row("I", "G", "600102", b, 0, "22I", roundHalfAway(vb, 2));
        row("R", "G", "140101", roundHalfAway(total - a - b, 2), 0, "", 0);
      }
    }
    m.commit();
  }

  void declarePrivates() {
    scope = std::make_unique<PrivateScope>(rt);
    scope->declare("MDATINI", Value::date(Date::fromYmd(2026, 1, 1)));
    scope->declare("MDATFIN", Value::date(Date::fromYmd(2026, 12, 31)));
    scope->declare("MNUMREG", Value::text(""));
    scope->declare("MLLIQUI", Value::text("S"));
    scope->declare("NUMERA", Value::text("N"));
    scope->declare("PAGIVA", Value::number(0));
    scope->declare("SEMPLI", Value::text("N"));
    scope->declare("AIVA", Value::array(std::vector<Value>{}));
    for (const char* n : {"MTOTIMP", "MTOTIVA", "MTOTIMPIND", "MTOTIVAIND", "MTOTIMPSOSP", "MTOTIVASOSP"})
      scope->declare(n, Value::number(0, 15, 2));
    scope->declare("TIPOREG", Value::text("Clienti  "));
    scope->declare("CLASSE", Value::text("V"));
    scope->declare("BFOR", Value::text("mov->cdoc==classe.and.mov->riga$'AIJ'"));
    scope->declare("BWHILE", Value::text("mov->data<=mDatFin"));
  }

  // The trial balance of the year into `prs`.
  size_t trialBalance() {
    balance::TrialSums sums('N');
    balance::TrialTable::readJournal(area("mov"), Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31), sums);
    balance::TrialTable::write(area("prs"), sums, balance::Period{Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31)});
    return sums.entries().size();
  }

  // Both VAT registers as the menu runs them, on the null device, each
  // side walked in the journal.
  int vatRegister(bool network = false) {
    rt.service<dbf::WorkAreas>().setNetwork(network);
    rt.service<Variables>().find("AIVA")->operator=(Value::array(std::vector<Value>{}));
    // The journal related to its document types, as the register's form
    // leaves it; the relation goes with the run, not into the other passes.
    dbf::WorkArea& tabe = area("tabe");
    tabe.setOrder(1);
    area("mov").addRelation(tabe.number(), "'C'+caus");
    const bool done = vat::VatRegister(rt).registers();
    // The register leaves the journal open shared: the other passes read it
    // exclusively, as they did before it.
    rt.service<dbf::WorkAreas>().setNetwork(true);
    const bool reopened = data::getArea(rt, "mov", true, true);
    return done && reopened ? 0 : 1;
  }

  // Whether the VAT accumulator the registers left holds every VAT row of
  // the year: its taxable amounts add up to the rows' debit + credit.
  bool registersCoveredEveryRow() {
    int64_t expected = 0, found = 0;
    dbf::WorkArea& m = area("mov");
    const int riga = m.fieldPos("RIGA") - 1, dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1;
    m.setOrder(0);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      const std::string letter = m.get(riga).textCopy();
      if (letter == "I" || letter == "J")
        expected += Cents::of(m.get(dare).asNumber()).count() + Cents::of(m.get(avere).asNumber()).count();
    }
    const Value* aiva = rt.service<Variables>().find("AIVA");
    if (!aiva || !aiva->asArray()) return false;
    for (const Value& entry : aiva->asArray()->items)
      if (const ArrayData* e = entry.asArray())
        for (size_t i = 1; i < e->items.size(); i += 2) found += Cents::of(e->items[i].asNumber()).count();
    return expected > 0 && found == expected;
  }

  // The plain pass with the journal opened shared on a network, then put
  // back exclusive for the other passes.
  size_t sharedPlainPass() {
    rt.service<dbf::WorkAreas>().setNetwork(true);
    if (!data::getArea(rt, "mov", true, false)) return 0;
    const size_t n = plainPass();
    return data::getArea(rt, "mov", true, true) ? n : 0;
  }

  // The plain pass: every row's fields read once, summed per account and per VAT code.
  size_t plainPass() {
    dbf::WorkArea& m = area("mov");
    const int data = m.fieldPos("DATA") - 1, cdoc = m.fieldPos("CDOC") - 1, riga = m.fieldPos("RIGA") - 1,
              kind = m.fieldPos("CONTIP") - 1, code = m.fieldPos("CODICE") - 1, dare = m.fieldPos("DARE") - 1,
              avere = m.fieldPos("AVERE") - 1, aliquo = m.fieldPos("ALIQUO") - 1, iva = m.fieldPos("IVA") - 1;
    std::map<std::string, std::pair<double, double>> accounts, codes;
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      (void)m.get(data);
      const std::string letter = m.get(riga).textCopy();
      (void)m.get(cdoc);
      auto& a = accounts[m.get(kind).textCopy() + m.get(code).textCopy()];
      a.first += m.get(dare).asNumber();
      a.second += m.get(avere).asNumber();
      if (letter == "I" || letter == "J") {
        auto& c = codes[m.get(aliquo).textCopy()];
        c.first += m.get(dare).asNumber() + m.get(avere).asNumber();
        c.second += m.get(iva).asNumber();
      }
    }
    return accounts.size() + codes.size();
  }
};

Bench* bench = nullptr;

void BM_trial_balance(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->trialBalance());
}
void BM_vat_register(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench->vatRegister());
  }
}
void BM_vat_register_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->vatRegister(true));
}
void BM_reference_plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass());
}
void BM_reference_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->sharedPlainPass());
}

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int invoices : kSizes) {
    Bench b(invoices);
    bench = &b;
    // A run that fails would measure nothing: check both first.
    if (b.trialBalance() == 0 || b.vatRegister() != 0 || !b.registersCoveredEveryRow() ||
        b.sharedPlainPass() != b.plainPass()) {
      std::fprintf(stderr, "bench_books: la prova iniziale non è riuscita\n");
      return 1;
    }
    kob::benchmarks::runSized(collector, invoices * 4,
                              {{"BM_trial_balance", BM_trial_balance},
                               {"BM_vat_register", BM_vat_register},
                               {"BM_vat_register_shared", BM_vat_register_shared},
                               {"BM_reference_plain", BM_reference_plain},
                               {"BM_reference_shared", BM_reference_shared}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int invoices : kSizes) {
    const std::string n = "/" + std::to_string(invoices * 4), rows = " (" + std::to_string(invoices * 4) + " rows)";
    collector.printRatio("trial balance" + rows, "BM_trial_balance" + n, "BM_reference_plain" + n);
    collector.printRatio("VAT register" + rows, "BM_vat_register" + n, "BM_reference_plain" + n);
    collector.printRatio("VAT register, tables shared" + rows, "BM_vat_register_shared" + n, "BM_reference_plain" + n);
    collector.printRatio("VAT register, tables shared, over the shared pass" + rows, "BM_vat_register_shared" + n,
                         "BM_reference_shared" + n);
  }
  for (const char* name : {"trial_balance", "vat_register", "vat_register_shared", "reference_plain"}) {
    const std::string prefix = std::string("BM_") + name + "/";
    const double small = collector.wall(prefix + "40000"), large = collector.wall(prefix + "200000");
    if (small > 0) std::printf("figure: growth of %s from 40,000 to 200,000 rows %.2f\n", name, large / small);
  }
  return 0;
}
