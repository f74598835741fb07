// A company folder for the journal's tests: the table layer over the
// program's table definitions, the form engine, the journal's functions and
// the shared account fields of the master data registered, the pilot
// company's code table (document types, VAT codes, automatic accounts,
// month flags) written into `tabe`, and helpers that
// save a plain document through the save routine, make the writes of `mov`
// fail (the company moved to "mem:") and run the checker of the books over
// the folder.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "books/common/book_check.h"
#include "books/journal/document_save.h"
#include "books/journal/journal_module.h"
#include "books/journal/journal_grid.h"
#include "books/journal/journal_save.h"
#include "books/company/pilot/pilot_source.h"
#include "books/masterdata/masterdata_module.h"
#include "platform/console/keys.h"
#include "platform/core/number.h"
#include "platform/files/filesystem.h"
#include "tests/support/write_fault.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/util/register.h"

namespace kob::journal::test {

// One row of a document as a test writes it.
struct Row {
  std::string kind, code, side;
  double amount = 0;
  std::string descr;
};

class JournalTest : public data::test::DataTest {
 protected:
  static constexpr int kYear = 2026;

  JournalTest() {
    util::registerUtilFunctions(rt);
    forms::registerFormEngine(rt);
    masterdata::registerMasterData(rt);
    registerJournal(rt);
    writeCodes();
  }

  // The pilot company's code table as `tabe`.
  void writeCodes() {
    std::string problem;
    company::PilotRows rows = company::PilotSource::parse(company::shippedPilotCodes(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* t = areas().current();
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      t->append(false);
      for (size_t f = 0; f < rows.fields.size(); ++f) {
        const int pos = t->fieldPos(rows.fields[f]);
        if (pos > 0) t->put(pos - 1, Value::text(rows.rows[r][f]));
      }
    }
    t->commit();
    areas().closeAll();
  }

  // The tables of the journal editor.
  void openJournal() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7*tmov\xA7mov")})); }

  // The company on "mem:", where a write can be made to fail: its code
  // table written there and the journal editor's tables open.
  void openOnMemory() {
    areas().closeAll();
    rt.settings().defaultPath = "mem:";
    writeCodes();
    openJournal();
  }
  // `write` run while the writes of `mov` fail (the company on "mem:"): its
  // outcome, which carries the fault untold, not raised to the error
  // handler.
  common::Outcome withMovFailing(const std::function<common::Outcome()>& write) {
    kob::testing::WriteFaultScope fault(rt, area("mov").table().path());
    const common::Outcome out = write();
    fault.end();
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(out.untold());
    EXPECT_TRUE(fault.raised.empty());
    EXPECT_NE(out.message.find("Registrazione interrotta nell'archivio MOV"), std::string::npos) << out.message;
    return out;
  }

  dbf::WorkArea& area(const char* alias) {
    dbf::WorkArea* a = areas().find(alias);
    EXPECT_NE(a, nullptr) << alias;
    return *a;
  }
  void select(const char* alias) { areas().select(area(alias).number()); }

  // A record appended to an open table with the given fields, as they
  // stand (no checks: tests write unbalanced and odd rows too); its record
  // number, 0 when it could not be written.
  using Fields = std::initializer_list<std::pair<const char*, Value>>;
  uint32_t appendAsIs(const char* alias, Fields fields) {
    dbf::WorkArea& a = area(alias);
    if (!a.append(false)) {
      ADD_FAILURE() << "append to " << alias << " refused";
      return 0;
    }
    for (const auto& [field, value] : fields) {
      const int pos = a.fieldPos(field);
      EXPECT_GT(pos, 0) << alias << "->" << field;
      if (pos > 0) a.put(pos - 1, value);
    }
    if (!a.commit()) {
      ADD_FAILURE() << "commit of " << alias << " failed";
      return 0;
    }
    return a.recno();
  }

  // Accounts of the chart: code, name, chart type.
  void addAccounts(std::initializer_list<std::tuple<const char*, const char*, const char*>> accounts) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea* p = areas().current();
    for (auto [code, name, type] : accounts) {
      p->append(false);
      p->put(p->fieldPos("CODICE") - 1, txt(code));
      p->put(p->fieldPos("DENOMI") - 1, txt(name));
      p->put(p->fieldPos("TIPO") - 1, txt(type));
    }
    p->commit();
    areas().closeAll();
  }

