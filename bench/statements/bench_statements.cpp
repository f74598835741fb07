// The XBRL instance of a 1,000-row "XBR" scheme over a trial balance of
// 20,000 accounts (50 groups of 400; each row sums the 20 accounts of one
// four-digit prefix) and, to see the growth, of 4,000 (50 groups of 80). Timed: the scheme evaluated (the formulas over `prs`,
// the used accounts into `prr`, the values back into `rcl`), the items
// totalled into `rcx` and the instance written; against a plain C++ pass
// reading the same `prs` records through the table engine, summing them by
// prefix in a std::map and writing the same facts with libxml2's text
// writer; `prs` opened shared on both sides, as the program opens it. Ends
// with a `ratio:` line per size and the growth.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/statements/scheme_eval.h"
#include "books/statements/xbrl_items.h"
#include "books/statements/xbrl_run.h"
#include "books/statements/xbrl_source.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace {

using namespace kob;
constexpr int kGroups = 50, kRows = 1000;
constexpr int kSizes[] = {80, 400};  // accounts per group: 4,000 and 20,000 accounts

std::string digits(int n, int width) {
  std::string s = std::to_string(n);
  return std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

class Bench {
 public:
  explicit Bench(int perGroup) : folder_(rt_, "statements", "2026") {
    data::netAprFile(rt_, "tabe\xA7pdc\xA7prs\xA7*prr\xA7*rcx\xA7*rcl");
    auto& areas = rt_.service<dbf::WorkAreas>();
    put(*areas.find("tabe"), {{"TIPO", "A"}, {"CODICE", "003"}, {"DESCR", "10.000,00 S1234567"}});
    dbf::WorkArea& pdc = *areas.find("pdc");
    dbf::WorkArea& prs = *areas.find("prs");
    put(prs, {{"DARE", ""}}, 20260101, 20261231);
    for (int g = 10; g < 10 + kGroups; ++g) {
      put(pdc, {{"CODICE", std::to_string(g) + "    "}, {"DENOMI", "GRUPPO"}, {"TIPO", g < 30 ? "1" : "2"}});
      for (int a = 0; a < perGroup; ++a)
        put(prs, {{"CONTIP", "G"}, {"CODICE", std::to_string(g) + digits(a, 4)}}, 100 + a, g < 30 ? 0 : 50 + a);
    }
    dbf::WorkArea& rcl = *areas.find("rcl");
    for (int r = 0; r < kRows; ++r) {
      const std::string prefix = std::to_string(10 + r / 20) + digits(r % 20, 2);
      put(rcl, {{"TIPO", "XBR"}, {"RIGA", digits(r + 1, 5)}, {"FORM", prefix}});
      model_.push_back({"", digits(r + 1, 5), "itcc-ci:Voce" + digits(r, 4), 'i', 1});
    }
  }
  // Inserts a record; numbers for prs amounts.
  void put(dbf::WorkArea& a, std::initializer_list<std::pair<const char*, std::string>> texts, double debit = -1,
           double credit = -1) {
    a.append(false);
    for (const auto& [f, v] : texts)
      if (!v.empty()) a.put(f, Value::text(v));
    if (a.alias() == "PRS" || a.alias() == "prs") {
      if (debit >= 0) a.put(texts.begin()->second.empty() ? "DARE" : "EDARE", Value::number(debit, 15, 2));
      if (credit >= 0) a.put(texts.begin()->second.empty() ? "AVERE" : "EAVERE", Value::number(credit, 15, 2));
    }
    a.commit();
  }
  bool instance() {
    const statements::SchemeRun run = statements::evaluateScheme(rt_, "XBR", "");
    if (!run.ok() || !run.found) return false;
    statements::SchemeYears rows;
    for (const auto& [row, v] : run.values) rows[row] = {Cents::of(v), Cents()};
    if (!statements::writeRcx(rt_, statements::xbrlItems(model_, "XBR", rows)).ok()) return false;
    return statements::generateInstance(rt_, (folder_.dir() / "istanza00126").string(), Date::fromYmd(2026, 1, 1),
                                        Date::fromYmd(2026, 12, 31), false)
        .ok();
  }
  size_t reference() {
    dbf::WorkArea& prs = *rt_.service<dbf::WorkAreas>().find("prs");
    std::map<std::string, int64_t> sums;
    for (prs.goTop(); !prs.eof(); prs.skip(1)) {
      if (prs.text("CONTIP") != "G") continue;
      sums[prs.text("CODICE").substr(0, 4)] +=
          (Cents::of(prs.number("EDARE")) - Cents::of(prs.number("EAVERE"))).count();
    }
    xmlBufferPtr buf = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buf, 0);
    xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElement(w, BAD_CAST "xbrl");
    int i = 0;
    for (const auto& [prefix, cents] : sums) {
      const std::string tag = "itcc-ci:Voce" + digits(i++, 4), value = std::to_string((cents + 50) / 100);
      for (const char* ctx : {"i_31-12-2026", "i_31-12-2025"}) {
        xmlTextWriterStartElement(w, BAD_CAST tag.c_str());
        xmlTextWriterWriteAttribute(w, BAD_CAST "contextRef", BAD_CAST ctx);
        xmlTextWriterWriteAttribute(w, BAD_CAST "unitRef", BAD_CAST "eur");
        xmlTextWriterWriteAttribute(w, BAD_CAST "decimals", BAD_CAST "0");
        xmlTextWriterWriteString(w, BAD_CAST value.c_str());
        xmlTextWriterEndElement(w);
      }
    }
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    const size_t size = static_cast<size_t>(xmlBufferLength(buf));
    xmlBufferFree(buf);
    return size;
  }

 private:
  Runtime rt_;
  benchmarks::TableFolder folder_;
  std::vector<statements::XbrlModelRow> model_;
};

Bench* bench = nullptr;

void BM_xbrl_instance(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->instance());
}
void BM_reference_plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->reference());
}


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kob::benchmarks::TimeCollector collector;
  for (const int perGroup : kSizes) {
    Bench b(perGroup);
    bench = &b;
    if (!b.instance() || b.reference() == 0) {
      std::fprintf(stderr, "bench_statements: la prova iniziale non \xE8 riuscita\n");
      return 1;
    }
    kob::benchmarks::runSized(collector, perGroup * kGroups,
                              {{"BM_xbrl_instance", BM_xbrl_instance}, {"BM_reference_plain", BM_reference_plain}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int perGroup : kSizes) {
    const std::string n = "/" + std::to_string(perGroup * kGroups);
    collector.printRatio("xbrl instance (" + std::to_string(perGroup * kGroups) + " accounts)", "BM_xbrl_instance" + n,
                         "BM_reference_plain" + n);
  }
  const double small = collector.wall("BM_xbrl_instance/4000"), large = collector.wall("BM_xbrl_instance/20000");
  if (small > 0) std::printf("figure: growth of the XBRL instance from 4,000 to 20,000 accounts %.2f\n", large / small);
  return 0;
}
