// The all-or-nothing writer on real files: a document across mov and prg,
// documents refused before their first write (bad values, a check, a row
// deleted elsewhere, a lock held by another process) leaving every byte of
// the files as it was, a disk that fills half way (a worker process with a
// file-size limit) reporting what was written, and writers in several
// processes adding to one running total without losing an update.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "data_fixture.h"
#include "data_worker.h"
#include "platform/console/keys.h"
#include "platform/dbf/update_steps.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/lock_pause.h"

namespace kob::data::test {
namespace {

// The four files that `snapshot` reads: the record and index files of mov and prg. A refused
// document is checked against them byte for byte.
const char* const kWriterFiles[] = {"mov001.dbf", "mov001.cdx", "prg001.dbf", "prg001.cdx"};
// Three worker processes write 20 documents each, two mov rows apiece. The final count is 3 seeded
// + 2 × 3 × 20 = 123 mov records.
constexpr int kConcurrentWriters = 3;
constexpr int kDocumentsPerWriter = 20;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `get` is given `fieldPos` less one, the same offset every `put` in this file uses.
double fieldNumber(dbf::WorkArea& a, const char* name) { return a.get(a.fieldPos(name) - 1).asNumber(); }

// A mov row of a fixed date and causal with the given document, line, account and amounts. DARE
// and AVERE are 12 wide with 2 decimals. The seeded document 000001 balances 122 of dare against
// 100 + 22 of avere.
FieldValues movRow(const std::string& ndoc, const char* riga, const char* contip, const char* codice, double dare,
                   double avere) {
  return {{"DATA", Value::date(Date::fromYmd(2026, 1, 10))},
          {"CAUS", Value::text("FV")},
          {"CDOC", Value::text("F")},
          {"NDOC", Value::text(ndoc)},
          {"RIGA", Value::text(riga)},
          {"CONTIP", Value::text(contip)},
          {"CODICE", Value::text(codice)},
          {"DARE", Value::number(dare, 12, 2)},
          {"AVERE", Value::number(avere, 12, 2)}};
}

// Adds `amount` to DARE of the locked prg row.
RowUpdate addToDare(double amount) {
  // Runs while the prg row is locked, so it reads the DARE current at that moment. It rounds the
  // sum to cents, e.g. 0 + 61 → 61.00. This keeps binary residue from piling up over many
  // additions such as 100.01 + 101.02.
  return [amount](dbf::WorkArea& a) {
    return FieldValues{{"DARE", Value::number(std::round((fieldNumber(a, "DARE") + amount) * 100) / 100, 13, 2)}};
  };
}

// The tables of the writer's tests: three mov rows and two prg rows.
void seedTables(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Each seeded row is appended, filled field by field, committed and unlocked in its own table.
  // The tests start from records 1–3 in mov and 1–2 in prg.
  auto add = [&](const char* alias, const FieldValues& values) {
    dbf::WorkArea* a = areas.find(alias);
    dbf::WorkAreas::Selection sel(areas, a->number());
    ASSERT_TRUE(a->append(false));
    for (const auto& [name, v] : values) a->put(a->fieldPos(name) - 1, v);
    a->commit();
    a->unlock(0);
  };
  add("mov", movRow("000001", "A", "C", "000001", 122, 0));
  add("mov", movRow("000001", "L", "G", "000100", 0, 100));
  add("mov", movRow("000001", "I", "G", "000200", 0, 22));
  // Two prg rows for the same account, months 01 and 02; DARE is left unset, so updates start from
  // its empty value.
  for (const char* mese : {"01", "02"})
    add("prg", {{"CONTIP", Value::text("G")}, {"CODICE", Value::text("000100")}, {"MESE", Value::text(mese)}});
}

class WriterTest : public DataTest {
 protected:
  // Every error raised during a test is recorded and answered with false. The tests can then tell
  // refusals that are raised from those only returned in the outcome.
  WriterTest() : handler_(rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
    raised.push_back({e.subCode, e.description});
    return Value::logical(false);
  }) {
    // Opens mov and prg before seeding them; `mov` and `prg` then point at those work areas for
    // the test body.
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov\xA7prg")}));
    seedTables(rt);
    mov = areas().find("mov");
    prg = areas().find("prg");
  }
  // Maps each writer file to its full contents; two snapshots compare equal only if no byte of any
  // of the four files changed.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const char* name : kWriterFiles) files[name] = wholeFile(file(name));
    return files;
  }
  // Whether a second open of the table (another user) can lock it whole.
  bool otherCanLockTable(const char* table) {
    // A second area on the same file under alias ALTRO. If it cannot be opened, `got` is false and
    // close is asked for area 0. Closing it gives back the lock, so the check itself leaves
    // nothing held.
    dbf::WorkArea* other = areas().use(file(table), "ALTRO", false, false);
    bool got = other && other->lockFile();
    areas().close(other ? other->number() : 0);
    return got;
  }