  // Fills the edit copy with the rows (emptied first).
  void fillEdit(const std::vector<Row>& rows) {
    dbf::WorkArea& t = area("tmov");
    t.zap();
    for (const Row& r : rows) {
      EditRow e;
      e.kind = r.kind;
      e.code = r.code;
      e.side = r.side;
      e.amount = r.amount;
      e.descr = r.descr;
      appendEditRow(t, e);
    }
    t.commit();
  }

  // The document variables of the editor for a new document.
  void newDocument(const std::string& type, const std::string& number, Date date) {
    Variables& v = rt.service<Variables>();
    v.setPublic("MTDOC", txt(type));
    v.setPublic("MNDOC", txt(number));
    v.setPublic("MDATA", Value::date(date));
    v.setPublic("MCLASDOC", txt("P"));
    v.setPublic("ESISTE", yes(false));
    v.setPublic("EDIREC", num(0));
    v.setPublic("ACCESSNUM", txt(" "));
    v.setPublic("MSTRREC", txt(""));
  }

  // Opens a stored document for editing as the editor does: its rows in
  // `tmov`, MSTRREC, EDIREC and ACCESSNUM.
  void reopen(const std::string& type, const std::string& number, Date date) {
    newDocument(type, number, date);
    rt.service<Variables>().setPublic("ESISTE", yes(true));
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    ASSERT_TRUE(m.seek(txt(date.dtos() + type + number + "A"), false, false) && m.found());
    rt.service<Variables>().setPublic("EDIREC", num(m.recno()));
    rt.service<Variables>().setPublic("ACCESSNUM", m.get(m.fieldPos("NET_FLG") - 1));
    area("tmov").zap();
    JournalGrid::loadDocument(rt);
  }
  // Saves a new plain document with the next number of its type; its number.
  std::string saveNew(const std::string& type, Date date, const std::vector<Row>& rows) {
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt(type), Value::date(date)}).textCopy();
    newDocument(type, number, date);
    fillEdit(rows);
    select("mov");
    EXPECT_TRUE(ok("MEMMOVPN")) << type << number;
    return number;
  }

  // The live rows of `mov` of one document in order 1, as
  // "letter kind code debit credit".
  std::vector<std::string> stored(const std::string& type, const std::string& number, Date date) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mov");
    const int saved = m.order();
    m.setOrder(1);
    const std::string key = date.dtos() + type + number;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      if (m.get(m.fieldPos("DATA") - 1).asDate().dtos() + m.text("CAUS") + m.text("NDOC") != key) break;
      out.push_back(m.text("RIGA") + " " + m.text("CONTIP") + " " + m.text("CODICE") + " " +
                    money(m.get(m.fieldPos("DARE") - 1).asNumber()) + " " + money(m.get(m.fieldPos("AVERE") - 1).asNumber()));
    }
    m.setOrder(saved);
    return out;
  }

  // The checker over the company folder: every violation.
  std::vector<std::string> bookViolations() {
    files::FileSystem fs;
    books::BookReport r = books::BookCheck::run(fs, dir, "001", kYear);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    return r.violations;
  }
  void expectSoundBooks() {
    for (const std::string& v : bookViolations()) ADD_FAILURE() << "checker: " << v;
  }

  static std::string money(double v) {
    std::string s = formatFixed(v, 15, 2);
    return s.substr(s.find_first_not_of(' '));
  }
  static Date day(int month, int d) { return Date::fromYmd(kYear, month, d); }
};

}  // namespace kob::journal::test
