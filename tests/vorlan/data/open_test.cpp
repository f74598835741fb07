// Opening tables by dictionary name: the definitions read back, NETAPRFILE's
// reopen and close-all rules, creation of missing tables and indexes, the
// damaged-file and locked-file paths, DBGETVALUE, DBORDSEEK and the names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::data::test {
namespace {

// Counts the MESSAGE windows opened, keeping their texts.
struct MessageLog {
  // The MESSAGE function that was registered before the wrapper, kept so that each window still
  // opens as usual.
  NativeFunction original = nullptr;
  std::vector<std::string> texts;
};

// Records the first argument (empty when it is not text) and then forwards to the original, so a
// test sees the texts and the windows behave unchanged.
Value loggedMessage(Runtime& rt, Args& a) {
  auto& log = rt.service<MessageLog>();
  log.texts.push_back(a[0].isText() ? a[0].textCopy() : std::string());
  return log.original(rt, a);
}

class OpenTest : public DataTest {
 protected:
  OpenTest() {
    // The original is looked up before `add` registers the wrapper under the same name; looked up
    // after, it would be the wrapper itself and the forward would recurse.
    rt.service<MessageLog>().original = rt.functions().find("MESSAGE")->fn;
    rt.functions().add("MESSAGE", loggedMessage);
  }
  std::vector<std::string>& messages() { return rt.service<MessageLog>().texts; }
  // Adds a record to `alias` with the given field values (by name).
  void addRecord(const std::string& alias, std::vector<std::pair<std::string, std::string>> values) {
    dbf::WorkArea* wa = areas().find(alias);
    ASSERT_NE(wa, nullptr);
    dbf::WorkAreas::Selection sel(areas(), wa->number());
    ASSERT_TRUE(wa->append(false));
    for (auto& [f, v] : values) wa->put(wa->fieldPos(f) - 1, Value::text(v));
    wa->commit();
  }
  std::string readBytes(const std::string& name) {
    std::ifstream in(file(name), std::ios::binary);
    // The whole file as raw bytes, empty when the file can't be opened.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(OpenTest, DefinitionsReadBackWithTheirFileNames) {
  struct Case {
    const char* name;
    const char* file;
    size_t fields;
    size_t indexes;
  };
  // iva's field count is given as 0, so only its file name is checked, iva2026.
  const Case cases[] = {{"ana", "ana001", 32, 5}, {"semnet", "semnet", 5, 0}, {"iva", "iva2026", 0, 0}};
  for (const Case& c : cases) {
    std::optional<TableDefinition> d = readTableDefinition(rt, c.name);
    ASSERT_TRUE(d) << c.name;
    EXPECT_EQ(d->file, c.file);
    if (c.fields) {
      EXPECT_EQ(d->fields.size(), c.fields);
      EXPECT_EQ(d->indexes.size(), c.indexes);
    }
  }
  std::optional<TableDefinition> ana = readTableDefinition(rt, "ana");
  // Field 2 and index 2 are checked by content, not just counted, so that a shifted parse would
  // show.
  EXPECT_EQ(ana->fields[2].name, "RAGSOC");
  EXPECT_EQ(ana->fields[2].type, 'C');
  EXPECT_EQ(ana->fields[2].length, 40);
  EXPECT_EQ(ana->indexes[2].condition, "!Empty(pariva)");
  EXPECT_EQ(ana->indexes[0].key, "tipo+codice");
}

// A definition read again takes its file name from the variables of the
// moment, and a resource record that changed in place (same key, same
// place, same length) is read afresh.
TEST_F(OpenTest, DefinitionsReadAgainFollowTheirVariablesAndTheirBytes) {
  ASSERT_EQ(readTableDefinition(rt, "ana")->file, "ana001");
  // The file name is built from the CODAZ variable, so changing it turns ana001 into ana002 on the
  // next read.
  rt.service<Variables>().setPublic("CODAZ", Value::text("002"));
  ASSERT_EQ(readTableDefinition(rt, "ana")->file, "ana002");
  EXPECT_EQ(readTableDefinition(rt, "ana")->fields[2].length, 40);

  // The container of the fixture, its records in the same order, but for one
  // field length of `ana`.
  std::vector<std::filesystem::path> sources;
  // The fixture's sources, sorted, are rebuilt into a container so that the records come out in
  // the same order as the stored one.
  for (const auto& e : std::filesystem::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
    if (e.path().extension() == ".tab") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  rescomp::ContainerWriter writer("KOB", "1.0");
  for (const auto& p : sources) {
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (p.stem() == "ana") {
      const size_t at = text.find("RAGSOC     C  40");
      ASSERT_NE(at, std::string::npos);
      text.replace(at, 16, "RAGSOC     C  45");
    }
    writer.add("f" + p.stem().string(), rescomp::TableSource::compile(text, p.string()), p.string());
  }
  const std::string changed = writer.finish();
  ASSERT_EQ(changed.size(), tablesContainer().size());
  ASSERT_NE(changed, tablesContainer());
  std::error_code ec;
  // This overwrites the resource file in place; the next read has to notice changed bytes at an
  // unchanged size.
  ASSERT_TRUE(rt.service<files::FileSystem>().writeAll("mem:KOB.hlp", changed, ec)) << ec.message();
  std::optional<TableDefinition> now = readTableDefinition(rt, "ana");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->fields[2].name, "RAGSOC");
  EXPECT_EQ(now->fields[2].length, 45);
  // The file name still follows the CODAZ set above, not the first read.
  EXPECT_EQ(now->file, "ana002");
}

TEST_F(OpenTest, MissingDefinitionRaisesTheResourceError) {
  int code = 0;
  // Returning false from the handler makes the read give back no definition rather than throw;
  // code 1011 is the sub-code it reports.
  Runtime::HandlerScope h(rt, [&code](Runtime&, ErrorObject& e) -> std::optional<Value> {
    code = e.subCode;
    return Value::logical(false);
  });
  EXPECT_FALSE(readTableDefinition(rt, "nessuna"));
  EXPECT_EQ(code, 1011);
}

TEST_F(OpenTest, NetAprFileReopensOnlyWhatIsAskedExclusive) {
  struct Case {
    const char* list;
    bool exclusive;
    bool sameArea;
  };
  // Without a star, the already-open shared tabe stays in the same area and path. With *tabe, it
  // is reopened exclusively.
  const Case cases[] = {{"semnet\xA7tabe", false, true}, {"semnet\xA7*tabe", true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* before = areas().find("tabe");
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(before->table().exclusive());
    before->table();  // the shared open
    const std::string path = before->table().path();
    int area = before->number();
    ASSERT_TRUE(ok("NETAPRFILE", {txt(c.list)})) << c.list;
    dbf::WorkArea* now = areas().current();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->alias(), "TABE") << c.list;
    EXPECT_EQ(now->table().exclusive(), c.exclusive) << c.list;
    // Same area, same path and still shared together mean that no reopen happened.
    EXPECT_EQ(now->number() == area && now->table().path() == path && !c.exclusive, c.sameArea) << c.list;
    EXPECT_NE(areas().find("semnet"), nullptr);
    // Everything is closed, so the next case starts with nothing open.
    areas().closeAll();
  }
}

// Tables read in record order alone open without their index files: the
// records all there in their order, no index read, checked or rebuilt (a
// damaged one is left as it is, a missing one is not made), the setting
// of the engine as it was; a table already open stays, "*" reopens it
// exclusively; a missing table is made from its definition.
TEST_F(OpenTest, TablesReadInRecordOrderOpenWithoutTheirIndexes) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  // The insertion order, F before C, is the reverse of the tipo+codice index, so a scan in record
  // order tells Verdi, Rossi apart from an indexed one.
  addRecord("ana", {{"TIPO", "F"}, {"CODICE", "000002"}, {"RAGSOC", "Verdi"}});
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000001"}, {"RAGSOC", "Rossi"}});
  areas().closeAll();
  struct Case {
    const char* what;
    const char* index;  // the index file's bytes; nullptr: none
  };
  const std::string sound = readBytes("ana001.cdx");
  const Case cases[] = {{"sound", sound.c_str()}, {"damaged", "non un indice"}, {"missing", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sound case writes back bytes read earlier; the damaged case writes text that is not an
    // index; the missing case deletes the file.
    if (c.index) std::ofstream(file("ana001.cdx"), std::ios::binary | std::ios::trunc) << c.index;
    else std::filesystem::remove(file("ana001.cdx"));
    messages().clear();
    ASSERT_TRUE(netAprFileWithoutIndexes(rt, "ana\xA7iva"));
    // autOpen is still on after the call, so the switch the call used did not leak out.
    EXPECT_TRUE(rt.settings().autOpen);
    dbf::WorkArea* ana = areas().find("ana");
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->orderCount(), 0);
    EXPECT_FALSE(ana->table().exclusive());
    std::vector<std::string> names;
    for (ana->goTop(); !ana->eof(); ana->skip(1)) names.push_back(trimmed(ana->text("RAGSOC")));
    EXPECT_EQ(names, (std::vector<std::string>{"Verdi", "Rossi"}));
    EXPECT_NE(areas().find("iva"), nullptr) << "made from its definition";
    // No MESSAGE window opened, so no index was rebuilt.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(exists("ana001.cdx"), c.index != nullptr);
    if (c.index) {
      EXPECT_EQ(readBytes("ana001.cdx"), c.index);
    }
    // Open already: it stays, or is opened again exclusively.
    ASSERT_TRUE(netAprFileWithoutIndexes(rt, "ana"));
    EXPECT_EQ(areas().find("ana"), ana);
    // The star reopens ana exclusively, still with no order, whatever state the index file is in.
    ASSERT_TRUE(netAprFileWithoutIndexes(rt, "*ana"));
    EXPECT_TRUE(areas().find("ana")->table().exclusive());
    EXPECT_EQ(areas().find("ana")->orderCount(), 0);
    areas().closeAll();
  }
  // The next open that wants the indexes makes them.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  EXPECT_EQ(areas().find("ana")->orderCount(), 5);
  EXPECT_TRUE(areas().find("ana")->verify().empty());
}

TEST_F(OpenTest, NetAprFileFailureClosesEveryTable) {
  // The second of three tables fails: damaged, or held exclusively elsewhere.
  struct Case {
    const char* what;
    int key;
    const char* text;
  };
  // Damaged is acknowledged with Enter, and locked is cancelled with Esc; either way, the whole
  // open fails.
  const Case cases[] = {{"danneggiato", key::kEnter, "Archivio ana danneggiato"},
                        {"bloccato", key::kEsc, "Archivio ana bloccato da un altro utente."}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    // pdc stays open and ana001's files exist, so the later failure has an open table to close.
    areas().close(areas().find("ana")->number());
    std::string damaged;
    if (std::string(c.what) == "danneggiato") {
      std::ofstream(file("ana001.dbf"), std::ios::binary | std::ios::trunc) << "non una tabella";
      damaged = readBytes("ana001.dbf");
    } else {
      // The other user holds ana001 exclusively, and its area is among those the failure has to
      // close too.
      ASSERT_NE(areas().use(file("ana001"), "ALTRO", true, false), nullptr);
    }
    backend->key(c.key);
    // ana is the second of the three entries. semnet, opened before it, and pdc from earlier must
    // be gone after the failure.
    EXPECT_FALSE(ok("NETAPRFILE", {txt("semnet\xA7" "ana\xA7tabe")})) << c.what;
    EXPECT_TRUE(areas().openAreas().empty()) << c.what;
    EXPECT_TRUE(areas().netErr());
    EXPECT_TRUE(sawText(c.text)) << c.what;
    if (!damaged.empty()) {
      EXPECT_EQ(readBytes("ana001.dbf"), damaged) << "the damaged file is left as it is";
    }
    // The files are removed, so the next case's open of ana makes them again from the definition.
    std::filesystem::remove(file("ana001.dbf"));
    std::filesystem::remove(file("ana001.cdx"));
  }
}

TEST_F(OpenTest, DeletedTableFileIsCreatedWithAllItsTags) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000001"}, {"RAGSOC", "Rossi"}});
  areas().closeAll();
  // The stale index survives, but the new empty table must not keep its keys: keyCount is 0 and
  // verify passes.
  std::filesystem::remove(file("ana001.dbf"));  // the index file stays behind
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea* wa = areas().current();
  EXPECT_EQ(wa->table().recCount(), 0u);
  EXPECT_EQ(wa->fieldCount(), 32);
  EXPECT_EQ(wa->orderCount(), 5);
  EXPECT_EQ(wa->order(), 1);
  EXPECT_EQ(wa->keyCount(), 0u);
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(OpenTest, DeletedIndexFileIsRebuiltWithOneWindowPerTag) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000002"}, {"RAGSOC", "Bianchi"}, {"PARIVA", "01234567890"}});
  addRecord("ana", {{"TIPO", "F"}, {"CODICE", "000001"}, {"RAGSOC", "Verdi"}});
  areas().closeAll();
  messages().clear();
  std::filesystem::remove(file("ana001.cdx"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  // Five tags, ANA1 to ANA5, each get one progress window, in tag order.
  ASSERT_EQ(messages().size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(messages()[i], "\xA7Rigenerazione indice\xA7" "ANA" + std::to_string(i + 1) +
                                 "\xA7in corso...\xA7\xA7    % completata\xA7");
  dbf::WorkArea* wa = areas().current();
  EXPECT_EQ(wa->order(), 1);
  EXPECT_EQ(wa->orderCount(), 5);
  // The build needed exclusive use, after which the table is open shared again.
  EXPECT_FALSE(wa->table().exclusive()) << "reopened shared after the build";
  EXPECT_TRUE(wa->verify().empty());
  wa->setOrder(3);
  // Only Bianchi has PARIVA, so the !Empty(pariva) tag indexes one record.
  EXPECT_EQ(wa->keyCount(), 1u) << "the FOR condition of ana3 is kept";
}

TEST_F(OpenTest, IndexBuildWaitsForExclusiveUse) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  areas().closeAll();
  std::filesystem::remove(file("ana001.cdx"));
  // A shared open by the other user is enough to stop the exclusive use the index build needs.
  ASSERT_NE(areas().use(file("ana001"), "ALTRO", false, false), nullptr);  // another user, shared
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("NETAPRFILE", {txt("ana")}));
  EXPECT_TRUE(sawText("Archivio ana bloccato da un altro utente."));
  EXPECT_TRUE(areas().openAreas().empty());
  // No index file was made, so the build did not run on a shared open.
  EXPECT_FALSE(exists("ana001.cdx")) << "no index was built on a shared open";
}

TEST_F(OpenTest, MissingMemoFileAsksBeforeRegenerating) {
  struct Case {
    int key;
    bool opened;
  };
  // Enter declines the question and the open fails with no memo file. 's' regenerates the memo
  // file and opens.
  for (const Case c : {Case{key::kEnter, false}, Case{'s', true}}) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("all")}));
    areas().closeAll();
    std::filesystem::remove(file("all001.fpt"));
    backend->key(c.key);
    EXPECT_EQ(ok("NETAPRFILE", {txt("all")}), c.opened);
    EXPECT_TRUE(sawText("Archivio all disallineato."));
    EXPECT_EQ(exists("all001.fpt"), c.opened);
    EXPECT_EQ(exists("all001.dbf"), true);
    areas().closeAll();
    // The table file is removed, so the next case makes a fresh table and memo file.
    std::filesystem::remove(file("all001.dbf"));
  }
}