  struct Raised {
    int subCode;
    std::string description;
  };
  std::vector<Raised> raised;
  dbf::WorkArea* mov = nullptr;
  dbf::WorkArea* prg = nullptr;

 private:
  // Declared after `raised`, so that vector already exists when the handler is built in the member
  // initialiser. That lets errors raised while the constructor opens and seeds tables be recorded.
  Runtime::HandlerScope handler_;
};

TEST_F(WriterTest, WritesOneDocumentAcrossTables) {
  // The areas are moved away first so the test can check that the writer puts them back: mov on
  // record 3, prg at end of file after `goTo(0)`.
  mov->goTo(3);
  prg->goTo(0);
  Document doc;
  // Five changes: three appends, which become records 4–6 after the three seeded, an update of prg
  // 1 and an erase of mov 2. `recnos` lists them in this order.
  doc.append("mov", movRow("000002", "A", "C", "000001", 61, 0))
      .append("mov", movRow("000002", "L", "G", "000100", 0, 50))
      .append("mov", movRow("000002", "I", "G", "000200", 0, 11))
      .update("prg", 1, addToDare(61))
      .erase("mov", 2);
  WriteOutcome out = DocumentWriter(rt).write(doc);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(out.written, 5u);
  EXPECT_EQ(out.recnos, (std::vector<uint32_t>{4, 5, 6, 1, 2}));
  EXPECT_EQ(mov->recno(), 3u) << "each area stands where it stood";
  EXPECT_TRUE(prg->eof());
  EXPECT_EQ(mov->table().recCount(), 6u);
  mov->goTo(2);
  EXPECT_TRUE(mov->deleted());
  mov->goTo(5);
  EXPECT_EQ(fieldNumber(*mov, "AVERE"), 50);
  prg->goTo(1);
  EXPECT_EQ(fieldNumber(*prg, "DARE"), 61);
  EXPECT_TRUE(mov->verify().empty());
  EXPECT_TRUE(prg->verify().empty());
  EXPECT_FALSE(mov->table().fileLocked());
  EXPECT_TRUE(prg->table().lockedRecords().empty());
  EXPECT_TRUE(otherCanLockTable("mov001")) << "every lock given back";
}

