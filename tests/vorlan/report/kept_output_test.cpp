// Reports asked for as files are kept in the user's documents: the
// documents folder found by the desktop's user-directory rules, the company
// and year sub-folder, a name of layout, company and date-time that never
// overwrites a file, the box that names the file (and, on a desktop, asks
// before opening it), a chain given a temporary name kept as one file, no
// empty file left by a print that did not end well, and the program's own
// scratch output left in the output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <regex>

#include "graphic_fixture.h"
#include "platform/console/keys.h"
#include "platform/files/filesystem.h"
#include "platform/os/user_dirs.h"
#include "tests/support/fake_app.h"
#include "vorlan/report/kept_output.h"
#include "vorlan/report/kept_text.h"
#include "vorlan/report/running_report.h"

namespace kob::report::test {
namespace {

class KeptApp : public Object {
 public:
  std::string_view className() const override { return "KEPTAPP"; }
  std::string cOutPath, cTmpPath, cDocPath, cUser;
};

TEST(UserDirs, TheDocumentsLineOfTheUserDirsFile) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n", "/home/anna/Documenti"},
      {"  XDG_DOCUMENTS_DIR = \"${HOME}/Carte/\"\n", "/home/anna/Carte"},
      {"XDG_DOCUMENTS_DIR=\"/srv/documenti \\\"ufficio\\\"\"\n", "/srv/documenti \"ufficio\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/anna"},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/commento\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"documenti\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/d\"\n", ""},
      {"XDG_DOCUMENTS_DIR=$HOME/senza_virgolette\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/primo\"\nXDG_DOCUMENTS_DIR=\"$HOME/secondo\"\n", "/home/anna/secondo"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::documentsDirOf(c.text, "/home/anna"), c.expected) << c.text;
}

