// Two real workstations on one customer record through the maintenance
// screens of the master-record driver: this test program starts a copy of
// itself (posix_spawn) that runs MasterWorker.Run as the second workstation,
// while the test itself is the first. Each runs the code form and the
// customer card on its own headless console. Files in the company folder are
// the meeting points; the first workstation's keys are given in steps, each
// once the program waits for a key with nothing left to type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/compiler.h"
#include "tests/support/workstation.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/master/master_record.h"

namespace kob::master::test {
using namespace kob::data;
using namespace kob::data::test;
namespace {

using kob::testing::SteppedBackend;
using kob::testing::waitForFile;
using kob::testing::Workstation;

// The customers: code, name, city, a memo note and the change counter.
constexpr const char* kCustomerTable = R"(file      "="cli"+codaz"
driver    ""
exclusive 0
field CODICE     C   6 0
field RAGSOC     C  30 0
field CITTA      C  20 0
field NOTE       M  10 0
field NET_FLG    C   1 0
index "cli1"
  key   "codice"
  for   ""
  tag   ""
  flags "d"
index "cli2"
  key   "ragsoc"
  for   ""
  tag   ""
  flags "d"
)";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The definitions of the customers and of the semaphores.
std::string customerContainer() {
  rescomp::ContainerWriter writer("KOB", "1.0");
  writer.add("fcli", rescomp::TableSource::compile(kCustomerTable, "cli.tab"), "cli.tab");
  const std::string semnet = KOB_SOURCE_DIR "/resources/tables/semnet.tab";
  writer.add("fsemnet", rescomp::TableSource::compile(readFile(semnet), semnet), semnet);
  return writer.finish();
}

forms::FieldTexts fieldOf(std::string source, std::string picture, std::string when = {}, std::string dflt = {},
                          std::string valid = {}) {
  forms::FieldTexts t;
  t.source = std::move(source);
  t.picture = std::move(picture);
  t.when = std::move(when);
  t.defaultExpr = std::move(dflt);
  t.valid = std::move(valid);
  return t;
}

// The code form: the code's check opens the card through GEST_ANAG.
forms::FormSpec codeForm() {
  forms::FormSpec f;
  f.name = "clicod";
  f.top = 4;
  f.left = 5;
  f.sizeAndTexts = "3003Clienti";
  f.label(0, 0, "Codice:");
  f.field(0, 9, fieldOf("mCod", "XXXXXX", "", "", "GEST_ANAG(_VAR, 'clidet', 1)"));
  return f;
}

// The customer card: F10 saves through MEMO_ANAG.
forms::FormSpec detailForm() {
  forms::FormSpec f;
  f.name = "clidet";
  f.top = 8;
  f.left = 5;
  f.sizeAndTexts = "6008Cliente";
  f.formKeys = "-9|MEMO_ANAG()";
  f.label(0, 0, "Codice");
  f.field(0, 12, fieldOf("cli->codice", "XXXXXX", ".F.", "COD"));
  f.label(1, 0, "Nome");
  f.field(1, 12, fieldOf("cli->ragsoc", ""));
  f.label(2, 0, "Citta");
  f.field(2, 12, fieldOf("cli->citta", ""));
  f.label(3, 0, "Note");
  f.field(3, 12, fieldOf("cli->note", "m0230"));
  return f;
}

// A workstation's runtime over the company folder `dir` (network mode, as
// the engine starts), with the two forms of the customers' maintenance.
SteppedBackend* prepareWorkstation(Runtime& rt, const std::string& dir) {
  registerStandardLibrary(rt);
  registerLanguageFunctions(rt);
  dbf::registerTableFunctions(rt);
  forms::registerMessageFunctions(rt);
  forms::registerFormEngine(rt);
  registerDataFunctions(rt);
  registerMasterRecordFunctions(rt);
  rt.functions().add("COMMONDATAPATH", commonDataPath);
  auto b = std::make_unique<SteppedBackend>();
  SteppedBackend* backend = b.get();
  rt.service<Console>().setBackend(std::move(b));
  static const std::string container = customerContainer();
  rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  Variables& vars = rt.service<Variables>();
  vars.setPublic("CODAZ", Value::text("001"));
  vars.setPublic("CODAN", Value::text("2026"));
  vars.setPublic("mCod", Value::text("      "));
  rt.settings().defaultPath = dir;
  rt.settings().deleted = true;
  rt.settings().exact = true;
  rt.settings().autOrder = 1;
  rt.settings().memoBlockSize = 1024;
  rt.service<forms::FormCatalog>().add(codeForm());
  rt.service<forms::FormCatalog>().add(detailForm());
  return backend;
}

// Opens (creating them the first time) the semaphores and the customers.
dbf::WorkArea* openCustomers(Runtime& rt) {
  Value arg = Value::text("semnet\xA7" "cli");
  Args a{std::span<Value>(&arg, 1)};
  Value opened = rt.functions().find("NETAPRFILE")->fn(rt, a);
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* cli = areas.find("cli");
  if (!opened.isLogical() || !opened.asLogical() || !cli) return nullptr;
  areas.select(cli->number());
  cli->setOrder(1);
  return cli;
}

// ARC_ANAG over the code form.
void runMaintenance(Runtime& rt, const char* codeForm = "clicod") {
  Value arg = Value::text(codeForm);
  Args a{std::span<Value>(&arg, 1)};
  rt.functions().find("ARC_ANAG")->fn(rt, a);
}

// The keys of a whole edit on the second workstation: the code, the card's
// name (and, when given, a note typed into the memo), F10, then Enter on the
// code form's refusal box and Esc out of it.
void typeEdit(HeadlessBackend& b, const std::string& code, const std::string& name, const std::string& note) {
  b.text(code);
  b.text(name);
  b.key(key::ctrlLetter('Y'));
  if (!note.empty()) {
    b.keys({key::kDown, key::kDown});
    b.text(note);
    b.key(key::kCtrlEnd);
  }
  b.keys({key::kF10, key::kEnter, key::kEsc});
}

std::string variableText(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string("<none>");
}

std::string formName(Runtime& rt) {
  forms::FormEngine* f = rt.service<forms::CurrentForm>().form.get();
  return f ? f->formName() : std::string();
}

bool screenShows(const Screen& s, const std::string& utf8) {
  for (int r = 0; r < s.rows(); ++r)
    if (s.rowText(r).find(utf8) != std::string::npos) return true;
  return false;
}

// Whether a screen showed a box with `title` above the two lines of `text`
// ("\n" between them), the second on the row under the first.
bool boxShown(const std::vector<Screen>& screens, const std::string& title, const std::string& text) {
  const size_t nl = text.find('\n');
  const std::string first = text.substr(0, nl), second = text.substr(nl + 1);
  for (const Screen& s : screens)
    for (int r = 1; r + 1 < s.rows(); ++r)
      if (s.rowText(r).find(first) != std::string::npos && s.rowText(r + 1).find(second) != std::string::npos) {
        for (int t = 0; t < r; ++t)
          if (s.rowText(t).find(title) != std::string::npos) return true;
      }
  return false;
}

// The bytes of field `name` of record `recno` as the table file holds them.
std::string storedField(const std::string& path, uint32_t recno, const std::string& name) {
  const std::string f = readFile(path);
  if (f.size() < 32) return {};
  auto u16 = [&f](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(f[at]) | static_cast<unsigned char>(f[at + 1]) << 8);
  };
  const size_t headerLen = u16(8), recordLen = u16(10);
  size_t offset = 1;  // after the deletion flag
  for (size_t d = 32; d + 32 <= headerLen && f[d] != '\x0D'; d += 32) {
    const std::string fieldName = f.substr(d, 11).c_str();
    const size_t len = static_cast<unsigned char>(f[d + 16]);
    if (fieldName == name) {
      const size_t at = headerLen + (recno - 1) * recordLen + offset;
      return at + len <= f.size() ? f.substr(at, len) : std::string();
    }
    offset += len;
  }
  return {};
}