// Rows of every shape (fields in the record's order or not, a memo, a few
// fields, an update computed under the lock, rows that share their fields'
// names) write the records and keys that puts of the same values write, on
// an exclusive table begun empty (its tag built once at the end) and on the
// same table written again.
TEST_F(WriterTest, RowsOfEveryShapeWriteWhatPutsWrite) {
  // Character, numeric, date, memo and logical fields, so every field type goes through both
  // paths.
  const std::vector<dbf::FieldDef> fields = {
      {"TESTO", 'C', 30, 0}, {"IMPORTO", 'N', 12, 2}, {"DATA", 'D', 8, 0}, {"NOTA", 'M', 10, 0}, {"SI", 'L', 1, 0}};
  dbf::WorkArea* areasOf[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string name = i ? "put.dbf" : "doc.dbf";
    ASSERT_TRUE(areas().create(file(name), fields));
    // `doc.dbf` is written only by DocumentWriter under alias perdoc; `put.dbf` only by puts under
    // perput.
    areasOf[i] = areas().use(file(name), i ? "perput" : "perdoc", true, false);
    ASSERT_TRUE(areasOf[i]);
    dbf::IndexRequest byText;
    byText.key = "TESTO";
    // The tag is created before any row exists, so every key in it comes from the writes that
    // follow.
    ASSERT_TRUE(areasOf[i]->createIndex(byText));
  }
  dbf::WorkArea& viaDoc = *areasOf[0];
  dbf::WorkArea& viaPut = *areasOf[1];
  // Fields in record order and not, a memo with a line break, and rows naming only TESTO.
  const std::vector<FieldValues> rows = {
      {{"TESTO", txt("zeta")}, {"IMPORTO", Value::number(12.5, 12, 2)}, {"DATA", Value::date(Date::fromYmd(2026, 3, 1))}},
      {{"TESTO", txt("alfa")}, {"IMPORTO", Value::number(-3, 12, 2)}, {"DATA", Value::date(Date::fromYmd(2026, 3, 2))}},
      {{"SI", Value::logical(true)}, {"IMPORTO", Value::number(7, 12, 2)}, {"TESTO", txt("media")}},
      {{"TESTO", txt("con nota")}, {"NOTA", txt("una nota\r\nsu due righe")}, {"IMPORTO", Value::number(1, 12, 2)}},
      {{"TESTO", txt("beta")}},
      {{"TESTO", txt("gamma")}}};
  const FieldValues computed = {{"IMPORTO", Value::number(99.99, 12, 2)}, {"TESTO", txt("aggiornata")}};
  // The reference path: one append and one put per field for each row, then a single commit.
  auto byPuts = [&](const std::vector<FieldValues>& list) {
    for (const FieldValues& row : list) {
      ASSERT_TRUE(viaPut.append(false));
      for (const auto& [name, v] : row) viaPut.put(viaPut.fieldPos(name) - 1, v);
    }
    viaPut.commit();
  };
  // Round 0 writes into an empty table, round 1 into one already holding six rows. Round 1 also
  // replaces record 2 (the "alfa" row of round 0) with `computed`, in the document and by puts
  // alike.
  for (int round = 0; round < 2; ++round) {
    Document doc;
    for (const FieldValues& row : rows) doc.append("perdoc", row);
    if (round == 1) doc.update("perdoc", 2, [&](dbf::WorkArea&) { return computed; });
    WriteOutcome out = DocumentWriter(rt).write(doc);
    ASSERT_TRUE(out.ok()) << out.message;
    byPuts(rows);
    if (round == 1) {
      viaPut.goTo(2);
      for (const auto& [name, v] : computed) viaPut.put(viaPut.fieldPos(name) - 1, v);
      viaPut.commit();
    }
  }
  // Six rows in each of two rounds.
  ASSERT_EQ(viaDoc.table().recCount(), 12u);
  ASSERT_EQ(viaPut.table().recCount(), 12u);
  for (uint32_t r = 1; r <= 12; ++r) {
    viaDoc.goTo(r);
    viaPut.goTo(r);
    EXPECT_EQ(viaDoc.table().recordBytes(), viaPut.table().recordBytes()) << "record " << r;
    // Memo content is stored outside the record, so its text is compared on its own besides the
    // record bytes.
    EXPECT_EQ(viaDoc.get(viaDoc.fieldPos("NOTA") - 1).textCopy(), viaPut.get(viaPut.fieldPos("NOTA") - 1).textCopy());
  }
  std::vector<std::pair<std::string, uint32_t>> keys[2];
  for (int i = 0; i < 2; ++i) {
    // `verifyTag` fills the list of (key, record) pairs of the first tag. Equal lists mean both
    // paths built the same index.
    const dbf::TableOrder& o = areasOf[i]->table().orders()[0];
    std::string problem;
    EXPECT_TRUE(o.file->verifyTag(o.tag, keys[i], problem)) << problem;
  }
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_EQ(keys[0].size(), 12u);
  EXPECT_TRUE(raised.empty());
}

