// The table engine against SQLite on the same data in the same run: rows
// shaped like the journal table `mov` (24 fields) with its 8 tags and their
// conditions, the same 8 partial indexes on the SQLite side. (a) appends with
// every tag maintained (one transaction for SQLite), (b) building the 8 tags
// from scratch versus CREATE INDEX, (c) 100,000 random exact seeks versus an
// indexed SELECT, (d) a full scan in tag order versus SELECT ... ORDER BY,
// (e) the shared multi-user path: per row lock, append with every tag,
// unlock, on a table opened shared, versus one transaction per row.
// SQLite is set up and written as a careful user would: cache_size of 8 MiB,
// the same as the memory our setting gives the index pages (16384 pages of
// 512 bytes), journal off, no fsync (nor do we); one prepared statement whose
// texts are bound SQLITE_STATIC from the rows' own buffers (formatted once,
// with the rows), one transaction; its indexes have the tags' key parts in
// the tags' order and their conditions. Both read their files through the
// OS. The appends are compared a second time with 64 MiB on both sides.
// (f) the scan of (d) and a scan in record order on the same table opened
// shared, each against the same scan opened exclusive ("ratio: shared_<order>").
// Runs at 100,000 and 1,000,000 rows, to see the growth. Ends with one line
// per case and size: "ratio: <name> (<rows> rows) <ours / SQLite> (cpu
// <ours / SQLite>)".
//
// KOB_BENCH_ROWS runs one size instead (for quick runs); the shared path
// writes a tenth of the rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"