// A second workstation editing (or inserting) `code` ("code|name|note"):
// it waits for the first to have its card open ("a-open"), types its edit
// and says when its save is done ("b-saved").
Workstation secondWorkstation(const std::string& dir, const std::string& edit) {
  return Workstation("MasterWorker.Run", {"KOB_MASTER_EDIT=" + edit, "KOB_MASTER_DIR=" + dir}, dir + "/worker.log");
}

// The second workstation's side. Run only by the tests below; its edit is
// "code|name|note".
TEST(MasterWorker, Run) {
  const char* edit = std::getenv("KOB_MASTER_EDIT");
  const char* dir = std::getenv("KOB_MASTER_DIR");
  if (!edit || !dir) GTEST_SKIP() << "started by the two-workstation tests only";
  std::string e = edit, d = dir;
  const size_t bar1 = e.find('|'), bar2 = e.find('|', bar1 + 1);
  ASSERT_NE(bar2, std::string::npos);
  Runtime rt;
  SteppedBackend* backend = prepareWorkstation(rt, d);
  ASSERT_TRUE(waitForFile(d + "/a-open"));
  ASSERT_NE(openCustomers(rt), nullptr);
  typeEdit(*backend, e.substr(0, bar1), e.substr(bar1 + 1, bar2 - bar1 - 1), e.substr(bar2 + 1));
  runMaintenance(rt);
  EXPECT_EQ(backend->scriptLeft(), 0u);
  std::ofstream(d + "/b-saved").put('1');
}