// Global because the update hook takes a plain function with no captures; reset before each use.
int marksCleared = 0;
void countMarks(dbf::UpdateStep step) {
  if (step == dbf::UpdateStep::BeforeMarkCleared) ++marksCleared;
}

// The rows of a document on a shared table make one update of its index:
// the mark set and cleared once, every page written once, the tags sound.
TEST_F(WriterTest, ADocumentIsOneIndexUpdateOfEachTable) {
  Document doc;
  // Six appends for two documents plus two erases: 8 changes. mov then holds 3 + 6 = 9 records.
  for (const char* ndoc : {"000003", "000004"})
    doc.append("mov", movRow(ndoc, "A", "C", "000001", 61, 0))
        .append("mov", movRow(ndoc, "L", "G", "000100", 0, 50))
        .append("mov", movRow(ndoc, "I", "G", "000200", 0, 11));
  doc.erase("mov", 2).erase("mov", 3);
  marksCleared = 0;
  dbf::setUpdateStepHook(countMarks);
  WriteOutcome out = DocumentWriter(rt).write(doc);
  // Cleared before any assertion, so an early ASSERT return cannot leave the hook counting in
  // later tests.
  dbf::setUpdateStepHook(nullptr);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.written, 8u);
  EXPECT_EQ(marksCleared, 1) << "one index update for the eight rows of mov";
  EXPECT_TRUE(mov->verify().empty());
  EXPECT_EQ(mov->table().recCount(), 9u);
  // Records 4–9 are the appended ones; only the erased seeded rows 2 and 3 carry the deleted flag.
  for (uint32_t r = 4; r <= 9; ++r) {
    mov->goTo(r);
    EXPECT_FALSE(mov->deleted()) << r;
  }
  // The grouping of writes used during the document must be over once `write` returns.
  EXPECT_FALSE(mov->table().writesGrouped());
  EXPECT_TRUE(otherCanLockTable("mov001")) << "every lock given back";
}

TEST_F(WriterTest, KeepsTheLocksTheCallerHeld) {
  // The caller's own lock on record 1 must survive the write. The lock the writer takes for record
  // 2 must not.
  ASSERT_TRUE(prg->lockRecord(1, false));
  Document doc;
  doc.update("prg", 1, addToDare(10)).replace("prg", 2, {{"AVERE", Value::number(3)}});
  ASSERT_TRUE(DocumentWriter(rt).write(doc).ok());
  EXPECT_EQ(prg->table().lockedRecords(), std::vector<uint32_t>{1});
}

TEST_F(WriterTest, InvalidDocumentsChangeNothing) {
  struct Case {
    std::function<void(Document&)> add;
    std::string problem;
  };
  // Each case adds one fault to a document whose first row is valid. The valid row must not be
  // written either.
  const Case cases[] = {
      {[](Document& d) { d.append("xyz", {}); }, "l'archivio XYZ non \xE8 aperto"},
      {[](Document& d) { d.append("mov", {{"NOPE", Value::text("x")}}); }, "il campo NOPE non esiste nell'archivio MOV"},
      {[](Document& d) { d.append("mov", {{"DARE", Value::text("x")}}); },
       "valore di tipo errato per il campo DARE dell'archivio MOV"},
      {[](Document& d) { d.append("mov", {{"DARE", Value::number(1e12)}}); },
       "valore troppo grande per il campo DARE dell'archivio MOV"},
      {[](Document& d) { d.replace("prg", 99, {}); }, "il record n. 99 dell'archivio PRG non esiste"},
      {[](Document& d) { d.update("prg", 1, [](dbf::WorkArea&) { return FieldValues{{"ZZZ", Value::number(1)}}; }); },
       "il campo ZZZ non esiste nell'archivio PRG"},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    raised.clear();
    Document doc;
    doc.append("mov", movRow("000009", "A", "C", "000001", 1, 0));
    c.add(doc);
    WriteOutcome out = DocumentWriter(rt).write(doc);
    // The raised description and the returned message are the same text, built from this prefix
    // and the case's problem.
    const std::string message = "Documento non registrato: " + c.problem + ".";
    EXPECT_EQ(out.stage, WriteStage::Invalid) << c.problem;
    EXPECT_EQ(out.message, message);
    EXPECT_EQ(out.written, 0u);
    // An invalid document raises exactly one error, with subcode `kInvalid`; a rejected one raises
    // none.
    ASSERT_EQ(raised.size(), 1u) << c.problem;
    EXPECT_EQ(raised[0].subCode, DocumentWriter::kInvalid);
    EXPECT_EQ(raised[0].description, message);
    EXPECT_TRUE(snapshot() == before) << c.problem;
    EXPECT_TRUE(otherCanLockTable("mov001")) << c.problem;
    EXPECT_TRUE(otherCanLockTable("prg001")) << c.problem;
  }
}

