// A runtime over a fresh data root for the pilot company's tests: the table
// definitions of resources/tables in a resource container, the functions of
// the engine, the table layer and the company folders registered, a small
// application object whose cDatPath is the root, the program's settings of
// the engine and a headless console that records every screen; helpers to
// read the shipped sources and the written tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "books/company/pilot/pilot_source.h"
#include "platform/core/text.h"
#include "tests/books/company/company_fixture.h"
#include "tests/support/run_program.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::company::test {

// The shipped sources as maps: code table by TIPO + CODICE (4 characters),
// chart by code.
struct CodeRecord {
  std::string descr, filler;
};
inline std::map<std::string, CodeRecord> shippedCodes() {
  std::string problem;
  PilotRows rows = PilotSource::parse(shippedPilotCodes(), problem);
  EXPECT_EQ(problem, "");
  std::map<std::string, CodeRecord> out;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    std::string key = rows.value(i, "TIPO") + padAtLeast(rows.value(i, "CODICE"), 3);
    EXPECT_EQ(out.count(key), 0u) << "repeated " << key;
    out[key] = {padAtLeast(rows.value(i, "DESCR"), 30), padAtLeast(rows.value(i, "FILLER"), 35)};
  }
  return out;
}
struct Account {
  std::string name, type, refina, sconto;
};
inline std::map<std::string, Account> shippedChart() {
  std::string problem;
  PilotRows rows = PilotSource::parse(shippedPilotChart(), problem);
  EXPECT_EQ(problem, "");
  std::map<std::string, Account> out;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    std::string code = rows.value(i, "CODICE");
    EXPECT_EQ(out.count(code), 0u) << "repeated " << code;
    out[code] = {rows.value(i, "DENOMI"), rows.value(i, "TIPO"), rows.value(i, "REFINA"), rows.value(i, "SCONTO")};
  }
  return out;
}

using kob::testing::runProgram;

class PilotTest : public CompanyTest {
 protected:
  PilotTest() {
    registerStandardLibrary(rt);
    dbf::registerTableFunctions(rt);
    forms::registerMessageFunctions(rt);
    data::registerDataFunctions(rt);
    static const std::string container = data::test::tablesContainer();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    rt.settings().deleted = true;
    rt.settings().exact = true;
    rt.settings().autOrder = 1;
    rt.settings().memoBlockSize = 1024;
  }
  ~PilotTest() override { rt.service<dbf::WorkAreas>().closeAll(); }

  std::string folder(const std::string& relative) const { return root() + relative; }
  bool exists(const std::string& relative) const { return std::filesystem::exists(folder(relative)); }
  // The files of a folder of the root, sorted; the journals the table
  // engine keeps beside the indexes it has written (".jnl") are its own.
  std::vector<std::string> filesOf(const std::string& relative) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(relative), ec))
      if (e.path().extension() != ".jnl") out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Opens the company tables "tabe" and "pdc" of root + year + "/" + folder
  // through the table layer, as the program does with CODAZ and the default folder.
  bool openCompany(const std::string& year, const std::string& companyFolder, const std::string& code) {
    rt.service<Variables>().setPublic("CODAZ", Value::text(code));
    call("SETDATAPATH", {Value::text(year), Value::text(companyFolder)});
    return call("NETAPRFILE", {Value::text("tabe\xA7pdc")}).asLogical();
  }
  // DESCR and FILLER of the open code table's record `key` (TIPO + CODICE).
  std::pair<std::string, std::string> codeRecord(const std::string& key) {
    dbf::WorkArea* wa = rt.service<dbf::WorkAreas>().find("tabe");
    if (!wa || !wa->seek(Value::text(key), false, false)) return {"?", "?"};
    return {wa->get(wa->fieldPos("DESCR") - 1).textCopy(), wa->get(wa->fieldPos("FILLER") - 1).textCopy()};
  }
};

}  // namespace kob::company::test