class MasterProcessTest : public ::testing::Test {
 protected:
  MasterProcessTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_master_XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    backend = prepareWorkstation(rt, dir);
    cli = openCustomers(rt);
    EXPECT_NE(cli, nullptr);
  }
  ~MasterProcessTest() override {
    rt.service<dbf::WorkAreas>().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void addCustomer(const char* code, const char* name, const char* city, char counter) {
    ASSERT_TRUE(cli->append(false));
    cli->put(cli->fieldPos("CODICE") - 1, Value::text(code));
    cli->put(cli->fieldPos("RAGSOC") - 1, Value::text(name));
    cli->put(cli->fieldPos("CITTA") - 1, Value::text(city));
    cli->put(cli->fieldPos("NET_FLG") - 1, Value::text(std::string(1, counter)));
    cli->commit();
    cli->unlock(0);
  }
  // The first step of the first workstation: its card is open on `code`;
  // it lets the second one in and waits for its save; then `keys`.
  SteppedBackend::Step letOtherSave(Workstation& other, std::function<void(SteppedBackend&)> keys) {
    return [this, &other, keys](SteppedBackend& b, const Screen&) {
      EXPECT_EQ(formName(rt), "clidet") << "the card is open";
      std::ofstream(file("a-open")).put('1');
      if (!other.waitFor(file("b-saved"))) {
        ADD_FAILURE() << "the other workstation did not save:\n" << other.log();
        return;
      }
      keys(b);
    };
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  std::string stored(uint32_t recno, const std::string& field) const {
    return storedField(file("cli001.dbf"), recno, field);
  }
  // The memo of record `recno` read again from the files.
  std::string storedNote(uint32_t recno) {
    dbf::WorkArea* again = openCustomers(rt);
    if (!again) return "<not open>";
    again->goTo(recno);
    return again->get(again->fieldPos("NOTE") - 1).textCopy();
  }
  void finish(Workstation& other) {
    const int status = other.join();
    EXPECT_EQ(status, 0) << other.log();
    EXPECT_TRUE(rt.service<Semaphores>().levels().empty()) << "nothing held";
    EXPECT_TRUE(backend->steps.empty()) << "every step ran";
    EXPECT_EQ(backend->scriptLeft(), 0u) << "every key was used";
  }

  Runtime rt;
  std::string dir;
  SteppedBackend* backend = nullptr;
  dbf::WorkArea* cli = nullptr;
};

const std::string kChangedTitle = "ATTENZIONE: dati modificati";
const std::string kChanged =
    "I dati sono stati modificati da un altro utente:\nreinserire le variazioni sui dati aggiornati";

TEST_F(MasterProcessTest, SaveAfterAnotherWorkstationsIsRefusedThenMadeOnTheStoredValues) {
  addCustomer("000001", "ROSSI MARIO", "ROMA", ' ');
  Workstation b = secondWorkstation(dir, "000001|VERDI LUCA|Richiamare");
  ASSERT_TRUE(b.started());
  Screen afterRefusal;
  std::string seenAfterRefusal;
  backend->text("000001");
  backend->steps.push_back(letOtherSave(b, [](SteppedBackend& k) {
    k.key(key::kDown);  // to the city
    k.text("MILANO");
    k.keys({key::ctrlLetter('Y'), key::kF10, key::kEnter});  // Enter closes the box
  }));
  backend->steps.push_back([&](SteppedBackend& k, const Screen& s) {
    afterRefusal = s;
    seenAfterRefusal = variableText(rt, "ACCESSNUM");
    k.text("TORINO");  // the change entered again, on the stored values
    k.keys({key::ctrlLetter('Y'), key::kF10, key::kEnter, key::kEsc});
  });
  runMaintenance(rt);
  finish(b);

  EXPECT_TRUE(boxShown(backend->snapshots, kChangedTitle, kChanged));
  EXPECT_TRUE(screenShows(afterRefusal, padRight("VERDI LUCA", 30))) << afterRefusal.dumpText();
  EXPECT_TRUE(screenShows(afterRefusal, padRight("ROMA", 20))) << "the unsaved city is gone";
  EXPECT_TRUE(screenShows(afterRefusal, "Richiamare")) << "the other workstation's note";
  EXPECT_FALSE(screenShows(afterRefusal, "MILANO"));
  EXPECT_FALSE(screenShows(afterRefusal, "dati modificati")) << "the box is closed";
  EXPECT_EQ(seenAfterRefusal, "!") << "compared next: the counter after the other save";

  EXPECT_EQ(stored(1, "RAGSOC"), padRight("VERDI LUCA", 30));
  EXPECT_EQ(stored(1, "CITTA"), padRight("TORINO", 20));
  EXPECT_EQ(stored(1, "NET_FLG"), "\"") << "blank, then two saves";
  EXPECT_EQ(storedNote(1), "Richiamare");
  EXPECT_EQ(storedField(file("semnet.dbf"), 1, "NOMEFL"), padRight("CLI", 10)) << "saved under the semaphore";
}

TEST_F(MasterProcessTest, CodeInsertedByAnotherWorkstationIsReported) {
  addCustomer("000001", "ROSSI MARIO", "ROMA", ' ');
  Workstation b = secondWorkstation(dir, "000009|BLU SRL|");
  ASSERT_TRUE(b.started());
  std::string existed;
  backend->text("000009");
  backend->steps.push_back(letOtherSave(b, [this, &existed](SteppedBackend& k) {
    Value* v = rt.service<Variables>().find("ESISTE");
    existed = v && v->isLogical() ? (v->asLogical() ? "yes" : "no") : "<none>";
    k.text("GIALLI SPA");
    k.keys({key::kF10, key::kEnter});  // Enter closes the box
  }));
  backend->steps.push_back([](SteppedBackend& k, const Screen&) {
    k.keys({key::kEsc, key::kEnter, key::kEsc});  // leave the card and the code form
  });
  runMaintenance(rt);
  finish(b);

  EXPECT_EQ(existed, "no") << "a new record when the card opened";
  EXPECT_TRUE(boxShown(backend->snapshots, "ERRORE",
                       "La registrazione non pu\xC3\xB2 aver luogo:\nCodice 000009 gi\xC3\xA0 presente in archivio"));
  dbf::WorkArea* again = openCustomers(rt);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->table().recCount(), 2u) << "nothing appended by the refused insertion";
  EXPECT_EQ(stored(2, "CODICE"), "000009");
  EXPECT_EQ(stored(2, "RAGSOC"), padRight("BLU SRL", 30));
  EXPECT_EQ(stored(2, "NET_FLG"), " ") << "a new record starts blank";
}