TEST_F(WriterTest, RejectedDocumentsChangeNothing) {
  // Deletes prg record 2 through another area and closes it before the snapshot, so the deletion
  // is part of `before`.
  dbf::WorkArea* other = areas().use(file("prg001"), "ALTRO", false, false);
  ASSERT_TRUE(other->lockRecord(2, false));
  other->goTo(2);
  other->setDeleted(true);
  other->unlock(0);
  areas().close(other->number());
  const auto before = snapshot();

  Document doc;
  doc.append("mov", movRow("000003", "A", "C", "000001", 5, 0)).replace("prg", 2, {{"DARE", Value::number(5)}});
  WriteOutcome out = DocumentWriter(rt).write(doc);
  EXPECT_EQ(out.stage, WriteStage::Rejected);
  // The record may have gone with the user's own deletion: nobody else is blamed.
  EXPECT_EQ(out.message, "Documento non registrato: il record n. 2 dell'archivio PRG \xE8 stato cancellato.");

  Document numbered;
  numbered.append("mov", movRow("000001", "A", "C", "000001", 5, 0));
  DocumentWriter checked(rt);
  int checks = 0;
  // The check always refuses. It must run once, while the writer holds the mov file lock.
  checked.addCheck([&](Runtime&) {
    ++checks;
    EXPECT_TRUE(mov->table().fileLocked()) << "checks run under the locks";
    return std::string("il documento FV 000001 esiste gi\xE0");
  });
  out = checked.write(numbered);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(out.stage, WriteStage::Rejected);
  EXPECT_EQ(out.message, "Documento non registrato: il documento FV 000001 esiste gi\xE0.");
  EXPECT_TRUE(raised.empty()) << "a refusal is the caller's to show";
  EXPECT_TRUE(snapshot() == before);
  EXPECT_TRUE(otherCanLockTable("mov001"));
}

// ---- several processes ----

std::string workerDir() {
  // Empty when the variable is unset.
  const char* d = std::getenv("KOB_DATA_DIR");
  return d ? d : "";
}

// Holds prg record 1 until told.
void holdPrgRecord(Runtime& rt, const std::string& dir) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Opens prg directly and locks record 1. It signals with `ready`, then keeps the lock until the
  // test creates `release` or the wait bound runs out.
  ASSERT_TRUE(areas.use(dir + "/prg001", "prg", false, false));
  ASSERT_TRUE(areas.current()->lockRecord(1, false));
  std::ofstream(dir + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(dir + "/release"));
}

// Writes one document while every file may grow only a little; reports
// the outcome in the file "outcome".
void writeOnAFullDisk(Runtime& rt, const std::string& dir) {
  auto& areas = rt.service<dbf::WorkAreas>();
  ASSERT_TRUE(kob::testing::callRegistered(rt, "NETAPRFILE", {Value::text("mov\xA7prg")}).asLogical());
  ASSERT_TRUE(areas.use(dir + "/reg001", "reg", false, false));
  uint64_t largest = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) largest = std::max<uint64_t>(largest, e.file_size());
  // The signal is ignored before the limit is set. A write past the limit then fails with EFBIG
  // instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  // Every file may grow to the size of the largest file now in the folder plus 8192 bytes.
  rlimit limit{largest + 8192, largest + 8192};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::vector<int> subCodes;
  Runtime::HandlerScope handler(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    subCodes.push_back(e.subCode);
    return Value::logical(false);
  });
  Document doc;
  // 102 changes: one prg update, one mov append and 100 reg rows. At 250 characters each, the rows
  // make 25,000 bytes of records.
  doc.update("prg", 1, addToDare(50)).append("mov", movRow("000004", "A", "C", "000001", 50, 0));
  for (int i = 0; i < 100; ++i) doc.append("reg", {{"TESTO", Value::text("riga " + std::to_string(i + 1))}});
  WriteOutcome out = DocumentWriter(rt).write(doc);
  // One value per line: stage, count written, number of errors raised, first subcode, then the
  // message as the rest of the file.
  std::ofstream report(dir + "/outcome");
  report << static_cast<int>(out.stage) << "\n" << out.written << "\n" << subCodes.size() << "\n"
         << (subCodes.empty() ? 0 : subCodes[0]) << "\n" << out.message << "\n";
}

