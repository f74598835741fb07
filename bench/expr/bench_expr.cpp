// Compiled expressions against hand-written C++ on the same record: typical
// index keys and filter conditions, a call to a registered function, and the
// cost of finding an already compiled text. Ends with one `ratio:` line per
// expression (compiled time / reference time) and `figure: cache_hit_ns`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/support/time_collector.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"

namespace {

using namespace kob;

// One record of a journal-like table, reached by name as the table engine
// would: find() once per epoch, then get() by slot.
class Record : public FieldAccess {
 public:
  // Insertion order fixes each field's slot index: TIPO is 0, CODICE 1, DATA 2 and so on up to
  // CDOC at 7, because add() numbers fields by their position in values_.
  Record() {
    add("TIPO", Value::text("V"));
    add("CODICE", Value::text("000123"));
    add("DATA", Value::date(Date::fromYmd(2024, 3, 15)));
    add("CAUS", Value::text("FV"));
    add("NDOC", Value::text("  1234"));
    add("RIGA", Value::text("A"));
    add("CONTIP", Value::text("C"));
    add("CDOC", Value::text("A"));
  }
  // A slot found once, as C++ code that reads a table resolves its fields.
  FieldSlot slot(const char* name) {
    // Resolved with an empty alias, the only alias find() accepts; a name that is not present
    // leaves the slot as default-constructed.
    FieldSlot s;
    find({}, name, s);
    return s;
  }

  // The field name is upper-cased before lookup, so the lower-case names in the compiled texts
  // ("tipo", "riga") reach the upper-case keys stored here. On success the slot records this
  // record and the field's index.
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override {
    if (!alias.empty()) return false;
    auto it = names_.find(upperName(field));
    if (it == names_.end()) return false;
    out.area = this;
    out.field = it->second;
    return true;
  }
  bool hasAlias(std::string_view) const override { return false; }
  // The slot's index is the position given by add(), so it is valid only for slots that this
  // record's find() filled.
  Value get(const FieldSlot& slot) override { return values_[static_cast<size_t>(slot.field)]; }
  void put(const FieldSlot& slot, const Value& v) override { values_[static_cast<size_t>(slot.field)] = v; }
  int currentArea() const override { return 1; }
  bool selectAlias(std::string_view) override { return false; }
  void selectArea(int) override {}

