// The character devices through DATAPRINT: the text file and the HTML page
// of a small table against expected files, chains of kept-open reports, the
// escape-code printer on a file path and without printers, the screen view,
// the device menu, and the failures that DATAPRINT reports.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>

#include "report_fixture.h"
#include "vorlan/report/report.h"
#include "vorlan/report/running_report.h"

namespace kob::report::test {
namespace {

// Reference outputs are read from the source tree through KOB_SOURCE_DIR, so the comparisons do
// not depend on the folder the test binary runs in.
const fs::path kExpected = fs::path(KOB_SOURCE_DIR) / "tests/vorlan/report/expected";

// Counts matches that may overlap, because each search restarts one character after the last hit:
// "aa" in "aaa" is found at 0 and at 1, so the count is 2.
int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// xmllint's HTML parser on a file: its messages ("" when there are none).
std::string htmlProblems(const fs::path& file) {
  // The messages go to a file beside the page, named after it with ".lint" added, so each test
  // keeps its own copy in its own folder.
  const fs::path out = file.string() + ".lint";
  // Both streams go to the file, and the paths sit in single quotes so folders with spaces stay
  // one argument; with --noout a page without problems leaves the file empty.
  const std::string cmd = "xmllint --html --noout '" + file.string() + "' > '" + out.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string text = readFile(out);
  // A failing exit code with no text is turned into a message, so a command that could not run
  // fails the test instead of passing as an empty answer.
  if (rc != 0 && text.empty()) text = "xmllint non avviato (" + std::to_string(rc) + ")";
  return text;
}

// Fixture for the character devices: a five-field table, two layouts, and a print system pointed
// at a socket that does not exist.
class DeviceTest : public ReportTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first; it provides dir, rt, backend and opened, which everything below
    // uses.
    ReportTest::SetUp();
    // No printing system answers: the machine has no printers.
    setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);
    // provarp comes from the shared test layouts, edges from its own file; both are registered
    // under these names for DataPrint to load.
    useLayouts({{"provarp", testLayoutSource("provarp")},
                {"edges", readFile(fs::path(KOB_SOURCE_DIR) / "tests/vorlan/report/layouts/edges.lay")}});
    // Four records already in GRUPPO order, 01 three times and 02 once; the last description
    // carries a non-ASCII byte that the printer and screen tests look for.
    table = makeTable("prv",
                      {{"GRUPPO", 'C', 2, 0}, {"CONTO", 'C', 4, 0}, {"DESCR", 'C', 20, 0}, {"IMPORTO", 'N', 10, 2},
                       {"ATTIVO", 'L', 1, 0}},
                      {{txt("01"), txt("1001"), txt("Cassa"), Value::number(50, 10, 2), Value::logical(true)},
                       {txt("01"), txt("1001"), txt("Cassa bis"), Value::number(150.5, 10, 2), Value::logical(false)},
                       {txt("01"), txt("1002"), txt("Banca"), Value::number(1000, 10, 2), Value::logical(true)},
                       {txt("02"), txt("2001"), txt("Fornitore \xE0"), Value::number(20, 10, 2),
                        Value::logical(true)}});
  }
  static Value txt(const char* s) { return Value::text(s); }

  // Builds one DataPrint request and returns its code, which in these tests is kDone, kCancelled
  // or kNoDevice; keepOpen asks for the output to stay open for the next report of a chain.
  int print(const std::string& device, const std::string& file, bool keepOpen = false,
            const std::string& layout = "provarp") {
    // Rewinds the table so each print, the second and third of a chain included, reads from the
    // first record; the check is needed because the chart test closes every work area and sets
    // table to null.
    if (table) table->goTop();
    PrintRequest r;
    r.layout = layout;
    r.device = Value::text(device);
    r.file = file;
    r.keepOpen = keepOpen;
    return dataPrint(rt, r);
  }
  // A request with a device and no layout or file, used to end a kept-open chain; with no report
  // running, DataPrint answers kNoDevice and shows an error box.
  int closing(const std::string& device) {
    PrintRequest r;
    r.device = Value::text(device);
    return dataPrint(rt, r);
  }

  // Null whenever no table is open, so print skips the rewind.
  dbf::WorkArea* table = nullptr;
};

