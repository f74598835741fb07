// Reports where the user finds them, in a real terminal without a graphic
// desktop: the demo data root, the program under tmux (128 x 40), the
// company 001 of this year, the administrator's login. "Situazione" >
// "Contabile generale" as a spreadsheet and the ledger of the bank as a text
// file: each time an information box names the file, never an "ERRORE" box;
// the files are kept in the user's documents (KOB/001-demo/<year>/); the spreadsheet's amount
// columns are numbers adding up to its totals (read back by openpyxl) and
// the ledger's figures stand under their headings. Skipped only when tmux
// or openpyxl is missing (a failure when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/demo_login.h"
#include "tests/support/figure_columns.h"
#include "tests/support/tmux_session.h"
#include "tests/support/xlsx_sheet.h"

namespace kob::app {
namespace {

using kob::testing::figureEnds;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class ReportsWalk : public testing::DemoWalkTest {
 protected:
  // The documents folder of a user-directory file, its "KOB" folder, the company and the year.
  fs::path outputFolder() const { return dir_.path() / "home" / "Documenti" / "KOB" / "001-demo" / year_; }
  // Without /O: and without a desktop.
  bool startWithoutDesktop(TmuxSession& session) const {
    fs::create_directories(dir_.path() / "config");
    std::ofstream(dir_.path() / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n";
    return session.start({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                          "XDG_CACHE_HOME=" + (dir_.path() / "cache").string(),
                          "XDG_CONFIG_HOME=" + (dir_.path() / "config").string(), "/bin/sh", wrapper(), program(),
                          "/D:" + root()},
                         128, 40, {"HOME=" + dir_.str() + "/home"});
  }
  // The newest file of the output folder with the extension.
  fs::path newest(const std::string& extension) const {
    fs::path found;
    fs::file_time_type when{};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outputFolder(), ec))
      if (e.path().extension() == extension && (found.empty() || e.last_write_time() > when)) {
        found = e.path();
        when = e.last_write_time();
      }
    return found;
  }
  // Answers the device menu with its entry `downs` rows below the first,
  // then waits for the box that names the file and closes it.
  void printTo(TmuxSession& session, int downs) {
    std::string screen;
    ASSERT_TRUE(session.waitFor("Crea file di testo", kScreenWait, &screen)) << screen;
    for (int i = 0; i < downs; ++i) session.keys({"Down"});
    session.keys({"Enter"});
    const int seen = session.waitForAny({"stato creato in", "ERRORE"}, kScreenWait, &screen);
    ASSERT_EQ(seen, 0) << screen;
    EXPECT_NE(screen.find(outputFolder().string().substr(0, 40)), std::string::npos) << screen;
    session.keys({"Enter"});
  }
};

TEST_F(ReportsWalk, TrialBalanceAsASpreadsheetAndALedgerAsText) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with openpyxl is not installed");
  TmuxSession session(tmux_, "kobrep" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithoutDesktop(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // "Situazione" > "Contabile generale", the whole year, as a spreadsheet.
  session.keys({"Right", "Down"});
  ASSERT_TRUE(session.waitFor("Contabile generale", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("includo BC", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  // A party without its link account is told on the way.
  if (session.waitForAny({"Conto di aggancio errato", "Crea file di testo"}, kScreenWait, &screen) == 0)
    session.keys({"Enter"});
  printTo(session, 4);  // "Crea foglio di lavoro"
  if (HasFatalFailure()) return;
  const fs::path xlsx = newest(".xlsx");
  ASSERT_FALSE(xlsx.empty()) << outputFolder();
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, xlsx.string(), error);
  ASSERT_FALSE(rows.empty()) << error;
  std::vector<long long> sums(4, 0), totals;
  int accounts = 0;
  for (const kob::testing::XlsxRow& r : rows) {
    if (r.size() < 6) continue;
    // Every line with figures is an account's but the totals (an account
    // of a blank code included: the control account of a party without one).
    const std::string code = r[0].text;
    const bool account = r[2].type == 'n' && code.rfind("Total", 0) != 0;
    if (!account && code != "Totali  :") continue;
    std::vector<long long> amounts;
    for (size_t i = 2; i < 6; ++i) {
      EXPECT_EQ(r[i].type, 'n') << code;
      amounts.push_back(kob::testing::xlsxCents(r[i]));
    }
    if (!account) {
      totals = amounts;
      continue;
    }
    ++accounts;
    for (size_t i = 0; i < 4; ++i) sums[i] += amounts[i];
  }
  EXPECT_GT(accounts, 5);
  EXPECT_EQ(totals, sums);
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_EQ(totals[0], totals[1]);  // the books balance
  EXPECT_GT(totals[0], 0);

  // "Movimenti" > "Mastrini" > "Singolo": the bank's ledger, then F9 into a
  // text file.
  ASSERT_TRUE(session.waitFor("Situazione", kScreenWait, &screen)) << screen;
  session.type("mm");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Tipo conto", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  session.type("160102");
  ASSERT_TRUE(session.waitFor("160102 ", kScreenWait, &screen)) << screen;
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Descrizione", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("F9 Stampa"), std::string::npos) << screen;
  session.keys({"F9"});
  printTo(session, 6);  // "Crea file di testo"
  if (HasFatalFailure()) return;
  const fs::path txt = newest(".txt");
  ASSERT_FALSE(txt.empty()) << outputFolder();
  std::ifstream in(txt, std::ios::binary);
  std::string line, head;
  std::vector<std::string> figures;
  while (std::getline(in, line)) {
    if (head.empty() && line.find("Documento") != std::string::npos) head = line;
    else if (!figureEnds(line).empty()) figures.push_back(line);
  }
  ASSERT_FALSE(head.empty());
  const std::vector<size_t> columns = {head.find("Dare") + 4, head.find("Avere") + 5, head.find("Saldo") + 5};
  ASSERT_GT(figures.size(), 3u);
  for (const std::string& l : figures)
    for (size_t end : figureEnds(l))
      EXPECT_TRUE(end == columns[0] || end == columns[1] || end == columns[2]) << l << "\n" << head;
  session.keys({"Escape", "Escape"});
}

}  // namespace
}  // namespace kob::app