TEST_F(MasterProcessTest, CounterAt255BecomesZeroAtTheOtherSave) {
  addCustomer("000001", "ROSSI MARIO", "ROMA", ' ');
  addCustomer("000002", "BIANCHI ANNA", "PISA", '\xFF');
  Workstation b = secondWorkstation(dir, "000002|NERI PAOLO|");
  ASSERT_TRUE(b.started());
  std::string seenAtOpen, storedAfterOther, seenAfterRefusal;
  backend->text("000002");
  backend->steps.push_back(letOtherSave(b, [&](SteppedBackend& k) {
    seenAtOpen = variableText(rt, "ACCESSNUM");
    storedAfterOther = stored(2, "NET_FLG");
    k.keys({key::kF10, key::kEnter});
  }));
  backend->steps.push_back([&](SteppedBackend& k, const Screen&) {
    seenAfterRefusal = variableText(rt, "ACCESSNUM");
    k.keys({key::kF10, key::kEnter, key::kEsc});
  });
  runMaintenance(rt);
  finish(b);

  EXPECT_EQ(seenAtOpen, "\xFF");
  EXPECT_EQ(storedAfterOther, std::string(1, '\0')) << "255 wraps to 0";
  EXPECT_TRUE(boxShown(backend->snapshots, kChangedTitle, kChanged)) << "0 is not the 255 read at the start";
  EXPECT_EQ(seenAfterRefusal, std::string(1, '\0'));
  EXPECT_EQ(stored(2, "NET_FLG"), "\x01");
  EXPECT_EQ(stored(2, "RAGSOC"), padRight("NERI PAOLO", 30));
}