// The file name has no extension: the txt device adds ".txt". opened lists the files handed over
// for viewing; a finished text report is handed over once and leaves no running report.
TEST_F(DeviceTest, TextReportIsTheExpectedFile) {
  const fs::path file = dir / "lista";
  EXPECT_EQ(print("txt", file.string()), kDone);
  EXPECT_EQ(readFile(dir / "lista.txt"), readFile(kExpected / "provarp.txt"));
  EXPECT_EQ(opened, std::vector<std::string>{(dir / "lista.txt").string()});
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

// Without a graphic desktop the file is sound and the user is told where it
// is, in an information box: no stop box, no "ERRORE".
TEST_F(DeviceTest, WithoutADesktopTheFileIsNamedInAnInformationBox) {
  // Without a desktop the finished file is not handed over, so opened stays empty and the user
  // gets a message box instead.
  rt.service<os::Desktop>().setGraphic([] { return false; });
  const fs::path file = dir / "lista";
  backend->pause(1000);  // no key while printing: a key would stop the print
  // This Enter is what closes the information box that names the file.
  backend->key(key::kEnter);
  EXPECT_EQ(print("txt", file.string()), kDone);
  EXPECT_EQ(readFile(dir / "lista.txt"), readFile(kExpected / "provarp.txt"));
  EXPECT_TRUE(opened.empty());
  // On failure the last screen is printed, so the message shown in its place can be read.
  EXPECT_TRUE(backend->showed((dir / "lista.txt").string())) << backend->screens.back();
  EXPECT_TRUE(backend->showed("Stampa su file"));
  EXPECT_FALSE(backend->showed("ERRORE"));
  EXPECT_FALSE(backend->showed("(X)"));  // the stop icon
}

// The page must equal the expected file once its file name is filled in, and must also pass
// xmllint's HTML parser.
TEST_F(DeviceTest, HtmlReportIsTheExpectedValidPage) {
  const fs::path file = dir / "lista";
  EXPECT_EQ(print("html", file.string()), kDone);
  const std::string page = readFile(dir / "lista.html");
  std::string expected = readFile(kExpected / "provarp.html");
  // The title names the file, which lives in the test's own folder.
  const std::string marker = "@FILE@";
  // If the expected file lacked the marker, find would give npos and replace would throw
  // out_of_range, so the test stops instead of comparing the wrong text.
  expected.replace(expected.find(marker), marker.size(), (dir / "lista.html").string());
  EXPECT_EQ(page, expected);
  EXPECT_EQ(htmlProblems(dir / "lista.html"), "");
  EXPECT_EQ(opened, std::vector<std::string>{(dir / "lista.html").string()});
}

// Two kept-open prints and one final print go to one file: the page gets a single html wrapper
// around three tables, and it is handed over only once, at the end.
TEST_F(DeviceTest, AChainOfThreeReportsMakesOnePageWithThreeTables) {
  const std::string file = (dir / "catena").string();
  EXPECT_EQ(print("html", file, true), kDone);
  EXPECT_EQ(print("html", file, true), kDone);
  // While the chain is open nothing is handed over for viewing.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(print("html", file, false), kDone);
  const std::string page = readFile(dir / "catena.html");
  EXPECT_EQ(countOf(page, "<table "), 3);
  EXPECT_EQ(countOf(page, "</table>"), 3);
  EXPECT_EQ(countOf(page, "PROVA DI STAMPA"), 3);
  EXPECT_EQ(countOf(page, "<html>"), 1);
  EXPECT_EQ(countOf(page, "</html>"), 1);
  EXPECT_EQ(htmlProblems(dir / "catena.html"), "");
  EXPECT_EQ(opened.size(), 1u);
}

// A text chain can also end with a closing call instead of a third print; that call writes no
// report of its own, so the file holds two totals.
TEST_F(DeviceTest, ATextChainEndsWithTheClosingCall) {
  const std::string file = (dir / "unico").string();
  EXPECT_EQ(print("txt", file, true), kDone);
  EXPECT_EQ(print("txt", file, true), kDone);
  ASSERT_NE(rt.service<RunningReport>().get(), nullptr);
  EXPECT_EQ(closing("txt"), kDone);
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
  const std::string text = readFile(dir / "unico.txt");
  EXPECT_EQ(countOf(text, "Totale generale"), 2);
  EXPECT_EQ(opened, std::vector<std::string>{file + ".txt"});
}

// Runs the chart congruence list from the shipped resources layout, with every work area closed
// and its data supplied as variables and a function.
TEST_F(DeviceTest, TheChartCongruenceListPrintsItsLines) {
  useLayouts({{"cpdcpcs", readFile(fs::path(KOB_SOURCE_DIR) / "resources/layouts/cpdcpcs.lay")}});
  rt.service<dbf::WorkAreas>().closeAll();
  table = nullptr;  // the list is printed from an array, with no table open
  // AZIENDA is registered here so the layout's heading gets a fixed value in place of a company
  // lookup.
  rt.functions().add("AZIENDA", [](Runtime&, Args&) { return Value::text("ROSSI.001 2026  "); });
  rt.service<Variables>().setPublic("CODAN", Value::text("2026"));
  // The private scope lasts until the end of the test, so aRighe and nRiga are still visible while
  // the layout prints.
  PrivateScope scope(rt);
  scope.declare("aRighe", Value::array({Value::text("01     ATTIVIT\xC0"), Value::text("0101   CASSA D Denaro")}));
  scope.declare("nRiga", Value::number(1));
  EXPECT_EQ(print("txt", (dir / "cpd").string(), false, "cpdcpcs"), kDone);
  const std::string text = readFile(dir / "cpd.txt");
  // rfind at position 0 is a starts-with check: the heading must be the very first line, ended by
  // CR LF.
  EXPECT_EQ(text.rfind("CONGRUENZA PIANO DEI CONTI AZIENDA ROSSI.001 2026 - Esercizio 2026\r\n", 0), 0u) << text;
  // The array lines come out in order, each on its own line; the single-byte letter of the first
  // one is written in the file as a two-byte sequence.
  EXPECT_NE(text.find("\r\n01     ATTIVIT\xC3\x80\r\n0101   CASSA D Denaro\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Pagina 1"), std::string::npos) << text;
}

// With no report running, a closing call is refused: kNoDevice and an error box, which the queued
// Enter dismisses.
TEST_F(DeviceTest, AClosingCallWithoutARunningReportIsRefused) {
  backend->key(key::kEnter);
  EXPECT_EQ(closing("txt"), kNoDevice);
  EXPECT_TRUE(backend->showed("Nessuna stampa in corso"));
  EXPECT_TRUE(backend->showed("ERRORE di accodamento"));
}

// An Esc queued before the second print of a chain cancels that print, and the chain is then
// closed as a normal, non-kept report would be.
TEST_F(DeviceTest, AChainThatIsInterruptedIsFinishedAndForgotten) {
  const std::string file = (dir / "rotta").string();
  EXPECT_EQ(print("txt", file, true), kDone);
  // The key goes into the console queue, which the report polls while printing; it is read during
  // the second print.
  rt.service<Console>().queue().push(key::kEsc);
  EXPECT_EQ(print("txt", file, true), kCancelled);
  // The output was finished without the keep-open flag and shown.
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{file + ".txt"});
  EXPECT_NE(readFile(file + ".txt").find("STAMPA INTERROTTA"), std::string::npos);
  // The next print starts clean: a closing call finds nothing to close.
  backend->key(key::kEnter);
  EXPECT_EQ(closing("txt"), kNoDevice);
  EXPECT_TRUE(backend->showed("Nessuna stampa in corso"));
}

