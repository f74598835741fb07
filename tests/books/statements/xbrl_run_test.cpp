// The XBRL instance from its menu entry: the "XBR" scheme of the test
// sources evaluated over the trial balance, the model "m_xbrl" of the
// common folder, the company settings; the instance, the companion file,
// the company's "XBR" scheme aligned with the pilot company's, the fallback
// to the local "CEE" scheme, the notes, and the posting to a stand-in of
// the register's service on the loopback address.
#include "books/statements/xbrl_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "tests/support/tree_digest.h"

#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_source.h"
#include "books/statements/notes_items.h"
#include "books/statements/xbrl_post.h"
#include "platform/net/http_client.h"
#include "tests/books/statements/statements_fixture.h"
#include "tests/support/https_test_server.h"
#include "vorlan/data/table_open.h"

namespace kob::statements::test {
namespace {

// Every test starts from the same state. The company data holds the settings in "tabe", one year
// of trial balance in "prs" and an "XBR" scheme at header version "1". The pilot company holds the
// same scheme, also at version "1". The common folder holds the model, so by default the run finds
// the scheme already aligned.
class XbrlRunTest : public StatementsTest {
 protected:
  // The order matters: the settings are committed and the areas closed before the tables are
  // opened by name, and the pilot and the model are each written and closed before the test's own
  // call.
  void SetUp() override {
    StatementsTest::SetUp();
    // The first character of the key becomes TIPO and the rest becomes CODICE, so "A000" is TIPO
    // "A" with CODICE "000".
    setCode("A000", "ROSSI S.R.L.", "");
    // FILLER "F205  " matches the CODICE of the "com" row appended below, which is why the
    // instance reads "VIA ROMA 1 MILANO (MI)".
    setCode("A001", "VIA ROMA 1", "F205  ");
    setCode("A002", "01234567890", "");
    // This one description feeds both CapitaleSociale 10000 and NumeroRea 123456, and "10.000" and
    // "S" appear among the companion file's values.
    setCode("A003", "10.000,00 S123456", "SR");
    setCode("A101", "    2", "");
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com\xA7*prs\xA7*rcl")}));
    appendAsIs("com", {{"CODICE", txt("F205  ")}, {"COMUNE", txt("MILANO")}, {"PROVINCIA", txt("MI")}});
    appendAsIs("prs", {{"DARE", num(20260101)}, {"AVERE", num(20261231)}});
    // The balance is even: the debits are 1500 + 1220.40 + 400 + 99.60 = 3220 and the credits are
    // 1000 + 220 + 2000 = 3220. TotaleAttivo 2720 is 1500 + 1220, with 1220.40 rounded.
    for (const auto& [code, debit, credit] : std::vector<std::tuple<const char*, double, double>>{
             {"100101", 1500, 0}, {"140101", 1220.40, 0}, {"160201", 0, 1000}, {"170101", 0, 220},
             {"300101", 400, 0},  {"300102", 99.60, 0},   {"400101", 0, 2000}})
      appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"EDARE", num(debit)}, {"EAVERE", num(credit)}});
    // The predicate never marks a field as numeric, so every field of the scheme is stored as text
    // except VALORE, which loadSource always stores as a number.
    loadSource("xbr.csv", "rcl", [](const std::string&, const std::string&) { return false; });
    // A blank RIGA sorts before every numbered row, so this header comes first in key order, and
    // its DESCR carries the scheme's version, "1".
    appendAsIs("rcl", {{"TIPO", txt("XBR")}, {"RIGA", txt("     ")}, {"DESCR", txt("1")}});
    areas().closeAll();
    writePilot("1", {});
    const std::string common = common::DataPaths(rt).common();
    std::filesystem::create_directories(common);
    // This is the model file "m_xbrl" in the common folder, the same one
    // AMissingModelIsNamedAndNothingIsWritten deletes to make the run stop.
    ASSERT_TRUE(data::getAreaAlias(rt, "rcx", "mxbrl", common, "m_xbrl", true, false));
    // Only SEGNO is read as a number, and VALORE as well through loadSource's own rule.
    loadSource("m_xbrl.csv", "mxbrl", [](const std::string& f, const std::string&) { return f == "SEGNO"; });
    areas().closeAll();
  }
  // Creates the setting when its key is absent and otherwise locks the existing record, then
  // always overwrites DESCR and FILLER, commits and unlocks.
  void setCode(const char* key, const char* descr, const char* filler) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    // A record is reused only when the seek succeeds and also reports a match; any other outcome
    // appends a new record.
    if (!t.seek(txt(key), false, false) || !t.found()) {
      ASSERT_TRUE(t.append(false));
      // fieldPos counts from 1 and put takes a 0-based index, hence the minus one.
      t.put(t.fieldPos("TIPO") - 1, txt(std::string(key, 1)));
      t.put(t.fieldPos("CODICE") - 1, txt(std::string(key + 1)));
    } else {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    }
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  // The records of a source of resources/statements into the open `alias`.
  void loadSource(const char* file, const char* alias, const std::function<bool(const std::string&, const std::string&)>& numeric) {
    std::string problem;
    const company::PilotRows rows =
        company::PilotSource::parse(readText(KOB_SOURCE_DIR "/resources/statements/" + std::string(file)), problem);
    // A parse problem stops the test and shows the parser's message.
    ASSERT_TRUE(problem.empty()) << problem;
    dbf::WorkArea& a = area(alias);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      ASSERT_TRUE(a.append(false));
      for (size_t f = 0; f < rows.fields.size(); ++f) {
        const std::string& name = rows.fields[f];
        const std::string value = rows.value(r, name);
        // When the value is not numeric text, atof turns it into 0.
        a.put(a.fieldPos(name) - 1, numeric(name, value) || name == "VALORE" ? num(std::atof(value.c_str())) : txt(value));
      }
      ASSERT_TRUE(a.commit());
    }
  }
  // The pilot company's "XBR" scheme of the year: the test source under a
  // header of `version`, with the rows `more` (row, text, formula) added.
  void writePilot(const char* version, const std::vector<std::tuple<const char*, const char*, const char*>>& more) {
    // The pilot folder is wiped before it is written, so each call leaves exactly the source rows,
    // a header at `version` and the rows of `more`.
    const std::string pilot = common::DataPaths(rt).build("2026", "pilota.999");
    std::filesystem::remove_all(pilot);
    std::filesystem::create_directories(pilot);
    ASSERT_TRUE(data::getAreaAlias(rt, "rcl", "rclpil", pilot, "rcl999", true, false));
    loadSource("xbr.csv", "rclpil", [](const std::string&, const std::string&) { return false; });
    appendAsIs("rclpil", {{"TIPO", txt("XBR")}, {"RIGA", txt("     ")}, {"DESCR", txt(version)}});
    // The extra rows come after the source rows. With one extra row the pilot has 10 "XBR" rows
    // against the company's 9.
    for (const auto& [row, text, formula] : more)
      appendAsIs("rclpil", {{"TIPO", txt("XBR")}, {"RIGA", txt(row)}, {"DESCR", txt(text)}, {"FORM", txt(formula)}});
    areas().closeAll();
  }
  // The company's "XBR" rows in key order: row, text, formula.
  std::vector<std::string> schemeRows() {
    std::vector<std::string> out;
    // EXPECT is used here because gtest's ASSERT macros can only appear in functions returning
    // void.
    EXPECT_TRUE(ok("NETAPRFILE", {txt("rcl")}));
    dbf::WorkArea& r = area("rcl");
    r.setOrder(1);
    for (r.seek(txt("XBR"), true, false); !r.eof() && r.text("TIPO") == "XBR"; r.skip(1))
      out.push_back(r.text("RIGA") + "|" + trimmed(r.text("DESCR")) + "|" + trimmed(r.text("FORM")));
    areas().closeAll();
    return out;
  }
  // The trailing slash lets callers append file names directly.
  std::string folder() { return common::DataPaths(rt).current() + "/"; }
  std::string instance() { return readText(folder() + "istanza00126.xbrl"); }
};