namespace {

using namespace kob;
using namespace kob::dbf;
using Clock = std::chrono::steady_clock;

struct Row {
  Date data, ddocum, dscade;
  std::string dataText, ddocumText, dscadeText;  // the dates as SQLite stores them
  std::string caus, cdoc, ndoc, riga, contip, codice, sconto, aliquo, descr, cdocum, ndocum, numfat, coddel,
      cparte, codcdr, user, netflg;
  double dare = 0, avere = 0, iva = 0;
  bool pdf = false;
};

const std::vector<FieldDef> kFields = {
    {"DATA", 'D', 8, 0},   {"CAUS", 'C', 2, 0},   {"CDOC", 'C', 1, 0},    {"NDOC", 'C', 6, 0},
    {"RIGA", 'C', 1, 0},   {"CONTIP", 'C', 1, 0}, {"CODICE", 'C', 6, 0},  {"SCONTO", 'C', 6, 0},
    {"DARE", 'N', 12, 2},  {"AVERE", 'N', 12, 2}, {"ALIQUO", 'C', 5, 0},  {"IVA", 'N', 9, 2},
    {"DESCR", 'C', 40, 0}, {"DDOCUM", 'D', 8, 0}, {"CDOCUM", 'C', 2, 0},  {"NDOCUM", 'C', 6, 0},
    {"DSCADE", 'D', 8, 0}, {"NUMFAT", 'C', 14, 0}, {"CODDEL", 'C', 7, 0}, {"CPARTE", 'C', 7, 0},
    {"CODCDR", 'C', 6, 0}, {"USER", 'C', 3, 0},   {"PDF", 'L', 1, 0},     {"NET_FLG", 'C', 1, 0}};

struct Tag {
  const char* key;
  const char* cond;
};
const Tag kTags[] = {
    {"dtos(data)+caus+ndoc+riga", ""},
    {"contip+codice+dtos(data)+caus+ndoc", "!Empty(contip).and.cdoc$\"ASVP\".and.!riga$\"BDHP\""},
    {"caus+ndoc+dtos(data)", "riga==\"A\""},
    {"Str(Month(data),2)+caus+ndoc", "riga==\"A\""},
    {"cdocum+ndocum+DToS(ddocum)+contip+codice", "cdoc$\"PR\".and.!Empty(ddocum).and.!riga$\"BDH\""},
    {"SubStr(cparte,2)+Left(cparte,1)+coddel+if(cdoc==\"F\",if(caus==\"BP\",\"A\",\"B\"),\"G\")+DToS(data)+caus+ndoc",
     "!Empty(cparte).and.if(contip!=\"G\",riga$\"LP\".or.(cdoc=='P'.and.!caus$'BA,AP'),!riga$\"BDH\")"},
    {"codice+numfat+ndocum+Str(Year(ddocum)%100,2)",
     "(riga==\"L\".and.contip==\"F\").or.(riga==\"A\".and.cdoc==\"A\")"},
    {"Left(sconto,3)+coddel", "riga!=\"B\".and.!empty(coddel)"}};

const char* kSqlIndexes[] = {
    "CREATE INDEX mov1 ON mov(data,caus,ndoc,riga)",
    "CREATE INDEX mov2 ON mov(contip,codice,data,caus,ndoc) WHERE contip<>' ' AND cdoc IN ('A','S','V','P') AND "
    "riga NOT IN ('B','D','H','P')",
    "CREATE INDEX mov3 ON mov(caus,ndoc,data) WHERE riga='A'",
    "CREATE INDEX mov4 ON mov(substr(data,5,2),caus,ndoc) WHERE riga='A'",
    "CREATE INDEX mov5 ON mov(cdocum,ndocum,ddocum,contip,codice) WHERE cdoc IN ('P','R') AND ddocum<>'' AND "
    "riga NOT IN ('B','D','H')",
    "CREATE INDEX mov6 ON mov(substr(cparte,2),substr(cparte,1,1),coddel,CASE WHEN cdoc='F' THEN CASE WHEN "
    "caus='BP' THEN 'A' ELSE 'B' END ELSE 'G' END,data,caus,ndoc) WHERE cparte<>' ' AND CASE WHEN contip<>'G' "
    "THEN riga IN ('L','P') OR (cdoc='P' AND caus NOT IN ('BA','AP')) ELSE riga NOT IN ('B','D','H') END",
    "CREATE INDEX mov7 ON mov(codice,numfat,ndocum,substr(ddocum,3,2)) WHERE (riga='L' AND contip='F') OR "
    "(riga='A' AND cdoc='A')",
    "CREATE INDEX mov8 ON mov(substr(sconto,1,3),coddel) WHERE riga<>'B' AND coddel<>' '"};

std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

std::vector<Row> makeRows(size_t n) {
  std::mt19937 rng(7);
  std::vector<Row> rows(n);
  const char* causes[] = {"FV", "FA", "BP", "BA", "AP", "GC", "IN", "PA"};
  const char* cdocs = "FAPRSVG";
  const char* rigas = "ALIBDHP";
  const char* contips = "GCFV";
  for (size_t i = 0; i < n; ++i) {
    Row& r = rows[i];
    size_t doc = i / 4;
    r.data = Date::fromYmd(2015, 1, 1).plusDays(static_cast<int32_t>(doc / 60));
    r.caus = causes[doc % 8];
    r.cdoc = std::string(1, cdocs[doc % 7]);
    r.ndoc = pad(std::to_string(100000 + doc % 900000), 6);
    r.riga = std::string(1, rigas[(i % 4 + doc) % 7]);
    r.contip = std::string(1, contips[rng() % 4]);
    r.codice = pad(std::to_string(rng() % 5000), 6);
    r.sconto = pad(std::to_string(rng() % 300), 6);
    r.dare = static_cast<double>(rng() % 10000000) / 100.0;
    r.avere = static_cast<double>(rng() % 10000000) / 100.0;
    r.aliquo = pad(std::to_string(rng() % 30), 5);
    r.iva = static_cast<double>(rng() % 1000000) / 100.0;
    r.descr = pad("Registrazione documento " + std::to_string(doc), 40);
    r.ddocum = rng() % 3 ? r.data.plusDays(-static_cast<int32_t>(rng() % 30)) : Date();
    r.cdocum = pad(causes[rng() % 8], 2);
    r.ndocum = pad(std::to_string(rng() % 100000), 6);
    r.dscade = r.data.plusDays(30);
    r.numfat = pad("F" + std::to_string(rng() % 100000), 14);
    r.coddel = rng() % 2 ? pad(std::to_string(rng() % 1000), 7) : std::string(7, ' ');
    r.cparte = rng() % 2 ? pad("C" + std::to_string(rng() % 5000), 7) : std::string(7, ' ');
    r.codcdr = pad(std::to_string(rng() % 50), 6);
    r.user = "001";
    r.pdf = rng() % 2;
    r.netflg = " ";
    r.dataText = r.data.dtos();
    r.ddocumText = r.ddocum.empty() ? "" : r.ddocum.dtos();
    r.dscadeText = r.dscade.dtos();
  }
  return rows;
}

// The memory for index pages (our setting, SQLite's cache_size) of the two
// comparisons of appends.
constexpr int kCacheKiB = 8192;
constexpr int kLargeCacheKiB = 65536;
// The rows of one document of (g).
constexpr size_t kDocumentRows = 4;

// Wall and CPU seconds from a start.
struct Stopwatch {
  static double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  Clock::time_point wall = Clock::now();
  double cpu = cpuNow();
};
struct Timing {
  double wall = 0, cpu = 0;
};

class Context {
 public:
  explicit Context(size_t rows) : rows_(makeRows(rows)) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kobbench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) folder_ = tmpl;
    registerStandardLibrary(rt_);
    registerTableFunctions(rt_);
  }
  ~Context() {
    rt_.service<WorkAreas>().closeAll();
    if (db_) sqlite3_close(db_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::map<std::string, Timing> ours, theirs;
  std::map<std::string, double> scans, scansCpu;  // (f): seconds by side and order

  // ---- ours ----
  void oursAppend() { wa_ = appendAll("mov", kCacheKiB, "append"); }
  // The same appends into a table of their own, the index pages given the
  // larger budget.
  void oursAppendLarge() {
    WorkArea* wa = appendAll("movl", kLargeCacheKiB, "append_64mib");
    rt_.service<WorkAreas>().close(wa->number());
  }
  void oursBuild() {
    wa_->destroyOrders();
    const Stopwatch start;
    for (const Tag& t : kTags) {
      IndexRequest s;
      s.key = t.key;
      s.forCond = t.cond[0] ? std::string("!deleted().and.") + t.cond : "!deleted()";
      wa_->createIndex(s);
    }
    ours["build"] = seconds(start);
  }
  void oursSeek() {
    wa_->setOrder(1);
    std::mt19937 rng(11);
    size_t hits = 0;
    const Stopwatch start;
    for (int i = 0; i < 100000; ++i) {
      const Row& r = rows_[rng() % rows_.size()];
      std::string key = r.data.dtos() + r.caus + r.ndoc + r.riga;
      if (wa_->seek(Value::text(key), false, false)) hits += wa_->get(12).asText().size() > 0;
    }
    ours["seek"] = seconds(start);
    benchmark::DoNotOptimize(hits);
  }
  void oursScan() {
    wa_->setOrder(1);
    double sum = 0;
    size_t n = 0;
    const Stopwatch start;
    for (wa_->goTop(); !wa_->eof(); wa_->skip(1)) {
      sum += wa_->get(8).asNumber();
      n += wa_->get(12).asText().size() + static_cast<size_t>(wa_->get(0).asDate().julian() & 1);
    }
    ours["scan"] = seconds(start);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(n);
  }
  // The table of (d) closed and opened again, exclusive then shared, each
  // scanned in record order and in tag order.
  void oursSharedScans() {
    WorkAreas& areas = rt_.service<WorkAreas>();
    const std::string path = wa_->table().path();
    areas.closeAll();
    wa_ = nullptr;
    for (bool exclusive : {true, false}) {
      WorkArea* wa = areas.use(path, "movscan", exclusive, false);
      const char* side = exclusive ? "exclusive_" : "shared_";
      for (auto [order, name] : {std::pair{0, "records"}, std::pair{1, "tag"}}) {
        const Timing t = scanTiming(*wa, order);
        scans[side + std::string(name)] = t.wall;
        scansCpu[side + std::string(name)] = t.cpu;
      }
      areas.close(wa->number());
    }
  }
  static Timing scanTiming(WorkArea& wa, int order) {
    wa.setOrder(order);
    double sum = 0;
    size_t n = 0;
    const Stopwatch start;
    for (wa.goTop(); !wa.eof(); wa.skip(1)) {
      sum += wa.get(8).asNumber();
      n += wa.get(12).asText().size() + static_cast<size_t>(wa.get(0).asDate().julian() & 1);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(n);
    return seconds(start);
  }

  void oursSharedAppend() {
    WorkAreas& areas = rt_.service<WorkAreas>();
    std::string path = folder_ + "/movs.dbf";
    areas.create(path, kFields);
    rt_.settings().indexMemoryKiB = kCacheKiB;
    WorkArea* wa = areas.use(path, "movs", false, false);
    createTags(*wa);
    const Stopwatch start;
    for (size_t i = 0; i < sharedRows(); ++i) {
      wa->append(false);
      put(*wa, rows_[i]);
      wa->unlock(0);
    }
    ours["shared_append"] = seconds(start);
    areas.close(wa->number());
  }

  // Documents of kDocumentRows rows: the table locked whole, the rows
  // appended under one group of writes, the group ended and the lock given back.
  void oursSharedDocuments() {
    WorkAreas& areas = rt_.service<WorkAreas>();
    std::string path = folder_ + "/movd.dbf";
    areas.create(path, kFields);
    rt_.settings().indexMemoryKiB = kCacheKiB;
    WorkArea* wa = areas.use(path, "movd", false, false);
    createTags(*wa);
    const Stopwatch start;
    Ref<ErrorObject> err;
    for (size_t i = 0; i < sharedRows(); i += kDocumentRows) {
      wa->lockFile();
      wa->table().beginWrites();
      for (size_t r = i; r < std::min(sharedRows(), i + kDocumentRows); ++r) {
        wa->append(false);
        put(*wa, rows_[r]);
      }
      if (!wa->table().flush(err) || !wa->table().endWrites(err)) std::fprintf(stderr, "dbf: document not written\n");
      wa->unlock(0);
    }
    ours["shared_document"] = seconds(start);
    areas.close(wa->number());
  }

  // ---- SQLite ----
  void theirSharedDocuments() {
    sqlite3* db = nullptr;
    sqlite3_open((folder_ + "/movd.sqlite").c_str(), &db);
    configure(db);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO mov VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins,
                       nullptr);
    const Stopwatch start;
    for (size_t i = 0; i < sharedRows(); i += kDocumentRows) {
      exec(db, "BEGIN IMMEDIATE");
      for (size_t r = i; r < std::min(sharedRows(), i + kDocumentRows); ++r) {
        bind(ins, rows_[r]);
        sqlite3_step(ins);
        sqlite3_reset(ins);
      }
      exec(db, "COMMIT");
    }
    theirs["shared_document"] = seconds(start);
    sqlite3_finalize(ins);
    sqlite3_close(db);
  }
  void theirSharedAppend() {
    sqlite3* db = nullptr;
    sqlite3_open((folder_ + "/movs.sqlite").c_str(), &db);
    configure(db);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO mov VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins,
                       nullptr);
    const Stopwatch start;
    for (size_t i = 0; i < sharedRows(); ++i) {
      exec(db, "BEGIN IMMEDIATE");
      bind(ins, rows_[i]);
      sqlite3_step(ins);
      sqlite3_reset(ins);
      exec(db, "COMMIT");
    }
    theirs["shared_append"] = seconds(start);
    sqlite3_finalize(ins);
    sqlite3_close(db);
  }
  void theirAppend() { theirAppendAll("mov.sqlite", kCacheKiB, "append", &db_); }
  void theirAppendLarge() {
    sqlite3* db = nullptr;
    theirAppendAll("movl.sqlite", kLargeCacheKiB, "append_64mib", &db);
    sqlite3_close(db);
  }
  void theirBuild() {
    for (int i = 1; i <= 8; ++i) exec("DROP INDEX mov" + std::to_string(i));
    const Stopwatch start;
    exec("BEGIN");
    for (const char* sql : kSqlIndexes) exec(sql);
    exec("COMMIT");
    theirs["build"] = seconds(start);
  }
  void theirSeek() {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db_, "SELECT * FROM mov WHERE data=?1 AND caus=?2 AND ndoc=?3 AND riga=?4 LIMIT 1", -1, &q,
                       nullptr);
    std::mt19937 rng(11);
    size_t hits = 0;
    const Stopwatch start;
    for (int i = 0; i < 100000; ++i) {
      const Row& r = rows_[rng() % rows_.size()];
      sqlite3_bind_text(q, 1, r.dataText.data(), static_cast<int>(r.dataText.size()), SQLITE_STATIC);
      sqlite3_bind_text(q, 2, r.caus.data(), static_cast<int>(r.caus.size()), SQLITE_STATIC);
      sqlite3_bind_text(q, 3, r.ndoc.data(), static_cast<int>(r.ndoc.size()), SQLITE_STATIC);
      sqlite3_bind_text(q, 4, r.riga.data(), static_cast<int>(r.riga.size()), SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) hits += sqlite3_column_bytes(q, 12) > 0;
      sqlite3_reset(q);
    }
    theirs["seek"] = seconds(start);
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(hits);
  }
  void theirScan() {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db_, "SELECT data, dare, descr FROM mov ORDER BY data, caus, ndoc, riga", -1, &q, nullptr);
    double sum = 0;
    size_t n = 0;
    const Stopwatch start;
    while (sqlite3_step(q) == SQLITE_ROW) {
      sum += sqlite3_column_double(q, 1);
      n += static_cast<size_t>(sqlite3_column_bytes(q, 2)) + (sqlite3_column_bytes(q, 0) & 1);
    }
    theirs["scan"] = seconds(start);
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(n);
  }

 private:
  // Appends every row to a new table with the 8 tags, its index files given
  // `cacheKiB` of pages (the setting); the time goes to ours[result].
  WorkArea* appendAll(const std::string& name, int cacheKiB, const char* result) {
    WorkAreas& areas = rt_.service<WorkAreas>();
    std::string path = folder_ + "/" + name + ".dbf";
    areas.create(path, kFields);
    rt_.settings().indexMemoryKiB = cacheKiB;
    WorkArea* wa = areas.use(path, name, true, false);
    createTags(*wa);
    const Stopwatch start;
    for (const Row& r : rows_) {
      wa->append(true);
      put(*wa, r);
    }
    wa->commit();
    ours[result] = seconds(start);
    return wa;
  }
  static void createTags(WorkArea& wa) {
    for (const Tag& t : kTags) {
      IndexRequest s;
      s.key = t.key;
      s.forCond = t.cond[0] ? std::string("!deleted().and.") + t.cond : "!deleted()";
      wa.createIndex(s);
    }
  }
  void theirAppendAll(const std::string& name, int cacheKiB, const char* result, sqlite3** db) {
    sqlite3_open((folder_ + "/" + name).c_str(), db);
    configure(*db, cacheKiB);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(*db, "INSERT INTO mov VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins,
                       nullptr);
    const Stopwatch start;
    exec(*db, "BEGIN");
    for (const Row& r : rows_) {
      bind(ins, r);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    exec(*db, "COMMIT");
    theirs[result] = seconds(start);
    sqlite3_finalize(ins);
  }
  static Timing seconds(const Stopwatch& start) {
    return {std::chrono::duration<double>(Clock::now() - start.wall).count(), Stopwatch::cpuNow() - start.cpu};
  }
  static void put(WorkArea& wa, const Row& r) {
    int i = 0;
    wa.put(i++, Value::date(r.data));
    for (const std::string* s : {&r.caus, &r.cdoc, &r.ndoc, &r.riga, &r.contip, &r.codice, &r.sconto})
      wa.put(i++, Value::text(*s));
    wa.put(i++, Value::number(r.dare));
    wa.put(i++, Value::number(r.avere));
    wa.put(i++, Value::text(r.aliquo));
    wa.put(i++, Value::number(r.iva));
    wa.put(i++, Value::text(r.descr));
    wa.put(i++, Value::date(r.ddocum));
    wa.put(i++, Value::text(r.cdocum));
    wa.put(i++, Value::text(r.ndocum));
    wa.put(i++, Value::date(r.dscade));
    for (const std::string* s : {&r.numfat, &r.coddel, &r.cparte, &r.codcdr, &r.user})
      wa.put(i++, Value::text(*s));
    wa.put(i++, Value::logical(r.pdf));
    wa.put(i++, Value::text(r.netflg));
  }
  // Binds a row's texts from its own buffers (they outlive the step).
  static void bind(sqlite3_stmt* s, const Row& r) {
    const std::string* texts[] = {&r.dataText, &r.caus,   &r.cdoc,       &r.ndoc,       &r.riga,
                                  &r.contip,   &r.codice, &r.sconto,     &r.aliquo,     &r.descr,
                                  &r.ddocumText, &r.cdocum, &r.ndocum,   &r.dscadeText, &r.numfat,
                                  &r.coddel,   &r.cparte, &r.codcdr,     &r.user,       &r.netflg};
    static constexpr int kTextCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24};
    for (int i = 0; i < 20; ++i)
      sqlite3_bind_text(s, kTextCols[i], texts[i]->data(), static_cast<int>(texts[i]->size()), SQLITE_STATIC);
    sqlite3_bind_double(s, 9, r.dare);
    sqlite3_bind_double(s, 10, r.avere);
    sqlite3_bind_double(s, 12, r.iva);
    sqlite3_bind_int(s, 23, r.pdf);
  }
  size_t sharedRows() const { return std::max<size_t>(1, rows_.size() / 10); }
  // The settings, the table and its 8 indexes.
  void configure(sqlite3* db, int cacheKiB = kCacheKiB) {
    exec(db, "PRAGMA cache_size=-" + std::to_string(cacheKiB) + "; PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF;");
    exec(db, "CREATE TABLE mov(data TEXT, caus TEXT, cdoc TEXT, ndoc TEXT, riga TEXT, contip TEXT, codice TEXT, "
             "sconto TEXT, dare REAL, avere REAL, aliquo TEXT, iva REAL, descr TEXT, ddocum TEXT, cdocum TEXT, "
             "ndocum TEXT, dscade TEXT, numfat TEXT, coddel TEXT, cparte TEXT, codcdr TEXT, user TEXT, pdf INTEGER, "
             "net_flg TEXT)");
    for (const char* sql : kSqlIndexes) exec(db, sql);
  }
  void exec(const std::string& sql) { exec(db_, sql); }
  static void exec(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s: %s\n", msg ? msg : "?", sql.c_str());
      sqlite3_free(msg);
    }
  }

  std::vector<Row> rows_;
  std::string folder_;
  Runtime rt_;
  WorkArea* wa_ = nullptr;
  sqlite3* db_ = nullptr;
};