// The edges layout checks placement on a text page: the two headings, an item cut to five
// characters and marked with "+", and a line of 61 spaces.
TEST_F(DeviceTest, TextLinesPlaceCutAndPadTheirItems) {
  const fs::path file = dir / "bordi";
  EXPECT_EQ(print("txt", file.string(), false, "edges"), kDone);
  const std::string text = readFile(dir / "bordi.txt");
  // If "fine" were missing, find would give npos and substr would take the whole text, so the
  // comparison would fail instead of passing on a prefix.
  EXPECT_EQ(text.substr(0, text.find("fine")), "Codice  Conto\r\nabcde+\r\n" + std::string(61, ' ') + "\r\n");
}

// The same edges layout on the HTML device: the item cut to "abcde+" in text keeps all twenty
// letters in its cell, false prints as NO, the number is right-aligned with a comma for decimals
// and a dot for thousands, and the date reads day/month/year.
TEST_F(DeviceTest, HtmlCellsOfEveryKind) {
  const fs::path file = dir / "celle";
  EXPECT_EQ(print("html", file.string(), false, "edges"), kDone);
  const std::string page = readFile(dir / "celle.html");
  EXPECT_NE(page.find("\r\n<tr>\r\n<td>Codice</td>\r\n<td>Conto</td>\r\n</tr>\r\n<tr>\r\n<td>abcdefghijklmnopqrst</td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<td><b><u>fine</u></b></td>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td>NO</td>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td align=\"right\">1.234,50</td>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td>31/12/2025</td>"), std::string::npos) << page;
  EXPECT_EQ(page.find("</tr>\r\n</table>"), std::string::npos) << "the last row is ended by the table";
  EXPECT_EQ(htmlProblems(dir / "celle.html"), "");
}

