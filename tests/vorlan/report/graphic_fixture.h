// The graphic devices' tests: the report fixture with a small table, layouts
// given as sources, printing through DATAPRINT, and the independent tools
// that check what was written (qpdf, poppler's pdftotext, pdfinfo and
// pdftoppm, Python's openpyxl). A missing tool skips the test on a
// developer's machine and fails it in CI (CI=true).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "tests/support/run_program.h"

namespace kob::report::test {

// The tool's path when it is installed; otherwise fails (CI) or skips.
#define KOB_REQUIRE_TOOL(path)                                                    \
  do {                                                                            \
    if (::access(path, X_OK) != 0) {                                              \
      const char* ci = std::getenv("CI");                                         \
      if (ci && std::string(ci) == "true") FAIL() << "strumento mancante: " << path; \
      GTEST_SKIP() << "strumento mancante: " << path;                             \
    }                                                                             \
  } while (0)

// Standard output of a tool, with its exit code.
inline std::string toolOutput(const std::vector<std::string>& args, int& status) {
  return kob::testing::runProgram(args, status, 60);
}

// qpdf's check of a PDF file: "" when it passes, else its report.
inline std::string qpdfProblems(const fs::path& pdf) {
  int status = 0;
  const std::string out = toolOutput({"/usr/bin/qpdf", "--check", pdf.string()}, status);
  return status == 0 ? std::string() : "qpdf " + std::to_string(status) + ": " + out;
}

// The text of a page (0: all) in layout mode; with a pitch, one character
// column per that many points.
inline std::string pdfText(const fs::path& pdf, int firstPage = 0, double pitch = 0) {
  int status = 0;
  std::vector<std::string> args = {"/usr/bin/pdftotext", "-layout", "-enc", "UTF-8"};
  if (pitch > 0) args.insert(args.end(), {"-fixed", std::to_string(pitch)});
  if (firstPage > 0) {
    args.insert(args.end(), {"-f", std::to_string(firstPage), "-l", std::to_string(firstPage)});
  }
  args.insert(args.end(), {pdf.string(), "-"});
  return toolOutput(args, status);
}

inline int pdfPages(const fs::path& pdf) {
  int status = 0;
  const std::string info = toolOutput({"/usr/bin/pdfinfo", pdf.string()}, status);
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class GraphicTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);
    table = makeTable("prv", {{"DESCR", 'C', 20, 0}, {"IMPORTO", 'N', 10, 2}, {"DATA", 'D', 8, 0}},
                      {{Value::text("Cassa"), Value::number(50, 10, 2), Value::date(Date::fromYmd(2024, 12, 31))},
                       {Value::text("Banca \xE8"), Value::number(1234.5, 10, 2), Value::date(Date())}});
  }

  int print(const std::string& layout, const std::string& device, const std::string& file, bool keepOpen = false) {
    if (table) table->goTop();
    PrintRequest r;
    r.layout = layout;
    r.device = Value::text(device);
    r.file = file;
    r.keepOpen = keepOpen;
    return dataPrint(rt, r);
  }
  int closing(const std::string& device) {
    PrintRequest r;
    r.device = Value::text(device);
    return dataPrint(rt, r);
  }

  dbf::WorkArea* table = nullptr;
};

}  // namespace kob::report::test