TEST_F(XbrlRunTest, WritesTheInstanceAndItsCompanion) {
  // Keys are queued before the call and are taken as the run asks for them.
  backend->key('O');  // "Ok" on the box of the file written
  // The flag is true only in NotesComeFromTheOpenNotesTable, the one test that looks for notes in
  // the instance.
  call("ISTANZAXBRL", {Value::logical(false)});
  const std::string xml = instance();
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(xml.find("xmlns:itcc-ci-abb="), std::string::npos);
  EXPECT_NE(xml.find("DatiAnagraficiSede contextRef=\"i_31-12-2026\">VIA ROMA 1 MILANO (MI)<"), std::string::npos);
  EXPECT_NE(xml.find("CapitaleSociale contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">10000<"),
            std::string::npos);
  EXPECT_NE(xml.find("NumeroRea contextRef=\"i_31-12-2026\">123456<"), std::string::npos);
  // Rounded to whole euros by the scheme: 1,220.40 is 1,220; the total is
  // the scheme's own row.
  EXPECT_NE(xml.find("<itcc-ci:CreditiVersoClientiTotaleCrediti contextRef=\"i_31-12-2026\" unitRef=\"eur\" "
                     "decimals=\"0\">1220<"),
            std::string::npos);
  EXPECT_NE(xml.find("<itcc-ci:TotaleAttivo contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">2720<"),
            std::string::npos);
  // Two model rows of one element: 400 + 100 (99.60 rounded) in one pair.
  EXPECT_NE(xml.find("ConsumoMerci contextRef=\"d_31-12-2026\" unitRef=\"eur\" decimals=\"0\">500<"), std::string::npos);
  // A second search, started one character past the first match, must find nothing, so the two
  // model rows produce a single element in the duration context.
  EXPECT_EQ(xml.find("ConsumoMerci contextRef=\"d_31-12-2026\"", xml.find("ConsumoMerci contextRef=\"d_31-12-2026\"") + 1),
            std::string::npos);
  EXPECT_NE(xml.find("PatrimonioNettoCapitale contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">1000<"),
            std::string::npos);
  EXPECT_NE(xml.find("RicaviVenditePrestazioni contextRef=\"d_31-12-2026\" unitRef=\"eur\" decimals=\"0\">2000<"),
            std::string::npos);
  const std::string merge = readText(folder() + "istanza.txt");
  // The companion file is a line of tab-separated names and a line of values, each ended by CRLF.
  ASSERT_NE(merge.find("\r\n"), std::string::npos);
  const std::string names = merge.substr(0, merge.find("\r\n"));
  // The values keep their final CRLF, which is checked last.
  const std::string values = merge.substr(merge.find("\r\n") + 2);
  EXPECT_TRUE(names.starts_with("EsercizioCorrente\tEsercizioPrecedente\tDatiAnagraficiDenominazione\t"));
  EXPECT_NE(names.find("\tTotaleAttivo_ec\tTotaleAttivo_ep\t"), std::string::npos);
  EXPECT_NE(names.find("\tCLIENTI ITALIA\t"), std::string::npos);
  EXPECT_TRUE(values.starts_with("2026\t2025\tROSSI S.R.L. \tVIA ROMA 1 MILANO (MI)\t10.000\tS\tMI\t01234567890\t123456\tSR\tN\t"))
      << values;
  EXPECT_TRUE(values.ends_with("\r\n"));
}

// Files of an earlier run, longer than the new ones, are written over whole:
// nothing of their old contents stays after the new end.
TEST_F(XbrlRunTest, AnEarlierLongerInstanceIsReplacedWhole) {
  // The old files are 300000 bytes, more than either new file. A leftover tail would show up as a
  // run of x after the new end.
  const std::string stale(300000, 'x');
  for (const char* name : {"istanza00126.xbrl", "istanza.txt"}) {
    std::ofstream out(folder() + name, std::ios::binary);
    out << stale;
  }
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  const std::string xml = instance(), merge = readText(folder() + "istanza.txt");
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet")) << xml.substr(0, 80);
  EXPECT_TRUE(xml.ends_with("</xbrl>")) << xml.substr(xml.size() > 80 ? xml.size() - 80 : 0);
  EXPECT_LT(xml.size(), stale.size());
  // No run of ten x may survive anywhere in the new instance.
  EXPECT_EQ(xml.find('x' + std::string(9, 'x')), std::string::npos);
  EXPECT_TRUE(merge.starts_with("EsercizioCorrente\t"));
  EXPECT_TRUE(merge.ends_with("\r\n"));
  // Exactly two newlines remain: the names line and the values line.
  EXPECT_EQ(std::count(merge.begin(), merge.end(), '\n'), 2);
}

// A scheme of an older version than the pilot company's, missing a row,
// takes the pilot's rows on the user's yes before the instance is written.
TEST_F(XbrlRunTest, AnOlderSchemeIsAlignedWithThePilotsBeforeTheInstance) {
  // The pilot moves to version "2" and gains row 00800, while the company stays at "1", so the run
  // treats the company's scheme as older and asks before aligning.
  writePilot("2", {{"00800", "PATRIMONIO NETTO", "-R400"}});
  std::vector<std::string> before = schemeRows();
  // The 9 rows are the 8 source rows plus the header. After alignment there are 10: the header at
  // "2" first and the pilot's extra row last.
  ASSERT_EQ(before.size(), 9u);
  EXPECT_EQ(before[0], "     |1|");
  backend->key(key::kEnter);  // yes, align
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_TRUE(screenShowed("La riclassificazione XBRL non \xC3\xA8 aggiornata."));
  std::vector<std::string> after = schemeRows();
  ASSERT_EQ(after.size(), 10u);
  EXPECT_EQ(after[0], "     |2|");
  EXPECT_EQ(after.back(), "00800|PATRIMONIO NETTO|-R400");
  // The instance totals are unchanged because row 00800 adds nothing to TotaleAttivo.
  EXPECT_NE(instance().find("<itcc-ci:TotaleAttivo contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">2720<"),
            std::string::npos);
  expectSoundBooks();
}

// A scheme of the pilot's version is left as it is, a row of its own
// included, and nothing is asked.
TEST_F(XbrlRunTest, AnAlignedSchemeIsLeftAsItIs) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  // This row exists only in the company's scheme. Since the versions match, it must survive
  // untouched and no question may appear.
  appendAsIs("rcl", {{"TIPO", txt("XBR")}, {"RIGA", txt("00900")}, {"DESCR", txt("PROPRIA")}, {"FORM", txt("C1")}});
  areas().closeAll();
  const std::vector<std::string> before = schemeRows();
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_FALSE(screenShowed("non \xC3\xA8 aggiornata"));
  EXPECT_EQ(schemeRows(), before);
  EXPECT_FALSE(instance().empty());
}

// The extraordinary section still moved: the questions come over the wait
// window; going on writes the instance.
TEST_F(XbrlRunTest, TheWaitWindowStaysUnderTheExtraordinaryQuestions) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  // Adding row 08100 to the scheme is what makes the run ask the extraordinary-section questions.
  appendAsIs("rcl", {{"TIPO", txt("XBR")}, {"RIGA", txt("08100")}, {"DESCR", txt("STRAORDINARI")}, {"FORM", txt("C5")}});
  areas().closeAll();
  // Right then Enter answers the instructions question with no. Left then Enter chooses to go on.
  backend->key(key::kRight);  // no instructions
  backend->key(key::kEnter);
  backend->key(key::kLeft);  // go on
  backend->key(key::kEnter);
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  // The wait window's frame (its corner "?│X┐") under the question, and no
  // longer under the box of the file written.
  const std::string corner = "?\xE2\x94\x82X\xE2\x94\x90";
  // Counts the frame corners in one screen dump, each search restarting one character past the
  // previous match.
  auto frames = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find(corner); at != std::string::npos; at = text.find(corner, at + 1)) ++n;
    return n;
  };
  size_t underQuestion = 0, underBox = 0;
  // When several snapshots show the same text, the last one decides the count.
  for (const Screen& sc : backend->snapshots) {
    const std::string text = sc.dumpText();
    if (text.find("Vuoi proseguire con la generazione dell'istanza?") != std::string::npos) underQuestion = frames(text);
    if (text.find("correttamente generato il file") != std::string::npos) underBox = frames(text);
  }
  // Exactly one frame, the wait window's, must be under the question. Under the final box only the
  // box's own frame may remain.
  EXPECT_EQ(underQuestion, 1u);
  EXPECT_EQ(underBox, 1u);  // the box's own
  EXPECT_FALSE(instance().empty());
}