void once(const std::string& name, Context& c, void (Context::*fn)()) {
  benchmark::RegisterBenchmark(name.c_str(), [&c, fn](benchmark::State& st) {
    for (auto _ : st) (c.*fn)();
  })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Every case of one size; adds its ratio lines to `lines`.
void runSize(size_t rows, benchmark::BenchmarkReporter& reporter, std::vector<std::string>& lines) {
  Context c(rows);
  const std::string n = "/" + std::to_string(rows);
  once("dbf/append_8_tags" + n, c, &Context::oursAppend);
  once("sqlite/insert_8_indexes" + n, c, &Context::theirAppend);
  once("dbf/append_8_tags_64mib" + n, c, &Context::oursAppendLarge);
  once("sqlite/insert_8_indexes_64mib" + n, c, &Context::theirAppendLarge);
  once("dbf/build_8_tags" + n, c, &Context::oursBuild);
  once("sqlite/create_8_indexes" + n, c, &Context::theirBuild);
  once("dbf/seek_100k" + n, c, &Context::oursSeek);
  once("sqlite/select_100k" + n, c, &Context::theirSeek);
  once("dbf/scan_tag_order" + n, c, &Context::oursScan);
  once("sqlite/select_order_by" + n, c, &Context::theirScan);
  once("dbf/scans_exclusive_then_shared" + n, c, &Context::oursSharedScans);
  once("dbf/shared_lock_append_unlock" + n, c, &Context::oursSharedAppend);
  once("sqlite/transaction_per_row" + n, c, &Context::theirSharedAppend);
  once("dbf/shared_document_grouped" + n, c, &Context::oursSharedDocuments);
  once("sqlite/transaction_per_document" + n, c, &Context::theirSharedDocuments);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  for (const char* name : {"append", "append_64mib", "build", "seek", "scan", "shared_append", "shared_document"}) {
    const Timing ours = c.ours[name], theirs = c.theirs[name];
    if (ours.wall <= 0 || theirs.wall <= 0) continue;  // filtered out
    char line[160];
    std::snprintf(line, sizeof line, "figure: %s (%zu rows) ours %.3f s, SQLite %.3f s", name, rows, ours.wall,
                  theirs.wall);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "ratio: %s (%zu rows) %.3f (cpu %.3f)", name, rows, ours.wall / theirs.wall,
                  ours.cpu / std::max(1e-9, theirs.cpu));
    lines.emplace_back(line);
  }
  for (const std::string order : {"records", "tag"}) {
    const std::string sh = "shared_" + order, ex = "exclusive_" + order;
    const double shared = c.scans[sh], exclusive = c.scans[ex];
    if (shared <= 0 || exclusive <= 0) continue;  // filtered out
    char line[200];
    std::snprintf(line, sizeof line,
                  "ratio: shared_%s (%zu rows) %.3f (shared %.0f ms, CPU %.0f ms; exclusive %.0f ms, CPU %.0f ms)",
                  order.c_str(), rows, shared / exclusive, shared * 1000, c.scansCpu[sh] * 1000, exclusive * 1000,
                  c.scansCpu[ex] * 1000);
    lines.emplace_back(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> lines;
  // One reporter for every size: the library's default one does not
  // survive a second run in the same process.
  benchmark::ConsoleReporter reporter;
  if (const char* env = std::getenv("KOB_BENCH_ROWS")) {
    runSize(std::max<size_t>(1000, std::strtoul(env, nullptr, 10)), reporter, lines);
  } else {
    for (const size_t rows : {size_t{100000}, size_t{1000000}}) runSize(rows, reporter, lines);
  }
  benchmark::Shutdown();
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}