// A device that is a path makes the escape-code printer write raw bytes to that file; with an
// empty file argument nothing is handed over for viewing.
TEST_F(DeviceTest, EscapePrinterOnAFilePath) {
  const fs::path printer = dir / "stampante.prn";
  EXPECT_EQ(print(printer.string(), ""), kDone);
  const std::string bytes = readFile(printer);
  ASSERT_GE(bytes.size(), 6u);
  // The length is given explicitly, so the expected value is exactly these five bytes.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x1B@\x12\x1B" "C", 5));
  EXPECT_EQ(bytes[5], '\x42');  // 66 lines
  EXPECT_NE(bytes.find("PROVA DI STAMPA"), std::string::npos);
  // The page-number line is padded to twenty characters and framed by the same pair of sequences
  // as the rule below.
  EXPECT_NE(bytes.find("\x1B" "EPagina 1            \x1B" "F"), std::string::npos);
  // A rule of 80 equal bytes, as wide as the page, between the same opening and closing sequences.
  EXPECT_NE(bytes.find("\x1B" "E" + std::string(80, '\x97') + "\x1B" "F"), std::string::npos);
  EXPECT_NE(bytes.find("Fornitore \xE0"), std::string::npos);  // the printer gets Windows-1252
  // The job ends with a form feed, which pushes out the last page.
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_TRUE(opened.empty());
}

// Two kept-open reports to one printer file, then a closing call: the printer is reset once, at
// the start of the job, and not again for the second report.
TEST_F(DeviceTest, AKeptOpenPrinterJobIsResetOnce) {
  const std::string printer = (dir / "catena.prn").string();
  EXPECT_EQ(print(printer, "", true), kDone);
  EXPECT_EQ(print(printer, "", true), kDone);
  EXPECT_EQ(closing(printer), kDone);
  const std::string bytes = readFile(printer);
  EXPECT_EQ(countOf(bytes, "\x1B@"), 1);
  EXPECT_EQ(countOf(bytes, "\x1B" "C\x42"), 2);  // pitch and page length at each report
  EXPECT_EQ(countOf(bytes, "Totale generale"), 2);
  // The second report starts at the top of a new page; the end feeds the last.
  EXPECT_EQ(countOf(bytes, "\f"), 2);
  EXPECT_EQ(bytes.back(), '\f');
}

// Esc is queued before the print starts, so the HTML page holds only the report header and the
// interruption cell, and it must still be a valid page.
TEST_F(DeviceTest, AnInterruptedHtmlReportEndsWithTheInterruptionCell) {
  rt.service<Console>().queue().push(key::kEsc);
  EXPECT_EQ(print("html", (dir / "stop").string()), kCancelled);
  const std::string page = readFile(dir / "stop.html");
  // The dash line with the message in the middle is 80 characters long: 30 dashes, a space, 17
  // letters, a space and 31 dashes.
  EXPECT_NE(page.find("<td>------------------------------ STAMPA INTERROTTA -------------------------------</td>"),
            std::string::npos)
      << page;
  EXPECT_EQ(countOf(page, "<td>"), 2);  // the report header and the interruption
  EXPECT_EQ(htmlProblems(dir / "stop.html"), "");
}