// Refused, the older scheme is kept and the instance written from it.
TEST_F(XbrlRunTest, AnAlignmentRefusedKeepsTheScheme) {
  // Same setup as the aligned case; the only difference is the No answer.
  writePilot("2", {{"00800", "PATRIMONIO NETTO", "-R400"}});
  const std::vector<std::string> before = schemeRows();
  backend->key(key::kRight);  // "No"
  backend->key(key::kEnter);
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_EQ(schemeRows(), before);
  EXPECT_FALSE(instance().empty());
}

TEST_F(XbrlRunTest, WithoutThePilotsSchemeTheRunEnds) {
  // Without the pilot's folder there is nothing to align with. One Enter dismisses the message, no
  // instance is written and the company's scheme stays as it was.
  std::filesystem::remove_all(common::DataPaths(rt).build("2026", "pilota.999"));
  const std::vector<std::string> before = schemeRows();
  backend->key(key::kEnter);
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_TRUE(screenShowed("Riclassificazione condivisa non trovata."));
  EXPECT_FALSE(std::filesystem::exists(folder() + "istanza00126.xbrl"));
  EXPECT_EQ(schemeRows(), before);
}

TEST_F(XbrlRunTest, WithoutSchemesTheRunEnds) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  // The scheme table is emptied, so neither an "XBR" nor a "CEE" scheme exists.
  area("rcl").zap();
  areas().closeAll();
  backend->key(key::kEnter);  // no acquisition (No is the default)
  backend->key(key::kEnter);  // the message
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_FALSE(std::filesystem::exists(folder() + "istanza00126.xbrl"));
  EXPECT_TRUE(screenShowed("Non trovata riclassificazione utile"));
}