TEST_F(OpenTest, DbGetValueRestoresThePointer) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000001"}, {"RAGSOC", "Rossi"}});
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000002"}, {"RAGSOC", "Bianchi"}});
  dbf::WorkArea* wa = areas().current();
  struct Case {
    const char* key;
    uint32_t from;  // 0: end of file
    std::string expect;
  };
  // A lookup that is not found gives a field-width blank, 40 characters for RAGSOC. Each case
  // starts on record 1 or past the end, and must be left there.
  const Case cases[] = {{"C000002", 1, "Bianchi" + std::string(33, ' ')},
                        {"C999999", 1, std::string(40, ' ')},
                        {"C000001", 0, "Rossi" + std::string(35, ' ')},
                        {"X", 0, std::string(40, ' ')}};
  for (const Case& c : cases) {
    if (c.from) {
      wa->goTo(c.from);
    } else {
      wa->goBottom();
      wa->skip(1);
    }
    Value v = call("DBGETVALUE", {txt(c.key), txt("ragsoc")});
    EXPECT_EQ(v.asText(), c.expect) << c.key;
    if (c.from) {
      EXPECT_EQ(wa->recno(), c.from);
    } else {
      EXPECT_TRUE(wa->eof());
    }
  }
  // Order 2 is type plus name, so the code-shaped key matches nothing and the one-character tipo
  // comes back blank; the current order stays at 1.
  EXPECT_EQ(call("DBGETVALUE", {txt("C000001"), txt("tipo"), num(2)}).asText(), " ") << "order 2 is type + name";
  EXPECT_EQ(wa->order(), 1);
}