// Writes kDocumentsPerWriter documents: two mov rows and the prg total.
void writeDocuments(Runtime& rt, const std::string& dir, int writer) {
  ASSERT_TRUE(kob::testing::callRegistered(rt, "NETAPRFILE", {Value::text("mov\xA7prg")}).asLogical());
  // Between tries for a lock the writer sleeps 2 ms.
  rt.service<LockPause>().setPause([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
  WriterOptions options;
  options.lockSeconds = 0;
  for (int i = 0; i < kDocumentsPerWriter; ++i) {
    // Distinct per writer and document; writer 2, document 3 gives 200 + 3 + 0.04 = 203.04, with
    // number "2003".
    double amount = writer * 100 + i + 0.01 * (i + 1);
    std::string ndoc = std::to_string(writer * 1000 + i);
    Document doc;
    // Each document is balanced, dare = avere = amount, and adds the same amount to prg record 1.
    doc.append("mov", movRow(ndoc, "A", "C", "000001", amount, 0))
        .append("mov", movRow(ndoc, "L", "G", "000100", 0, amount))
        .update("prg", 1, addToDare(amount));
    WriteOutcome out = DocumentWriter(rt, options).write(doc);
    ASSERT_TRUE(out.ok()) << out.message;
  }
  (void)dir;
}

// Skipped in a normal run. Roles "holdprg" and "fulldisk" pick their worker; any other role is
// read as a writer number by `atoi`.
TEST(WriterWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  if (!role) GTEST_SKIP() << "started by the tests of several processes only";
  Runtime rt;
  prepareRuntime(rt, workerDir());
  std::string r = role;
  if (r == "holdprg") holdPrgRecord(rt, workerDir());
  else if (r == "fulldisk") writeOnAFullDisk(rt, workerDir());
  else writeDocuments(rt, workerDir(), std::atoi(r.c_str()));
}

TEST_F(WriterTest, LockHeldByAnotherProcessChangesNothing) {
  Worker holder("holdprg", dir, "WriterWorker.Run");
  ASSERT_TRUE(holder.started());
  // The record lock must be held before the snapshot and the write start.
  ASSERT_TRUE(waitForMarker(file("ready")));
  const auto before = snapshot();
  Document doc;
  doc.append("mov", movRow("000005", "A", "C", "000001", 7, 0)).update("prg", 1, addToDare(7));
  // The queued Esc answers the question shown once waiting for the lock gives up.
  backend->key(key::kEsc);
  WriteOutcome out = DocumentWriter(rt).write(doc);
  EXPECT_EQ(out.stage, WriteStage::LockRefused);
  EXPECT_EQ(out.message, "Documento non registrato: Record n. 1 dell'archivio PRG bloccato da un altro utente.");
  EXPECT_TRUE(sawText("Record n. 1 dell'archivio PRG bloccato da un altro utente."));
  EXPECT_EQ(now(), 5000) << "five seconds of waiting, then the question";
  EXPECT_TRUE(snapshot() == before);
  EXPECT_TRUE(otherCanLockTable("mov001")) << "the table lock taken first is given back";
  // Lets the holder return; the same document must then go through.
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(holder.join(), 0);
  EXPECT_TRUE(DocumentWriter(rt).write(doc).ok());
}

TEST_F(WriterTest, DiskFullHalfWayReportsWhatWasWritten) {
  ASSERT_TRUE(areas().create(file("reg001.dbf"), {{"TESTO", 'C', 250, 0}}));
  // Closes every table here before the worker opens the folder on its own.
  areas().closeAll();
  Worker writer("fulldisk", dir, "WriterWorker.Run");
  ASSERT_TRUE(writer.started());
  ASSERT_EQ(writer.join(), 0);
  std::ifstream report(file("outcome"));
  int stage = 0, raisedCount = 0, subCode = 0;
  size_t written = 0;
  report >> stage >> written >> raisedCount >> subCode;
  std::string message((std::istreambuf_iterator<char>(report >> std::ws)), {});
  EXPECT_EQ(stage, static_cast<int>(WriteStage::Writing));
  // More than 2 means at least one reg row was written after the prg update and mov append. Fewer
  // than 102 means the limit stopped the writing.
  ASSERT_GT(written, 2u);
  ASSERT_LT(written, 102u);
  EXPECT_EQ(raisedCount, 1);
  EXPECT_EQ(subCode, DocumentWriter::kWrite);
  EXPECT_NE(message.find("Registrazione interrotta nell'archivio REG: errore di scrittura, codice di sistema " +
                         std::to_string(EFBIG) + "."),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("Modifiche scritte: " + std::to_string(written) + " su 102 (PRG 1 modificato, MOV 4 "
                         "aggiunto, REG 1 aggiunto, REG 2 aggiunto"),
            std::string::npos)
      << message;
  // What the report says was written is in the files, and nothing more.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov\xA7prg")}));
  dbf::WorkArea* reg = areas().use(file("reg001"), "reg", false, false);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->table().recCount(), written - 2);
  reg->goTo(static_cast<uint32_t>(written - 2));
  // The last written row must be the last one reported. For row 7, "riga 7" plus two spaces fills
  // the eight characters. For row 12, "riga 12" plus one space. Written is below 102, so the row
  // is at most 99.
  EXPECT_EQ(reg->text("TESTO").substr(0, 8), "riga " + std::to_string(written - 2) + (written - 2 < 10 ? "  " : " "));
  prg = areas().find("prg");
  prg->goTo(1);
  EXPECT_EQ(fieldNumber(*prg, "DARE"), 50);
  mov = areas().find("mov");
  // Three seeded rows and the one appended before the disk filled.
  EXPECT_EQ(mov->table().recCount(), 4u);
  EXPECT_TRUE(mov->verify().empty());
}

TEST_F(WriterTest, WritersInSeveralProcessesLoseNoUpdate) {
  // This process holds no table while the writers work.
  areas().closeAll();
  std::vector<std::unique_ptr<Worker>> writers;
  for (int w = 1; w <= kConcurrentWriters; ++w)
    writers.push_back(std::make_unique<Worker>(std::to_string(w), dir, "WriterWorker.Run"));
  for (auto& w : writers) EXPECT_EQ(w->join(), 0);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov\xA7prg")}));
  mov = areas().find("mov");
  prg = areas().find("prg");
  ASSERT_EQ(mov->table().recCount(), 3u + 2 * kConcurrentWriters * kDocumentsPerWriter);
  double dare = 0, avere = 0;
  // Only the appended records, from 4 on, carry the workers' amounts.
  for (uint32_t r = 4; r <= mov->table().recCount(); ++r) {
    mov->goTo(r);
    dare += fieldNumber(*mov, "DARE");
    avere += fieldNumber(*mov, "AVERE");
  }
  prg->goTo(1);
  // prg DARE equals the sum of every written dare, so no addition of any process was lost. Dare
  // equal to avere shows each document was written whole.
  EXPECT_NEAR(fieldNumber(*prg, "DARE"), dare, 0.001);
  EXPECT_NEAR(dare, avere, 0.001);
  EXPECT_TRUE(mov->verify().empty());
  EXPECT_TRUE(prg->verify().empty());
}

}  // namespace
}  // namespace kob::data::test