TEST_F(XbrlRunTest, AMissingModelIsNamedAndNothingIsWritten) {
  // The run must stop before writing and name the missing file's path on screen.
  std::filesystem::remove(common::DataPaths(rt).common() + "m_xbrl.dbf");
  backend->key(key::kEnter);
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_FALSE(std::filesystem::exists(folder() + "istanza00126.xbrl"));
  EXPECT_TRUE(screenShowed("spool/m_xbrl.dbf"));
}

// Without an "XBR" scheme: no acquisition, the local "CEE" scheme confirmed;
// the model's "CEE" rows pick the values.
TEST_F(XbrlRunTest, FallsBackOnTheLocalCeeScheme) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  area("rcl").zap();
  // Only "CEE" rows remain. TotaleAttivo comes out as 1225 instead of the 2720 of the "XBR"
  // scheme, which shows the values came from these rows.
  appendAsIs("rcl", {{"TIPO", txt("CEE")}, {"RIGA", txt("00010")}, {"FORM", txt("14")}});
  appendAsIs("rcl", {{"TIPO", txt("CEE")}, {"RIGA", txt("00030")}, {"FORM", txt("R10+C5")}});
  areas().closeAll();
  backend->key(key::kEnter);  // no acquisition (No is the default)
  backend->key(key::kEnter);  // yes, the local CEE scheme
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  const std::string xml = instance();
  EXPECT_NE(xml.find("<itcc-ci:CreditiVersoClientiTotaleCrediti contextRef=\"i_31-12-2026\" unitRef=\"eur\" "
                     "decimals=\"0\">1220<"),
            std::string::npos);
  EXPECT_NE(xml.find("<itcc-ci:TotaleAttivo contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">1225<"),
            std::string::npos);
}

