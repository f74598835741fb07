// A company with a warehouse for the tests of transformations and prints:
// the journal's fixture, the warehouse tables open, two articles, a customer
// and helpers that store delivery notes and invoices as rows of `mag`.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "books/warehouse/document_transform.h"
#include "books/warehouse/warehouse_prints.h"
#include "platform/os/desktop.h"
#include "tests/books/journal/journal_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"

namespace kob::warehouse::test {

inline constexpr const char* kCustomer = "000001";

// One goods row of a note: article, quantity, amount, VAT.
struct Goods {
  const char* article;
  double quantity, amount, vat;
};

// The application object's folders: output and temporary files in the
// company folder of the test.
struct PrintApp : Object {
  std::string_view className() const override { return "KOBAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

class TransformTest : public journal::test::JournalTest {
 protected:
  TransformTest() {
    registerWarehousePrints(rt);
    addAccounts({{"400101", "VENDITE MERCI", "E"}, {"360101", "IVA SU VENDITE", "P"}});
    openAll();
    addArticle("ART001", "VITI", "001");
    addArticle("ART002", "BULLONI", "002");
  }

  // The report engine, the document layouts, the forms of the warehouse and
  // an application object whose output folder is the company folder.
  void preparePrints() {
    report::registerReportFunctions(rt);
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    kob::testing::installFakeApp<PrintApp>(
        rt, {{"cOutPath", &PrintApp::cOutPath}, {"cTmpPath", &PrintApp::cTmpPath}, {"cUser", &PrintApp::cUser}});
    PrintApp& app = kob::testing::fakeApp<PrintApp>(rt);
    app.cOutPath = app.cTmpPath = dir + "/";
    app.cUser = "000";
    container = data::test::tablesContainer(
        {"ftistnd", "fdastnd", "ddtstnd", "ftispdf", "ftaspdf", "fdaspdf", "ddtspdf", "aftspdf", "diffmov", "ctrllot"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    for (const char* form : {"ftdif", "ftdep", "ftimm", "vddt", "rstmpft", "ctrllot"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    openAll();
  }
  // The files of the company folder whose name starts with `prefix` and
  // ends with `extension`.
  std::vector<std::string> filesLike(const std::string& prefix, const std::string& extension) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0 && e.path().extension() == extension) out.push_back(e.path().string());
    }
    return out;
  }
  std::string container;

  void openAll() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "afa\xA7" "art\xA7trs\xA7lot\xA7mov\xA7mag")}));
  }

  void addArticle(const char* code, const char* name, const char* group) {
    appendAsIs("art", {{"CODICE", txt(code)}, {"DENOMI", txt(name)}, {"GRUPPO", txt(group)},
                       {"CPARTV", txt("400101")}, {"CPARTA", txt("500101")}, {"UM", txt("PZ")}});
  }

  // The company setting "A" + `code`, written over the one the company has.
  void companySetting(const std::string& code, const std::string& descr, const std::string& filler) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    if (t.seek(txt("A" + code), false, false) && t.found()) {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    } else {
      ASSERT_TRUE(t.append(false));
      t.put("TIPO", txt("A"));
      t.put("CODICE", txt(code));
    }
    t.put("DESCR", txt(descr));
    t.put("FILLER", txt(filler));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }

  // A stored sales-side document (head, goods rows, VAT row) of class `cls`.
  void storeDocument(const std::string& type, char cls, const std::string& number, Date date,
                     const std::string& payment, const std::vector<Goods>& goods) {
    const std::string letter = cls == 'S' || cls == 'V' || cls == 'O' ? "J" : "I";
    Cents total, vat;
    for (const Goods& g : goods) {
      total += Cents::of(g.amount);
      vat += Cents::of(g.vat);
    }
    auto id = [&](const char* riga) -> std::vector<std::pair<const char*, Value>> {
      return {{"DATA", Value::date(date)}, {"CAUS", txt(type)}, {"NDOC", txt(number)}, {"CDOC", txt(std::string(1, cls))},
              {"RIGA", txt(riga)}, {"NMAGAZ", txt("01")}};
    };
    appendRow(id("A"), {{"CONTIP", txt("C")}, {"CODICE", txt(kCustomer)}, {"CODPAG", txt(payment)},
                        {"DARE", num((total + vat).amount())}});
    for (const Goods& g : goods) {
      std::vector<std::pair<const char*, Value>> f = {
          {"CONTIP", txt("M")}, {"CODICE", txt(g.article)}, {"QUANT", num(g.quantity)},
          {"AVERE", num(g.amount)}, {"ALIQUO", txt("22")}, {"IVA", num(g.vat)},
          {"CLIFOR", txt(std::string("C") + kCustomer)}};
      if (cls == 'S') {
        f.push_back({"CAUSB", txt(type)});
        f.push_back({"NDOCB", txt(number)});
        f.push_back({"DATAB", Value::date(date)});
      }
      appendRow(id(letter.c_str()), f);
    }
    if (vat.count() != 0)
      appendRow(id("R"), {{"CONTIP", txt("G")}, {"CODICE", txt("360101")}, {"AVERE", num(vat.amount())}});
  }

  void appendRow(const std::vector<std::pair<const char*, Value>>& a, const std::vector<std::pair<const char*, Value>>& b) {
    dbf::WorkArea& m = area("mag");
    ASSERT_TRUE(m.append(false));
    for (const auto& [field, value] : a) m.put(field, value);
    for (const auto& [field, value] : b) m.put(field, value);
    ASSERT_TRUE(m.commit());
    m.unlock(0);
  }

  // A journal head row only: a document that holds a number.
  void storeJournalHead(const std::string& type, const std::string& number, Date date) {
    appendAsIs("mov", {{"DATA", Value::date(date)}, {"CAUS", txt(type)}, {"NDOC", txt(number)}, {"CDOC", txt("V")},
                       {"RIGA", txt("A")}, {"CONTIP", txt("C")}, {"CODICE", txt(kCustomer)}, {"DARE", num(0)}});
  }

  TransformRequest deferred(Date date, bool definitive = true) {
    TransformRequest r;
    r.sourceType = "S ";
    r.from = day(1, 1);
    r.to = day(12, 31);
    r.targetType = "V ";
    r.firstNumber = "000001";
    r.date = date;
    r.definitive = definitive;
    return r;
  }

  std::string bytes(const std::string& name) {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bytes of the warehouse and journal files (tables and indexes).
  std::string ledgerBytes() {
    std::string all;
    for (const char* f : {"mag001.dbf", "mag001.cdx", "mov001.dbf", "mov001.cdx"}) all += bytes(f) + "|";
    return all;
  }

  // The live rows of `mag` of one document, "letter kind code debit credit".
  std::vector<std::string> magRows(const std::string& type, const std::string& number) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      if (m.text("CAUS") != type || m.text("NDOC") != number) continue;
      out.push_back(m.text("RIGA") + " " + m.text("CONTIP") + " " + trimmed(m.text("CODICE")) + " " +
                    money(m.number("DARE")) + " " + money(m.number("AVERE")));
    }
    return out;
  }
  std::string magHeadDescr(const std::string& type, const std::string& number) {
    dbf::WorkArea& m = area("mag");
    m.setOrder(3);
    if (!m.seek(txt(type + number), true, false) || m.eof() || m.text("NDOC") != number) return "?";
    return trimmed(m.text("DESCR"));
  }
};

}  // namespace kob::warehouse::test