TEST_F(OpenTest, DbOrdSeekRestoresTheOrder) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000001"}, {"RAGSOC", "Rossi"}});
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000002"}, {"RAGSOC", "Bianchi"}});
  dbf::WorkArea* wa = areas().current();
  struct Case {
    const char* key;
    bool soft;
    bool found;
    uint32_t recno;
  };
  // CA soft-seeks to the next key, CBianchi, which is record 2. CZ misses without soft and lands
  // past the end, at record 3 of 2.
  const Case cases[] = {{"CBianchi", false, true, 2}, {"CRossi", false, true, 1}, {"CA", true, false, 2},
                        {"CZ", false, false, 3}};
  for (const Case& c : cases) {
    wa->setOrder(1);
    // The seek uses order 2 and must put back order 1, which was set before the call.
    EXPECT_EQ(ok("DBORDSEEK", {txt(c.key), yes(c.soft), num(2)}), c.found) << c.key;
    EXPECT_EQ(wa->order(), 1) << c.key;
    EXPECT_EQ(wa->recno(), c.recno) << c.key;
  }
}

TEST_F(OpenTest, FilePathsAndTemporaryNames) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expect;
  };
  // A folder with or without a trailing slash joins the name with one slash. A name that carries
  // its own drive keeps its own path, with backslashes turned into slashes.
  const Case cases[] = {{"mem:", "semnet", "mem:semnet"},
                        {"/dati/001", "semnet", "/dati/001/semnet"},
                        {"/dati/001/", "semnet", "/dati/001/semnet"},
                        {"/dati", "c:\\x\\semnet", "c:/x/semnet"}};
  for (const Case& c : cases) {
    rt.settings().defaultPath = c.folder;
    EXPECT_EQ(call("VRL_FILEPATH", {txt(c.name)}).asText(), c.expect);
  }
  // With the fixture's folder, temporary names start with mem:cor, as checked below.
  rt.settings().defaultPath = dir;
  std::string a = call("VRL_FNAMETEMP", {txt("cor")}).textCopy();
  std::string b = call("VRL_FNAMETEMP", {txt("cor")}).textCopy();
  EXPECT_EQ(a.rfind("mem:cor", 0), 0u) << a;
  EXPECT_EQ(b.rfind("mem:cor", 0), 0u) << b;
  EXPECT_NE(a, b) << "temporary names are never handed out twice";
  // Within the same hundredth of a second the second name is the first with a counter.
  if (a.size() < b.size()) {
    EXPECT_EQ(b.rfind(a, 0), 0u) << "the second gets a counter";
  }
}