// Without an "XBR" scheme, acquired from the pilot company of the year.
TEST_F(XbrlRunTest, AcquiresThePilotsScheme) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
  area("rcl").zap();
  areas().closeAll();
  backend->key(key::kLeft);  // "Si"
  backend->key(key::kEnter);
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(false)});
  EXPECT_NE(instance().find("<itcc-ci:TotaleAttivo contextRef=\"i_31-12-2026\" unitRef=\"eur\" decimals=\"0\">2720<"),
            std::string::npos);
}

TEST_F(XbrlRunTest, NotesComeFromTheOpenNotesTable) {
  // The notes table is filled from the source. Its first record gets a two-line comment, and the
  // CRLF must appear in the instance as an escaped line break.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*nix")}));
  loadSource("m_nix.csv", "nix", [](const std::string&, const std::string&) { return false; });
  dbf::WorkArea& nix = area("nix");
  nix.goTop();
  ASSERT_TRUE(nix.lockRecord(nix.recno(), false));
  nix.put(nix.fieldPos("COMMENTO") - 1, txt("Costo storico.\r\nNessuna deroga."));
  ASSERT_TRUE(nix.commit());
  nix.unlock(0);
  areas().closeAll();
  backend->key('O');
  call("ISTANZAXBRL", {Value::logical(true)});
  const std::string xml = instance();
  EXPECT_NE(xml.find("<itcc-ci:NotaIntegrativaCriteriValutazione contextRef=\"i_31-12-2026\">Costo storico.&lt;br/&gt;"
                     "Nessuna deroga.<"),
            std::string::npos);
  // An item whose comment is empty produces no element at all.
  EXPECT_EQ(xml.find("NotaIntegrativaFattiRilievo"), std::string::npos);  // no comment
  EXPECT_NE(xml.find("<itcc-ci:CompensiAmministratori contextRef=\"d_31-12-2026\" unitRef=\"eur\" decimals=\"0\">12000<"),
            std::string::npos);
}

