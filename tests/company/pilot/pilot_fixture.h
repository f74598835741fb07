// A runtime over a fresh data root for the pilot company's tests: the table
// definitions of resources/tables in a resource container, the functions of
// the engine, the table layer and the company folders registered, a small
// application object whose cDatPath is the root, the program's settings of
// the engine and a headless console that records every screen; helpers to
// read the shipped sources and the written tables.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "company/pilot_source.h"
#include "tests/company/company_fixture.h"
#include "tests/vorlan/data/data_fixture.h"

extern char** environ;

namespace kob::company::test {

// The shipped sources as maps: code table by TIPO + CODICE (4 characters),
// chart by code.
struct CodeRecord {
  std::string descr, filler;
};
inline std::string padRight(std::string s, size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}
inline std::map<std::string, CodeRecord> shippedCodes() {
  std::string problem;
  PilotRows rows = PilotSource::parse(shippedPilotCodes(), problem);
  EXPECT_EQ(problem, "");
  std::map<std::string, CodeRecord> out;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    std::string key = rows.value(i, "TIPO") + padRight(rows.value(i, "CODICE"), 3);
    EXPECT_EQ(out.count(key), 0u) << "repeated " << key;
    out[key] = {padRight(rows.value(i, "DESCR"), 30), padRight(rows.value(i, "FILLER"), 35)};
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

// Runs a program with a time bound; its standard output, and its exit code
// (-1 when it could not start, was killed or ran out of time).
inline std::string runProgram(const std::vector<std::string>& args, int& exitCode, int seconds = 60) {
  exitCode = -1;
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool timedOut = false;
  while (rc == 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (rc != 0) return out;
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!timedOut && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return out;
}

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
  // The files of a folder of the root, sorted.
  std::vector<std::string> filesOf(const std::string& relative) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(relative), ec)) out.push_back(e.path().filename());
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