// Two processes over one temporary folder may pick the same name in the same
// hundredth of a second: the first to reserve it owns its file from then on.
TEST_F(OpenTest, ATemporaryTableNameOnDiskIsClaimedAtOnce) {
  auto& fs = rt.service<files::FileSystem>();
  const std::string base = dir + "/_tmp_movclaim";
  // A second TempTables over the same runtime stands for another process choosing names.
  data::TempTables otherProcess(rt);
  const std::string mine = rt.service<data::TempTables>().reserve(base);
  // Reserving creates the table file at once, so a later reserve by anyone sees the name as taken.
  EXPECT_TRUE(fs.exists(dbf::Table::tablePath(mine))) << "claimed before any create";
  EXPECT_NE(otherProcess.reserve(base), mine);
}

TEST_F(OpenTest, TemporaryTablesAreFreshAndGoWhenClosed) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("cor")}));
  std::string first = areas().current()->table().path();
  ASSERT_TRUE(rt.service<files::FileSystem>().exists(first));
  ASSERT_TRUE(areas().current()->append(false));
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("cor")}));
  // Each open of cor gets a fresh, empty temporary file, and the one closed before it is deleted.
  EXPECT_NE(areas().current()->table().path(), first);
  EXPECT_EQ(areas().current()->table().recCount(), 0u);
  EXPECT_FALSE(rt.service<files::FileSystem>().exists(first)) << "the closed one was erased";
}