TEST_F(XbrlRunTest, NotesItemsFromTheModelAndTheirComment) {
  const std::string common = common::DataPaths(rt).common();
  // The model "m_nix" in the common folder supplies the items that PRG234 lists for commenting.
  ASSERT_TRUE(data::getAreaAlias(rt, "nix", "mnix", common, "m_nix", true, false));
  loadSource("m_nix.csv", "mnix", [](const std::string&, const std::string&) { return false; });
  areas().closeAll();
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("commni"));
  // Down then Enter opens the second item. The text is typed, F10 saves it, and Esc on the list
  // ends the program.
  backend->key(key::kDown);   // the second text item
  backend->key(key::kEnter);
  backend->text("Nessun fatto");
  backend->key(key::kF10);
  backend->key(key::kEsc);  // the list again: ends
  call("PRG234");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("nix")}));
  dbf::WorkArea& nix = area("nix");
  std::vector<std::string> comments;
  for (nix.goTop(); !nix.eof(); nix.skip(1)) comments.push_back(trimmed(nix.text("COMMENTO")));
  // Only the second of the three records receives the comment; the other two stay empty.
  EXPECT_EQ(comments, (std::vector<std::string>{"", "Nessun fatto", ""}));
  // The text is cut to 80 characters after the marker and the code: 90 characters in, 80 out.
  EXPECT_EQ(noteLine(true, "NI002", std::string(90, 'x')), "* NI002  " + std::string(80, 'x'));
  EXPECT_TRUE(screenShowed("  NI001  Criteri di valutazione"));
}