// One workstation: the code form's check of its other fields, which runs
// the code field's own validation (GEST_ANAG) again, opens the card only
// when they are valid.
TEST_F(MasterProcessTest, CodeFormOpensTheCardOnlyWithValidFields) {
  addCustomer("000001", "ROSSI MARIO", "ROMA", ' ');
  forms::FormSpec withKind = codeForm();
  withKind.name = "clicodt";
  withKind.label(1, 0, "Tipo:");
  withKind.field(1, 9, fieldOf("mTipo", "!", "", "", "mTipo $ 'CF'"));
  rt.service<forms::FormCatalog>().add(withKind);
  const std::pair<const char*, bool> cases[] = {{"X", false}, {"C", true}, {"F", true}};
  for (auto [kind, opens] : cases) {
    rt.service<Variables>().setPublic("mTipo", Value::text(kind));
    ASSERT_NE(openCustomers(rt), nullptr);
    std::vector<std::string> forms;
    backend->snapshots.clear();
    backend->text("000001");
    for (int i = 0; i < 8; ++i)  // leave every box and form
      backend->steps.push_back([&](SteppedBackend& k, const Screen& s) {
        forms.push_back(formName(rt));
        k.key(screenShows(s, "Valore errato o non ammesso") ? key::kEnter : key::kEsc);
      });
    runMaintenance(rt, "clicodt");
    backend->steps.clear();
    const bool opened = std::find(forms.begin(), forms.end(), "clidet") != forms.end();
    EXPECT_EQ(opened, opens) << kind;
    EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
  }
}

}  // namespace
}  // namespace kob::master::test