TEST_F(OpenTest, RebuildPacksAndRecreatesEveryTag) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  for (int i = 1; i <= 4; ++i) addRecord("ana", {{"TIPO", "C"}, {"CODICE", "00000" + std::to_string(i)}});
  dbf::WorkArea* wa = areas().current();
  for (uint32_t n : {1u, 3u}) {
    wa->goTo(n);
    ASSERT_TRUE(wa->lockRecord(n, false));
    // Records 1 and 3 are deleted, so the pack leaves 2 of the 4.
    wa->setDeleted(true);
  }
  wa->commit();
  areas().closeAll();
  // A work copy left by an interrupted pack, and the old table set aside.
  std::filesystem::copy_file(file("ana001.dbf"), file("ana001__temp__.dbf"));
  messages().clear();
  EXPECT_TRUE(ok("REBUILD", {txt("ana"), yes(true)}));
  EXPECT_TRUE(areas().openAreas().empty()) << "REBUILD leaves the table closed";
  EXPECT_FALSE(exists("ana001__temp__.dbf"));
  EXPECT_FALSE(exists("ana001__old__.dbf"));
  // At least six progress windows, the first being the rebuild's own window.
  ASSERT_GE(messages().size(), 6u);
  EXPECT_EQ(messages()[0].rfind("\xA7Ricostruzione archivio\xA7", 0), 0u);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  wa = areas().current();
  EXPECT_EQ(wa->table().recCount(), 2u);
  EXPECT_EQ(wa->orderCount(), 5);
  // The rebuilt index finds C000004 after the pack, and verify finds no mismatch.
  EXPECT_EQ(call("DBGETVALUE", {txt("C000004"), txt("codice")}).asText(), "000004");
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(OpenTest, InterruptedPackIsRecoveredBeforeAnything) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addRecord("ana", {{"TIPO", "C"}, {"CODICE", "000007"}});
  areas().closeAll();
  // The table sits only under its __old__ name, as if the swap had stopped between its two
  // renames.
  std::filesystem::rename(file("ana001.dbf"), file("ana001__old__.dbf"));  // crash inside the swap
  EXPECT_TRUE(ok("REBUILD", {txt("ana"), yes(true)}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  EXPECT_EQ(areas().current()->table().recCount(), 1u) << "the set-aside table came back";
  EXPECT_FALSE(exists("ana001__old__.dbf"));
}

}  // namespace
}  // namespace kob::data::test