// The posting to the stand-in of the register's service.
inline constexpr char kXbrlService[] = KOB_SOURCE_DIR "/tests/support/xbrl_service.py";

// Each test runs on the full XbrlRunTest state plus a local HTTPS server. The client trusts that
// server's certificate, and a 7-byte instance "<xbrl/>" is written under `path`.
class XbrlPostTest : public kob::testing::HttpsSuiteOver<XbrlRunTest, kXbrlService> {
 protected:
  void SetUp() override {
    XbrlRunTest::SetUp();
    // The tests are skipped rather than failed when the server cannot be started.
    if (!serverStarted()) GTEST_SKIP() << "no HTTPS test server (openssl or python3 missing)";
    rt.service<net::HttpClient>().setCaFile(server().cert());
    path = folder() + "istanza00126";
    // These 7 bytes are the size the service echoes back as "@istanza00126.xbrl 7".
    std::ofstream(path + ".xbrl", std::ios::binary) << "<xbrl/>";
  }
  // The path prefix chooses how the server answers: "/" validates, "/pdf/" renders, and the other
  // prefixes give the faulty answers.
  void useService(const std::string& prefix) { rt.settings().others[kXbrlUrlSetting] = Value::text(server().url(prefix)); }
  std::string path;
};


TEST_F(XbrlPostTest, ValidationSendsTheFieldsInOrderAndKeepsTheAnswer) {
  useService("/");
  // true asks for validation, and the answer is kept as validazione00126.html with the fields
  // echoed in the order they were sent.
  const XbrlPost post = postInstance(rt, path, "001", "26", true);
  ASSERT_TRUE(post.ok()) << post.message;
  EXPECT_EQ(post.resultFile, folder() + "validazione00126.html");
  EXPECT_EQ(readText(post.resultFile),
            "<html>\nxbrlInstanceCompletePath=@istanza00126.xbrl 7\nserviceRequired=validate\nteberesponse=html\n"
            "outputTF=html\ntfLanguage=it\nvalidationProfile=base\n</html>");
  // Showing a successful post returns 0 and opens the result file exactly once.
  EXPECT_EQ(showPost(rt, post), 0);
  EXPECT_EQ(opened, std::vector<std::string>{post.resultFile});
}

TEST_F(XbrlPostTest, RenderingKeepsThePdf) {
  useService("/pdf/");
  // false asks for rendering; the answer must be a PDF carrying the form fields of a view request.
  const XbrlPost post = postInstance(rt, path, "001", "26", false);
  ASSERT_TRUE(post.ok()) << post.message;
  EXPECT_EQ(post.resultFile, folder() + "bilancio00126.pdf");
  const std::string pdf = readText(post.resultFile);
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("\nserviceRequired=view\noutputTF=pdf\ntfLanguage=it\nvisualizza=visualizza\n"
                     "visualizzaServlet=ProcessTransformRequest\nvalidateServlet=ProcessValidateRequest\n"
                     "clientType=user\ndownloadTokenValue="),
            std::string::npos);
}

TEST_F(XbrlPostTest, ARenderingAnsweredWithoutPdfShowsTheErrorFileNotTheOldPdf) {
  // An earlier PDF is written first. Neither faulty answer may change it; each is written to
  // xbrlError.html instead.
  std::ofstream(folder() + "bilancio00126.pdf", std::ios::binary) << "%PDF-1.4 old";
  for (const char* prefix : {"/html/", "/fail/"}) {
    // `opened` is cleared so that each prefix's showPost is checked on its own.
    opened.clear();
    useService(prefix);
    const XbrlPost post = postInstance(rt, path, "001", "26", false);
    EXPECT_FALSE(post.ok()) << prefix;
    EXPECT_EQ(post.resultFile, folder() + "xbrlError.html");
    EXPECT_NE(readText(post.resultFile).find("<html>"), std::string::npos);
    EXPECT_EQ(readText(folder() + "bilancio00126.pdf"), "%PDF-1.4 old");
    // The Enter dismisses the error message that showPost raises before it opens the error file.
    backend->key(key::kEnter);
    showPost(rt, post);
    EXPECT_EQ(opened, std::vector<std::string>{folder() + "xbrlError.html"});
  }
}