TEST(UserDirs, TheFileOfTheConfigFolderElseDocumentsOfHome) {
  const fs::path dir = fs::temp_directory_path() / ("kob_userdirs_" + std::to_string(getpid()));
  fs::create_directories(dir / "cfg");
  fs::create_directories(dir / "home" / ".config");
  std::ofstream(dir / "cfg" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n";
  std::ofstream(dir / "home" / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dalla home\"\n";
  const std::string home = (dir / "home").string(), config = (dir / "cfg").string();
  struct Case {
    const char* home;
    const char* config;
    std::string expected;
  };
  const Case cases[] = {{home.c_str(), config.c_str(), home + "/Documenti"},
                        {home.c_str(), nullptr, home + "/Dalla home"},
                        {home.c_str(), "relativa", home + "/Dalla home"},
                        {"/nessuna/home", nullptr, "/nessuna/home/Documents"},
                        {nullptr, nullptr, ""}};
  for (const Case& c : cases) {
    const auto env = [&c](const char* name) -> const char* {
      return std::string(name) == "HOME" ? c.home : std::string(name) == "XDG_CONFIG_HOME" ? c.config : nullptr;
    };
    EXPECT_EQ(os::documentsFolder(env), c.expected) << (c.home ? c.home : "-") << " " << (c.config ? c.config : "-");
  }
  fs::remove_all(dir);
}

TEST(KeptOutput, TheCompanyAndYearOfTheDataFolder) {
  EXPECT_EQ(companySubFolder("/dati/2026/demo.001"), "001-demo/2026/");
  EXPECT_EQ(companySubFolder("/dati/2026/Rossi Srl.A12/"), "A12-Rossi Srl/2026/");
  EXPECT_EQ(companySubFolder("/dati/"), "");
  EXPECT_EQ(companySubFolder("/dati/anno/demo.001"), "");
  EXPECT_EQ(companySubFolder("/dati/2026/demo."), "");
  EXPECT_EQ(companySubFolder("mem:"), "");
}

class KeptReports : public GraphicTest {
 protected:
  void SetUp() override {
    GraphicTest::SetUp();
    kob::testing::installFakeApp<KeptApp>(
        rt, {{"cOutPath", &KeptApp::cOutPath}, {"cTmpPath", &KeptApp::cTmpPath}, {"cDocPath", &KeptApp::cDocPath},
             {"cUser", &KeptApp::cUser}});
    KeptApp& app = kob::testing::fakeApp<KeptApp>(rt);
    app.cOutPath = (dir / "cache" / "kob" / "tmp").string() + "/";
    app.cTmpPath = (dir / "scratch").string() + "/";
    app.cDocPath = (dir / "home" / "Documenti" / "KOB").string() + "/";
    fs::create_directories(app.cOutPath);
    fs::create_directories(app.cTmpPath);
    company = dir / "dati" / "2026" / "demo.001";
    fs::create_directories(company);
    rt.settings().defaultPath = company.string();
    kept = dir / "home" / "Documenti" / "KOB" / "001-demo" / "2026";
    std::vector<std::pair<std::string, std::string>> layouts;
    for (const char* name : {"bilanc", "uno", "due"})
      layouts.emplace_back(name, std::string("page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"REPORT ") +
                                     name + "\"\nend\n");
    layouts.emplace_back("rifiuta", "page 66 80 0\nprepare \".f.\"\nskipper \".f.\"\n");
    useLayouts(layouts);
  }
  void withoutDesktop() {
    rt.service<os::Desktop>().setGraphic([] { return false; });
  }
  // Whether a screen showed `path` whole, however its box broke the lines.
  bool showedPath(const std::string& path) const {
    for (std::string screen : backend->screens) {
      for (const std::string frame : {"\xE2\x94\x82", " ", "\n"})
        for (size_t at; (at = screen.find(frame)) != std::string::npos;) screen.erase(at, frame.size());
      if (screen.find(path) != std::string::npos) return true;
    }
    return false;
  }
  static fs::path withExtension(const std::vector<fs::path>& files, const std::string& extension) {
    for (const fs::path& f : files)
      if (f.extension() == extension) return f;
    return {};
  }
  static std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string stamp(std::time_t at) {
    std::tm t{};
    localtime_r(&at, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &t);
    return text;
  }
  // What the program's start does to its own folders.
  void startUpCleaning() {
    auto& fs = rt.service<files::FileSystem>();
    KeptApp& app = kob::testing::fakeApp<KeptApp>(rt);
    fs.eraseMatching(app.cTmpPath, "_tmp_*.*");
    fs.eraseMatching(app.cOutPath, "_tmp_*.*");
  }

  fs::path company, kept;
};

TEST_F(KeptReports, AFileAskedForIsKeptWhereTheBoxSays) {
  KOB_REQUIRE_TOOL("/usr/bin/qpdf");
  withoutDesktop();
  const std::regex name(R"(bilanc_001_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.(pdf|xlsx|txt|html))");
  for (const char* device : {"pdf", "xlsx", "txt", "html"}) {
    backend->pause(1000);  // the report's own polls find no key
    backend->key(key::kEnter);  // the box that names the file
    backend->screens.clear();
    ASSERT_EQ(print("bilanc", device, ""), kDone) << device;
  }
  const std::vector<fs::path> files = filesIn(kept);
  ASSERT_EQ(files.size(), 4u);
  for (const fs::path& f : files) {
    EXPECT_TRUE(std::regex_match(f.filename().string(), name)) << f;
    EXPECT_GT(fs::file_size(f), 0u) << f;
  }
  // The box of the last one (HTML) named it in full.
  const fs::path html = withExtension(files, ".html");
  ASSERT_FALSE(html.empty());
  EXPECT_TRUE(backend->showed("stato creato in"));
  EXPECT_TRUE(showedPath(html.string())) << html;
  EXPECT_TRUE(filesIn(kob::testing::fakeApp<KeptApp>(rt).cOutPath).empty());
  startUpCleaning();
  EXPECT_EQ(filesIn(kept), files);
  const fs::path pdf = withExtension(files, ".pdf");
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qpdfProblems(pdf), "");
  EXPECT_NE(pdfText(pdf).find("REPORT bilanc"), std::string::npos);
  EXPECT_TRUE(opened.empty());
}

TEST_F(KeptReports, ANameTakenIsNeverOverwritten) {
  withoutDesktop();
  // The names of this second and of the next ones are already taken.
  const std::time_t now = std::time(nullptr);
  fs::create_directories(kept);
  std::vector<fs::path> taken;
  for (int s = 0; s < 4; ++s) {
    taken.push_back(kept / ("bilanc_001_" + stamp(now + s) + ".pdf"));
    std::ofstream(taken.back()) << "vecchio";
  }
  for (int i = 0; i < 2; ++i) {
    backend->pause(1000);
    backend->key(key::kEnter);
    ASSERT_EQ(print("bilanc", "pdf", ""), kDone);
  }
  const std::vector<fs::path> files = filesIn(kept);
  ASSERT_EQ(files.size(), taken.size() + 2);
  for (const fs::path& t : taken) EXPECT_EQ(readFile(t), "vecchio") << t;
  int fresh = 0;
  for (const fs::path& f : files)
    if (readFile(f) != "vecchio") {
      ++fresh;
      EXPECT_TRUE(std::regex_match(f.stem().string(),
                                   std::regex(R"(bilanc_001_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_\d+)")))
          << f;
      EXPECT_EQ(readFile(f).rfind("%PDF", 0), 0u) << f;
    }
  EXPECT_EQ(fresh, 2);
}

TEST_F(KeptReports, AChainGivenATemporaryNameIsOneKeptFileOpenedOnlyWhenWanted) {
  KOB_REQUIRE_TOOL("/usr/bin/pdfinfo");
  const std::string temporary = kob::testing::fakeApp<KeptApp>(rt).cOutPath + "_tmp_mastrin0001";
  for (const int answer : {int{key::kEnter}, int{'n'}}) {
    ASSERT_EQ(print("uno", "pdf", temporary, true), kDone);
    ASSERT_EQ(print("due", "pdf", temporary, true), kDone);
    backend->pause(1000);
    backend->key(answer);  // "Aprirlo ora?": Yes (the default) the first time, No the second
    backend->screens.clear();
    PrintRequest end;
    end.device = Value::text("pdf");
    end.file = temporary;
    ASSERT_EQ(dataPrint(rt, end), kDone);
    EXPECT_TRUE(backend->showed("Aprirlo ora?"));
  }
  const std::vector<fs::path> files = filesIn(kept);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(opened, std::vector<std::string>{files[0].string()});
  for (const fs::path& f : files) {
    EXPECT_EQ(f.filename().string().rfind("uno_001_", 0), 0u) << f;
    EXPECT_EQ(pdfPages(f), 2) << f;
  }
  EXPECT_TRUE(filesIn(kob::testing::fakeApp<KeptApp>(rt).cOutPath).empty());
}

// A text a run leaves for the user (an import's log) is kept as the
// reports are and named in the box that offers it; a help page is one file
// at the top of the kept folder, rewritten at each use. Both outlive the
// start's cleaning.
TEST_F(KeptReports, ATextLeftForTheUserIsKeptAndAHelpPageRewritten) {
  std::string problem;
  const std::string log = writeKeptText(rt, "registro_holpen", "txt", "riga rifiutata\r\n", problem);
  ASSERT_FALSE(log.empty()) << problem;
  EXPECT_EQ(fs::path(log).parent_path(), kept);
  EXPECT_TRUE(std::regex_match(fs::path(log).filename().string(),
                               std::regex(R"(registro_holpen_001_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.txt)")))
      << log;
  backend->key('n');  // "Aprirlo ora?"
  offerKeptFile(rt, "Importazione terminata con segnalazioni.", log);
  EXPECT_TRUE(backend->showed("Aprirlo ora?"));
  EXPECT_TRUE(showedPath(log)) << log;
  EXPECT_TRUE(opened.empty());
  const std::string root = kob::testing::fakeApp<KeptApp>(rt).cDocPath;
  EXPECT_EQ(writeKeptPage(rt, "aiuto_liste.html", "<p>uno</p>", problem), root + "aiuto_liste.html") << problem;
  EXPECT_EQ(writeKeptPage(rt, "aiuto_liste.html", "<p>due</p>", problem), root + "aiuto_liste.html") << problem;
  startUpCleaning();
  EXPECT_EQ(readFile(log), "riga rifiutata\r\n");
  EXPECT_EQ(readFile(root + "aiuto_liste.html"), "<p>due</p>");
}

TEST_F(KeptReports, APrintThatDoesNotEndWellLeavesNoEmptyFile) {
  withoutDesktop();
  EXPECT_EQ(print("rifiuta", "pdf", ""), kCancelled);
  EXPECT_TRUE(filesIn(kept).empty());
  // A documents folder that cannot be made is told, and nothing is printed.
  fs::remove_all(dir / "home" / "Documenti" / "KOB");
  std::ofstream(dir / "home" / "Documenti" / "KOB") << "un file, non una cartella";
  backend->key(key::kEnter);
  EXPECT_EQ(print("bilanc", "pdf", ""), kNoDevice);
  EXPECT_TRUE(backend->showed("Impossibile creare la cartella"));
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

TEST_F(KeptReports, ScratchOutputAndNamedFilesStayWhereTheyWere) {
  withoutDesktop();
  KeptApp& app = kob::testing::fakeApp<KeptApp>(rt);
  // A printer's job, a file the caller names and a program without a
  // folder of kept reports: nothing goes to the documents.
  backend->pause(1000);
  backend->key(key::kEnter);
  ASSERT_EQ(print("bilanc", "pdf", (dir / "scelto").string()), kDone);
  EXPECT_TRUE(fs::exists(dir / "scelto.pdf"));
  app.cDocPath.clear();
  backend->pause(1000);
  backend->key(key::kEnter);
  ASSERT_EQ(print("bilanc", "pdf", ""), kDone);
  const std::vector<fs::path> scratch = filesIn(app.cOutPath);
  ASSERT_EQ(scratch.size(), 1u);
  EXPECT_EQ(scratch[0].filename().string().rfind("_tmp_bilanc", 0), 0u) << scratch[0];
  EXPECT_FALSE(fs::exists(kept));
}

class PlainApp : public Object {
 public:
  std::string_view className() const override { return "PLAINAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

// An application object without a folder of kept reports: as before.
TEST_F(GraphicTest, AnApplicationWithoutKeptReportsPrintsIntoItsOutputFolder) {
  kob::testing::installFakeApp<PlainApp>(
      rt, {{"cOutPath", &PlainApp::cOutPath}, {"cTmpPath", &PlainApp::cTmpPath}, {"cUser", &PlainApp::cUser}});
  PlainApp& app = kob::testing::fakeApp<PlainApp>(rt);
  app.cOutPath = app.cTmpPath = dir.string() + "/";
  useLayouts({{"uno", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"X\"\nend\n"}});
  ASSERT_EQ(print("uno", "pdf", ""), kDone);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]).parent_path(), dir);
  EXPECT_EQ(fs::path(opened[0]).filename().string().rfind("_tmp_uno", 0), 0u) << opened[0];
}

}  // namespace
}  // namespace kob::report::test