namespace kob::data::test {
namespace {

TEST_F(OpenTest, PackKeepsTheMemosOfLiveRecords) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("all")}));
  dbf::WorkArea* wa = areas().current();
  // The second memo holds a NUL, a 0x1A and a 0xFF byte; it is built with an explicit length of 11
  // so that the NUL is kept.
  const std::string memos[] = {"primo allegato", std::string("binario\0\x1A\xFF", 11), "terzo"};
  for (const std::string& m : memos) {
    ASSERT_TRUE(wa->append(false));
    wa->put(wa->fieldPos("ITEM") - 1, Value::text(m));
    wa->put(wa->fieldPos("DESCR") - 1, Value::text(m.substr(0, 5)));
    wa->commit();
  }
  wa->goTo(1);
  // Record 1 goes, so after the pack memos[1] and memos[2] must be found at records 1 and 2. This
  // shows that the memo references moved with the records.
  wa->setDeleted(true);
  wa->commit();
  areas().closeAll();
  ASSERT_TRUE(ok("REBUILD", {txt("all"), yes(true)}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("all")}));
  wa = areas().current();
  ASSERT_EQ(wa->table().recCount(), 2u);
  for (uint32_t n = 1; n <= 2; ++n) {
    wa->goTo(n);
    EXPECT_EQ(wa->get(wa->fieldPos("ITEM") - 1).asText(), memos[n]);
  }
}

}  // namespace
}  // namespace kob::data::test