TEST_F(XbrlPostTest, TheCertificateIsVerified) {
  // With no CA file the server's certificate cannot be verified, so the post fails with exit code
  // 60 and no validation file is created.
  rt.service<net::HttpClient>().setCaFile("");
  useService("/");
  const XbrlPost post = postInstance(rt, path, "001", "26", true);
  EXPECT_EQ(post.exitCode, 60);
  EXPECT_FALSE(post.ok());
  EXPECT_EQ(post.resultFile, folder() + "xbrlError.html");
  EXPECT_FALSE(std::filesystem::exists(folder() + "validazione00126.html"));
}

TEST_F(XbrlPostTest, WithoutTheServiceAddressNothingIsSent) {
  // No setting is given for the service URL, so nothing is sent and the message names XBRLURL.
  const XbrlPost post = postInstance(rt, path, "001", "26", true);
  EXPECT_FALSE(post.ok());
  EXPECT_NE(post.message.find("XBRLURL"), std::string::npos);
  EXPECT_TRUE(post.resultFile.empty());
}

// Answers of the service that are not what was asked, through XBRLTOTEBE as
// the generation's box calls it: what is said, the earlier PDF untouched,
// nothing else in the data folder changed but the error file, the program
// still going.
struct HostileAnswer {
  // Label shown by SCOPED_TRACE.
  const char* name;
  // Server prefix selecting the faulty answer.
  const char* prefix;
  // When true, an Esc is queued first to interrupt the wait.
  bool esc;
  // Text that must appear on screen.
  const char* said;
};

TEST_F(XbrlPostTest, HostileAnswersAreNeverKeptAsTheStatement) {
  std::ofstream(folder() + "bilancio00126.pdf", std::ios::binary) << "%PDF-1.4 old";
  const HostileAnswer cases[] = {
      {"an HTML page that names a PDF", "/pdfinside/", false, "non \xC3\xA8 un documento PDF"},
      {"an answer beyond the cap", "/huge/", false, "Errore #63"},
      {"a service that stalls, Esc", "/stall/", true, "interrotto dall'utente"},
  };
  // Snapshot of the data folder with the error file removed, since it is the one file allowed to
  // change.
  auto digest = [&] {
    auto d = kob::testing::treeDigest(dir);
    // erase returns the next iterator, so the loop advances only when it keeps an entry.
    for (auto it = d.begin(); it != d.end();) it = it->first.ends_with("xbrlError.html") ? d.erase(it) : std::next(it);
    return d;
  };
  for (const HostileAnswer& c : cases) {
    SCOPED_TRACE(c.name);
    useService(c.prefix);
    // The script and the snapshots are reset per case, so the checks of leftover keys and seen
    // text apply only to this case.
    backend->clearScript();
    backend->snapshots.clear();
    if (c.esc) backend->key(key::kEsc);
    backend->pause(1);
    backend->key(key::kEnter);
    // The snapshot is taken before the call, so any file the call creates or alters makes the
    // digests differ.
    const auto before = digest();
    const auto start = std::chrono::steady_clock::now();
    call("XBRLTOTEBE", {txt(path), yes(false)});
    // Each case must end within 20 seconds, which covers the stalling service after the Esc.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(sawText(c.said));
    // Every queued key must be consumed, proving the run asked exactly as expected.
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(readText(folder() + "bilancio00126.pdf"), "%PDF-1.4 old");
    EXPECT_EQ(digest(), before);
  }
  // The program goes on: a true rendering is kept.
  useService("/pdf/");
  const XbrlPost post = postInstance(rt, path, "001", "26", false);
  EXPECT_TRUE(post.ok()) << post.message;
  EXPECT_TRUE(readText(folder() + "bilancio00126.pdf").starts_with("%PDF-1.4\n"));
}

}  // namespace
}  // namespace kob::statements::test