 private:
  void add(const char* name, Value v) {
    // The index is taken before push_back, so names_ always gives the position of its value in
    // values_.
    names_[name] = static_cast<int>(values_.size());
    values_.push_back(std::move(v));
  }
  std::map<std::string, int> names_;
  std::vector<Value> values_;
};

// Builds the YYYYMMDD text of a date: 2024-03-15 gives "20240315". An empty date gives eight
// spaces, so a key keeps the same width either way.
Value dtosOf(const Value& d) {
  char buf[16];
  Date date = d.asDate();
  if (date.empty()) return Value::text("        ");
  int y, m, day;
  date.ymd(y, m, day);
  // The modulo operations keep each part within its field width, so the text is eight characters
  // and fits buf.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m % 100, day % 100);
  return Value::text(std::string_view(buf, 8));
}

// Start is 1-based and a start of 0 or less counts as 1; from is clamped to the text's length. For
// example, "000123" with start 2 and length 3 gives from 1 and "001".
Value substrOf(const Value& s, int start, int len) {
  std::string_view t = s.asText();
  size_t from = std::min(t.size(), static_cast<size_t>(start > 0 ? start - 1 : 0));
  return Value::text(t.substr(from, static_cast<size_t>(len)));
}

// The parts are joined in a stack buffer. The longest join here is key4: 8 + 2 + 6 + 1 = 17
// characters.
Value concat(std::initializer_list<std::string_view> parts) {
  char buf[64];
  size_t n = 0;
  for (std::string_view p : parts) {
    std::memcpy(buf + n, p.data(), p.size());
    n += p.size();
  }
  return Value::text(std::string_view(buf, n));
}

// DTOS and SUBSTR run the same helpers as the reference benchmarks, so compiled and hand-written
// code do identical work inside those functions. The field names in compiled text resolve through
// rec.
struct Fixture {
  Fixture() {
    registerLanguageFunctions(rt);
    rt.functions().add("DTOS", [](Runtime&, Args& a) { return dtosOf(a[0]); });
    rt.functions().add("SUBSTR", [](Runtime&, Args& a) {
      return substrOf(a[0], static_cast<int>(a[1].asNumber()), static_cast<int>(a[2].asNumber()));
    });
    rt.setFieldAccess(&rec);
  }
  Runtime rt;
  Record rec;
};

// Built on first use and shared by every benchmark, including the runtime in which BM_cache_hit
// looks up compiled text.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Compilation happens before the loop, so only evaluation is timed.
void runCompiled(benchmark::State& state, const char* text) {
  Fixture& f = fixture();
  Ref<Expression> e = compile(f.rt, text);
  for (auto _ : state) benchmark::DoNotOptimize(e->eval(f.rt));
}

void BM_compiled_key2(benchmark::State& s) { runCompiled(s, "tipo+codice"); }
// The slots are found once before the loop, as C++ code reading a table would do. The result is
// "V" + "000123", which gives "V000123".
void BM_reference_key2(benchmark::State& state) {
  FieldAccess& r = fixture().rec;
  FieldSlot tipo = fixture().rec.slot("TIPO"), codice = fixture().rec.slot("CODICE");
  for (auto _ : state) {
    Value a = r.get(tipo), b = r.get(codice);
    benchmark::DoNotOptimize(concat({a.asText(), b.asText()}));
  }
}

void BM_compiled_key4(benchmark::State& s) { runCompiled(s, "dtos(data)+caus+ndoc+riga"); }
void BM_reference_key4(benchmark::State& state) {
  FieldAccess& r = fixture().rec;
  Record& rec = fixture().rec;
  FieldSlot data = rec.slot("DATA"), caus = rec.slot("CAUS"), ndoc = rec.slot("NDOC"), riga = rec.slot("RIGA");
  for (auto _ : state) {
    Value d = dtosOf(r.get(data));
    Value c = r.get(caus), n = r.get(ndoc), g = r.get(riga);
    benchmark::DoNotOptimize(concat({d.asText(), c.asText(), n.asText(), g.asText()}));
  }
}

void BM_compiled_condition(benchmark::State& s) {
  // With RIGA "A" and CDOC "A", the first group fails at riga=="L" and the second group is true.
  runCompiled(s, "(riga==\"L\".and.contip==\"F\").or.(riga==\"A\".and.cdoc==\"A\")");
}
void BM_reference_condition(benchmark::State& state) {
  FieldAccess& r = fixture().rec;
  Record& rec = fixture().rec;
  FieldSlot riga = rec.slot("RIGA"), contip = rec.slot("CONTIP"), cdoc = rec.slot("CDOC");
  for (auto _ : state) {
    // Uses the same short-circuit order as the compiled text, so both sides read the same fields.
    bool v = (r.get(riga).asText() == "L" && r.get(contip).asText() == "F") ||
             (r.get(riga).asText() == "A" && r.get(cdoc).asText() == "A");
    benchmark::DoNotOptimize(Value::logical(v));
  }
}

void BM_compiled_call(benchmark::State& s) { runCompiled(s, "substr(codice, 2, 3)"); }
void BM_reference_call(benchmark::State& state) {
  FieldAccess& r = fixture().rec;
  FieldSlot codice = fixture().rec.slot("CODICE");
  for (auto _ : state) benchmark::DoNotOptimize(substrOf(r.get(codice), 2, 3));
}

void BM_cache_hit(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string text = "(riga==\"L\".and.contip==\"F\").or.(riga==\"A\".and.cdoc==\"A\")";
  // This first compile stays outside the loop, so every timed compile finds text that is already
  // compiled.
  compile(f.rt, text);
  for (auto _ : state) benchmark::DoNotOptimize(compile(f.rt, text));
}

BENCHMARK(BM_compiled_key2);
BENCHMARK(BM_reference_key2);
BENCHMARK(BM_compiled_key4);
BENCHMARK(BM_reference_key4);
BENCHMARK(BM_compiled_condition);
BENCHMARK(BM_reference_condition);
BENCHMARK(BM_compiled_call);
BENCHMARK(BM_reference_call);
BENCHMARK(BM_cache_hit);

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions by default, compared by their medians: the machine that
  // runs this is shared and single runs scatter.
  std::vector<char*> args(argv, argv + argc);
  // These strings stay alive in main because args points into their buffers when Initialize reads
  // them.
  std::string reps = "--benchmark_repetitions=5", only = "--benchmark_report_aggregates_only=true";
  // The defaults apply only when no arguments are given; any argument, even an unrelated one,
  // drops both.
  if (argc == 1) {
    args.push_back(reps.data());
    args.push_back(only.data());
  }
  int count = static_cast<int>(args.size());
  // The count is passed by pointer because Initialize may take the flags it recognises out of the
  // list.
  benchmark::Initialize(&count, args.data());
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  // Each name links one BM_compiled_/BM_reference_ pair registered above.
  for (const char* name : {"key2", "key4", "condition", "call"}) {
    collector.printRatio(name, std::string("BM_compiled_") + name, std::string("BM_reference_") + name);
  }
  double hit = collector.wall("BM_cache_hit");
  // Printed only when the collected time is positive.
  if (hit > 0) std::printf("figure: cache_hit_ns %.1f\n", hit);
  return 0;
}