// With the print system pointed at a socket that does not exist, "lpt" finds no printer:
// kNoDevice, an output error box dismissed by Enter, and no report left running.
TEST_F(DeviceTest, EscapePrinterWithoutPrintersIsNotReady) {
  backend->key(key::kEnter);
  EXPECT_EQ(print("lpt", ""), kNoDevice);
  EXPECT_TRUE(backend->showed("Stampante non pronta o"));
  EXPECT_TRUE(backend->showed("ERRORE DI OUTPUT"));
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

// The "?" device asks for a device through the menu; with no printers, choosing its only entry
// leads to no printer and the print is cancelled.
TEST_F(DeviceTest, PrinterChoiceWithoutPrintersIsCancelled) {
  backend->key(key::kEnter);  // the device menu offers "Scegli stampante" alone
  EXPECT_EQ(print("?", ""), kCancelled);
  EXPECT_TRUE(backend->showed("Scegli stampante"));
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

// "vid" shows the report in the screen viewer: the pause lets the report's polls find no key, then
// Esc closes the viewer, and nothing is handed over for viewing.
TEST_F(DeviceTest, ScreenViewShowsTheReportInTheViewer) {
  backend->pause(1000);  // the report's own polls find no key
  backend->key(key::kEsc);  // leaves the viewer
  EXPECT_EQ(print("vid", (dir / "video").string()), kDone);
  EXPECT_TRUE(backend->showed("PROVA DI STAMPA"));
  EXPECT_TRUE(backend->showed("Fornitore à"));
  EXPECT_TRUE(opened.empty());
}

// One menu run: choices is the code list given to outputDevice, its codes separated by the \xA7
// byte; keys are queued before the call; chosen is the expected answer, nullopt when the menu is
// left; shown and notShown are texts checked on the screens.
struct MenuCase {
  const char* choices;
  std::vector<int> keys;
  std::optional<std::string> chosen;
  const char* shown;
  const char* notShown;
};

TEST_F(DeviceTest, TheDeviceMenuOffersTheListedCodes) {
  // The second case shows that codes after an unknown one are not offered, so Down stays on pdf;
  // with "*" the fourth entry is the default printer and gives an empty code, End reaches "lpt",
  // and Esc gives no answer.
  const MenuCase cases[] = {
      {"pdf\xA7xlsx", {key::kDown, key::kEnter}, "xlsx", "Crea foglio di lavoro", "Visualizza"},
      {"pdf\xA7zzz\xA7xlsx", {key::kDown, key::kEnter}, "pdf", "Crea PDF", "Crea foglio di lavoro"},
      {"*", {key::kDown, key::kDown, key::kDown, key::kEnter}, "", "Stampa su predefinita (nessuna stampante impostata)", "zzz"},
      {"*", {key::kEnd, key::kEnter}, "lpt", "Stampa su porta parallela", "zzz"},
      {"html", {key::kEsc}, std::nullopt, "Crea pagina HTML", "Crea PDF"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.choices);
    // The screens are cleared so that each case checks only its own menu.
    backend->screens.clear();
    for (int k : c.keys) backend->key(k);
    EXPECT_EQ(outputDevice(rt, c.choices), c.chosen);
    EXPECT_TRUE(backend->showed("Selezionare il tipo di report"));
    EXPECT_TRUE(backend->showed(c.shown));
    EXPECT_FALSE(backend->showed(c.notShown));
  }
  // A list holding only an unknown code gives no device, even with no key queued.
  EXPECT_EQ(outputDevice(rt, "zzz"), std::nullopt);
}

// A file that cannot be finished (the disk is full) is an output error, not
// a success. The limit on file sizes stands for the full disk.
TEST_F(DeviceTest, AnOutputThatCannotBeFinishedIsAnError) {
  // The file-size limit must not reach the test runner, so the print runs in a child process and
  // the parent checks only its exit status.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child, so the report sees the failure.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits of 100 bytes, far below the size of the report.
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    backend->pause(1000);
    backend->key(key::kEnter);
    const int result = print("txt", (dir / "pieno").string());
    // The child cannot report gtest failures to the parent, so every check is folded into the exit
    // code; _exit skips atexit handlers and the static teardown that belong to the parent.
    _exit(result == kNoDevice && backend->showed("ERRORE DI OUTPUT") && opened.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal, SIGXFSZ for instance, would fail here instead of passing with a
  // stray status.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kob::report::test
