// The layer check (tools/layers/check_layers.py) on small trees of its own:
// it fails on an include or a link that goes up or sideways, and on a call
// by name that is misspelt, bare or closes a cycle between modules, and names
// it; it passes on a sound tree and on the program's own sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "tests/support/script_check.h"

namespace kob::testing {
namespace {

namespace fs = std::filesystem;
using Files = ScriptCheck::Files;

// Path of the Python layer checker under test; the tests run it through the fixture's check with a
// folder, except the --edges test, which runs it directly with the interpreter held in python_.
const std::string kCheck = KOB_SOURCE_DIR "/tools/layers/check_layers.py";

// A sound tree: two framework folders, the common folder and two modules.
Files soundTree() {
  // Maps each relative path to its text. The root CMakeLists orders the layers in
  // KOB_LIBRARY_DIRS: platform/core, vorlan/data, vorlan/forms, the modules, then app. The failing
  // cases rely on that order, so vorlan/data reaching vorlan/forms counts as going up. table.cpp's
  // bare "local.h" include is part of a tree that must pass. alfa_calls.cpp is the baseline for
  // the call-by-name cases: PRINTROWS through beta's constant, STOCK from the names to come and
  // ENTRY through the framework's constant.
  return {
      {"CMakeLists.txt",
       "set(KOB_LIBRARY_DIRS\n  platform/core vorlan/data vorlan/forms\n  ${KOB_MODULE_DIRS}\n  app)\n"},
      {"platform/core/CMakeLists.txt", "kob_library(kob_core)\n"},
      {"platform/core/value.h", "#pragma once\n"},
      {"vorlan/data/CMakeLists.txt", "kob_library(kob_data DEPS kob_core)\n"},
      {"vorlan/data/table.h", "#pragma once\n#include \"platform/core/value.h\"\n"},
      {"vorlan/data/table.cpp", "#include \"vorlan/data/table.h\"\n#include \"local.h\"\n"},
      {"vorlan/forms/CMakeLists.txt", "kob_library(kob_forms DEPS kob_data kob_core)\n"},
      {"vorlan/forms/form.h", "#pragma once\n"},
      {"vorlan/forms/form.cpp", "#include \"vorlan/forms/form.h\"\n#include \"vorlan/data/table.h\"\n"},
      {"vorlan/forms/forms_names.h",
       "#pragma once\nnamespace kob::forms::names {\ninline constexpr std::string_view kEntry = \"ENTRY\";\n}\n"},
      {"vorlan/forms/form_functions.cpp",
       "#include \"vorlan/forms/forms_names.h\"\n"
       "void registerForms(Runtime& rt) { rt.functions().add(names::kEntry, fnEntry); }\n"},
      {"books/common/CMakeLists.txt", "kob_module(kob_common DEPS kob_forms kob_data)\n"},
      {"books/common/paths.h", "#pragma once\n"},
      {"books/alfa/CMakeLists.txt", "# links what it uses\nkob_module(kob_alfa DEPS kob_common kob_forms)\n"},
      {"books/alfa/alfa.cpp", "#include \"books/common/paths.h\"\n#include \"vorlan/forms/form.h\"\n"},
      {"books/beta/CMakeLists.txt", "kob_module(kob_beta DEPS kob_common)\n"},
      {"books/beta/beta_module.h", "#pragma once\n"},
      {"books/beta/beta_rows.h", "#pragma once\n"},
      {"books/beta/beta_names.h",
       "#pragma once\nnamespace kob::beta::names {\n"
       "inline constexpr std::string_view kPrintRows = \"PRINTROWS\";\n}\n"},
      {"books/beta/beta_module.cpp",
       "#include \"books/beta/beta_names.h\"\nvoid registerBeta(Runtime& rt) {\n"
       "  FunctionRegistry& f = rt.functions();\n"
       "  f.add(names::kPrintRows, fnPrintRows);\n  f.add(\"BETAONLY\", fnOnly);\n}\n"},
      {"books/common/names_to_come.h",
       "#pragma once\nnamespace kob::common::to_come {\ninline constexpr std::string_view kStock = \"STOCK\";\n}\n"},
      {"books/alfa/alfa_calls.cpp",
       "#include \"books/beta/beta_names.h\"\n#include \"books/common/names_to_come.h\"\n"
       "void print(Runtime& rt) {\n  callIfRegistered(rt, beta::names::kPrintRows);\n"
       "  callIfRegistered(rt, common::to_come::kStock);\n  callIfRegistered(rt, forms::names::kEntry);\n}\n"},
      {"app/CMakeLists.txt", "add_library(kob_app STATIC a.cpp)\ntarget_link_libraries(kob_app PUBLIC kob_alfa kob_beta)\n"},
      {"app/app.cpp", "#include \"books/beta/beta_rows.h\"\n#include \"books/alfa/alfa.h\"\n"},
      {"tests/vorlan/data/table_test.cpp", "#include \"vorlan/forms/form.h\"\n"},
  };
}

// The fixture hands ScriptCheck the checker and the prefix kob_layers_. Each test writes its tree
// into dir_ and checks that folder.
class LayersCheck : public ScriptCheck {
 protected:
  LayersCheck() : ScriptCheck(kCheck, "kob_layers_") {}
};

// A pass is exit status 0 with nothing printed. Every failing case below is this tree with one
// change, so the report it prints can only come from that change.
TEST_F(LayersCheck, PassesOnASoundTree) {
  write(soundTree());
  int status = -1;
  std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
}

// The calls by name between modules: each case changes or adds one file of
// the sound tree (where alfa calls PRINTROWS of beta by its constant, STOCK,
// a name to come, and ENTRY of the framework by the framework's constant);
// the check names what is wrong.
TEST_F(LayersCheck, FailsOnACallByNameMisspeltBareOrInACycle) {
  // One case: the file that is replaced or added, its new text, and the single line the check must
  // print for it.
  struct Case {
    const char* file;
    const char* text;
    const char* reported;
  };
  const Case cases[] = {
      {"books/alfa/alfa_more.cpp", "void more(Runtime& rt) { callIfRegistered(rt, \"PRINTROW\"); }\n",
       "books/alfa/alfa_more.cpp:1: calls PRINTROW by name: neither registered nor on the list of names to come "
       "(books/common/names_to_come.h)"},
      {"books/alfa/alfa_more.cpp", "bool more(Runtime& rt) { return rt.functions().contains(\"BETAONLY\"); }\n",
       "books/alfa/alfa_more.cpp:1: calls BETAONLY of books/beta by a bare text: use its constant of "
       "books/beta/beta_names.h"},
      {"books/alfa/alfa_more.cpp", "Value more(Runtime& rt) { return evaluate(rt, \"PrintRows(.t.)\"); }\n",
       "books/alfa/alfa_more.cpp:1: calls PRINTROWS of books/beta inside an expression text: call it with its "
       "constant of books/beta/beta_names.h"},
      {"books/alfa/alfa_more.cpp", "bool more(Runtime& rt) { return callIfRegistered(rt, \"ENTRY\").has_value(); }\n",
       "books/alfa/alfa_more.cpp:1: calls ENTRY of vorlan/forms by a bare text: use the framework's constant of "
       "vorlan/forms/forms_names.h"},
      {"books/beta/beta_names.h",
       "#pragma once\nnamespace kob::beta::names {\ninline constexpr std::string_view kPrintRows = \"PRINTROWS\";\n"
       "inline constexpr std::string_view kPrintAll = \"PRINTALL\";\n}\n",
       "books/beta/beta_names.h:4: PRINTALL is not registered by books/beta"},
      {"books/common/names_to_come.h",
       "#pragma once\nnamespace kob::common::to_come {\ninline constexpr std::string_view kStock = \"STOCK\";\n"
       "inline constexpr std::string_view kPrintRows = \"PRINTROWS\";\n}\n",
       "books/common/names_to_come.h:4: PRINTROWS is registered by books/beta: move it to that module's names"},
      // beta now links alfa, which calls beta by name.
      {"books/beta/CMakeLists.txt", "kob_module(kob_beta DEPS kob_alfa kob_common)\n",
       "books/alfa calls PRINTROWS of books/beta by name while books/beta depends on books/alfa (a cycle): "
       "books/alfa/alfa_calls.cpp:4"},
  };
  // Removing dir_ before writing drops files added by an earlier case, such as alfa_more.cpp.
  // Without it, an earlier plant would add its own report line to later cases.
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    Files files = soundTree();
    files[c.file] = c.text;
    // In the cycle case beta also gains a source including alfa's module header, so beta both
    // links and includes alfa; the test still expects the cycle as the one reported line.
    if (std::string(c.file) == "books/beta/CMakeLists.txt")
      files["books/beta/beta_rows.cpp"] = "#include \"books/alfa/alfa_module.h\"\n";
    write(files);
    int status = -1;
    std::string out = check(dir_.string(), status);
    // Any failure gives exit status 1. The output is compared whole, newline included, so one
    // extra report line also fails the case.
    EXPECT_EQ(status, 1) << c.file << ": " << out;
    EXPECT_EQ(out, std::string(c.reported) + "\n") << c.file;
  }
}

// Two modules that call each other by name close a cycle, both ways.
TEST_F(LayersCheck, FailsOnModulesThatCallEachOtherByName) {
  // alfa registers TOTALS through its own constant and beta calls it through that constant. Since
  // alfa already calls PRINTROWS of beta, the two modules call each other by name with no CMake
  // change.
  Files files = soundTree();
  files["books/alfa/alfa_names.h"] =
      "#pragma once\nnamespace kob::alfa::names {\ninline constexpr std::string_view kTotals = \"TOTALS\";\n}\n";
  files["books/alfa/alfa_module.cpp"] =
      "#include \"books/alfa/alfa_names.h\"\n"
      "void registerAlfa(Runtime& rt) { rt.functions().add(names::kTotals, fn); }\n";
  files["books/beta/beta_totals.cpp"] =
      "#include \"books/alfa/alfa_names.h\"\n"
      "void totals(Runtime& rt) { callIfRegistered(rt, alfa::names::kTotals); }\n";
  write(files);
  int status = -1;
  std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 1) << out;
  // Both directions are reported, alfa's first, each at its call line: alfa_calls.cpp:4, and
  // beta_totals.cpp:2 because the call sits on the second line of the planted text.
  EXPECT_EQ(out,
            "books/alfa calls PRINTROWS of books/beta by name while books/beta depends on books/alfa (a cycle): "
            "books/alfa/alfa_calls.cpp:4\n"
            "books/beta calls TOTALS of books/alfa by name while books/alfa depends on books/beta (a cycle): "
            "books/beta/beta_totals.cpp:2\n");
}

// --edges lists the calls by name between modules, one line per pair.
TEST_F(LayersCheck, ListsTheCallsByNameBetweenModules) {
  // With --edges, exit 0 prints only the module pairs joined by a call by name. In the sound tree
  // that is one pair: STOCK, a name to come, and ENTRY, a framework name, give no edge.
  write(soundTree());
  int status = -1;
  std::string out = runProgram({python_, kCheck, "--edges", dir_.string()}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "books/alfa -> books/beta: PRINTROWS\n");
}

// Runs the checker on the real source root, so this test fails as soon as the program's own
// sources break any rule.
TEST_F(LayersCheck, PassesOnTheProgramsSources) {
  int status = -1;
  std::string out = check(KOB_SOURCE_DIR, status);
  EXPECT_EQ(status, 0) << out;
}

// Each case changes one file of the sound tree; the check names the break.
TEST_F(LayersCheck, FailsOnEachBreakAndNamesIt) {
  // Same shape as the call-by-name cases: the file, its new text, the one expected report line.
  struct Case {
    const char* file;
    const char* text;
    const char* reported;
  };
  const Case cases[] = {
      {"vorlan/data/table.cpp", "#include \"vorlan/forms/form.h\"\n",
       "vorlan/data/table.cpp:1: includes \"vorlan/forms/form.h\": up into vorlan/forms"},
      {"platform/core/value.h", "#pragma once\n#include \"books/common/paths.h\"\n",
       "platform/core/value.h:2: includes \"books/common/paths.h\": up into books/common"},
      {"books/alfa/alfa.cpp", "#include \"books/beta/beta_rows.h\"\n",
       "books/alfa/alfa.cpp:1: includes \"books/beta/beta_rows.h\": sideways into module books/beta "
       "(public: books/beta/beta_module.h)"},
      {"books/common/paths.h", "#include \"books/alfa/alfa.h\"\n",
       "books/common/paths.h:1: includes \"books/alfa/alfa.h\": up into books/alfa"},
      {"vorlan/forms/form.cpp", "#include \"tests/support/fake_app.h\"\n",
       "vorlan/forms/form.cpp:1: includes \"tests/support/fake_app.h\": outside the library folders"},
      {"vorlan/data/CMakeLists.txt", "kob_library(kob_data DEPS kob_forms kob_core)\n",
       "vorlan/data/CMakeLists.txt: kob_data links kob_forms: up into vorlan/forms"},
      {"books/alfa/CMakeLists.txt", "kob_module(kob_alfa DEPS kob_common kob_beta)\n",
       "books/alfa/CMakeLists.txt: kob_alfa links kob_beta: sideways into module books/beta"},
      {"tests/vorlan/data/table_test.cpp", "#include \"app/app.h\"\n",
       "tests/vorlan/data/table_test.cpp:1: includes \"app/app.h\": a test of a lower layer"},
      {"books/alfa/alfa_post.cpp", "void post(data::Document& doc) { doc.append(\"mov\", fields()); }\n",
       "books/alfa/alfa_post.cpp:1: writes rows of \"mov\" itself: post them through "
       "books/journal/journal_gateway.h"},
      {"books/alfa/alfa_post.cpp", "void post(data::Document& d) {\n  d.erase( \"mov\", 7);\n}\n",
       "books/alfa/alfa_post.cpp:2: writes rows of \"mov\" itself: post them through "
       "books/journal/journal_gateway.h"},
      {"books/alfa/alfa_post.cpp", "void post(data::Document& d) { DocumentRemoval::addRemoval(d, \"mov\", 7); }\n",
       "books/alfa/alfa_post.cpp:1: writes rows of \"mov\" itself: post them through "
       "books/journal/journal_gateway.h"},
  };
  // Fresh tree per case, as in the call-by-name loop; here no extra file accompanies the change.
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    Files files = soundTree();
    files[c.file] = c.text;
    write(files);
    int status = -1;
    std::string out = check(dir_.string(), status);
    EXPECT_EQ(status, 1) << c.file;
    EXPECT_EQ(out, std::string(c.reported) + "\n") << c.file;
  }
}

// The modules that read files from outside read them only through the
// bounded reader: a whole-file read planted in one is refused and named; the
// same call in another module, or in a comment, and the bounded reader
// itself pass.
TEST_F(LayersCheck, AWholeFileReadInAModuleThatReadsOutsideFilesIsRefused) {
  // An empty reported string means the tree must pass. The expected strings already end in a
  // newline, so they are compared unchanged.
  struct Case {
    const char* file;
    const char* text;
    const char* reported;  // "" when the tree passes
  };
  // exchange and felimport are the modules held to the bounded reader. A readAll with a space
  // before its parenthesis, and one in a subfolder of felimport, are still caught. A readBounded
  // line that only mentions readAll in a comment passes, and so does readAll in alfa.
  const Case cases[] = {
      {"books/exchange/receipt.cpp",
       "#include \"books/common/paths.h\"\nvoid f(FileSystem& fs) {\n  auto b = fs.readAll(path, ec);\n}\n",
       "books/exchange/receipt.cpp:3: reads a file whole: a module that reads files from outside reads them "
       "through platform/files/bounded_read.h (readBounded)\n"},
      {"books/felimport/sub/scan.cpp", "auto b = rt.service<files::FileSystem>().readAll (p, ec, kMax);\n",
       "books/felimport/sub/scan.cpp:1: reads a file whole: a module that reads files from outside reads them "
       "through platform/files/bounded_read.h (readBounded)\n"},
      {"books/exchange/receipt.cpp", "auto r = files::readBounded(fs, path, kLimit);  // not readAll(path)\n", ""},
      {"books/alfa/settings.cpp", "auto b = fs.readAll(path, ec);\n", ""},
  };
  // Same fresh tree per case, rebuilt before each plant.
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    Files files = soundTree();
    // Both modules get a CMakeLists on every run, so the planted sources lie inside declared
    // modules.
    files["books/exchange/CMakeLists.txt"] = "kob_module(kob_exchange DEPS kob_common)\n";
    files["books/felimport/CMakeLists.txt"] = "kob_module(kob_felimport DEPS kob_common)\n";
    files[c.file] = c.text;
    write(files);
    int status = -1;
    const std::string out = check(dir_.string(), status);
    // *c.reported is false only for the empty string. That case expects status 0, every other case
    // status 1.
    EXPECT_EQ(status, *c.reported ? 1 : 0) << c.file << ": " << out;
    EXPECT_EQ(out, c.reported) << c.file;
  }
}

// A module may include the headers another module declares public (its
// <module>_module.h and those of PUBLIC_HEADERS) and link that module.
TEST_F(LayersCheck, AModuleMayUseAnothersPublicHeadersAndLinkIt) {
  // beta_module.h is public by its name; beta_rows.h becomes public through PUBLIC_HEADERS below.
  // Including either from alfa, with alfa linking kob_beta, must pass cleanly.
  const char* includes[] = {"books/beta/beta_module.h", "books/beta/beta_rows.h"};
  for (const char* header : includes) {
    fs::remove_all(dir_);
    Files files = soundTree();
    // The PUBLIC_HEADERS list continues on a new line of the kob_module call, so the checker must
    // read the call across lines.
    files["books/beta/CMakeLists.txt"] = "kob_module(kob_beta DEPS kob_common\n  PUBLIC_HEADERS beta_rows.h)\n";
    files["books/alfa/alfa.cpp"] = std::string("#include \"") + header + "\"\n";
    files["books/alfa/CMakeLists.txt"] = "kob_module(kob_alfa DEPS kob_common kob_beta)\n";
    write(files);
    int status = -1;
    std::string out = check(dir_.string(), status);
    EXPECT_EQ(status, 0) << header << ": " << out;
    EXPECT_EQ(out, "") << header;
  }
}

// A header left out of PUBLIC_HEADERS stays the module's own.
TEST_F(LayersCheck, AHeaderNotDeclaredPublicIsRefused) {
  // beta declares only beta_module.h public, so alfa including beta_save.h is sideways. The report
  // lists that public header as the allowed one.
  Files files = soundTree();
  files["books/beta/CMakeLists.txt"] = "kob_module(kob_beta DEPS kob_common PUBLIC_HEADERS beta_module.h)\n";
  files["books/beta/beta_save.h"] = "#pragma once\n";
  files["books/alfa/alfa.cpp"] = "#include \"books/beta/beta_save.h\"\n";
  write(files);
  int status = -1;
  std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(out, "books/alfa/alfa.cpp:1: includes \"books/beta/beta_save.h\": sideways into module books/beta "
                 "(public: books/beta/beta_module.h)\n");
}

// The sound tree with a map: beta lends a slot that alfa fills, a source of
// beta includes zlib; the map lists the calls by name, the lent slot and the
// library's file.
Files treeWithMap() {
  // Adds three things to the sound tree. beta declares the lent slot totals, alfa registers TOTALS
  // and fills that slot, and beta_pack.cpp includes zlib. ARCHITECTURE.md holds three tables to
  // match: the calls by name between begin/end markers (the same text --edges prints), the lent
  // slots table, and the table of files per library.
  Files files = soundTree();
  files["books/beta/beta_lent.h"] =
      "#pragma once\nnamespace kob::beta {\nstruct BetaLent {\n  LentFunction totals;\n};\n}\n";
  files["books/alfa/alfa_names.h"] =
      "#pragma once\nnamespace kob::alfa::names {\ninline constexpr std::string_view kTotals = \"TOTALS\";\n}\n";
  files["books/alfa/alfa_module.cpp"] =
      "#include \"books/alfa/alfa_names.h\"\nvoid registerAlfa(Runtime& rt) {\n"
      "  rt.functions().add(names::kTotals, fnTotals);\n"
      "  rt.service<beta::BetaLent>().totals = {names::kTotals, fnTotals};\n}\n";
  files["books/beta/beta_pack.cpp"] = "#include <zlib.h>\n";
  files["docs/ARCHITECTURE.md"] =
      "# Map\n\n<!-- calls by name: begin -->\n```\nbooks/alfa -> books/beta: PRINTROWS\n```\n"
      "<!-- calls by name: end -->\n\n<!-- lent slots: begin -->\n"
      "| Slot | Declared in | Filled by | Function |\n| --- | --- | --- | --- |\n"
      "| `beta::BetaLent::totals` | `books/beta/beta_lent.h` | alfa | TOTALS |\n"
      "<!-- lent slots: end -->\n\n## Where the chosen libraries are wrapped\n\n"
      "| Library | Used in |\n| --- | --- |\n| zlib | `books/beta/beta_pack.cpp` |\n";
  return files;
}

// The map's tables against the code: a slot or a library's file missing from
// the map, or a file the map names that no longer includes the library.
TEST_F(LayersCheck, ComparesTheMapsLentSlotsAndLibrariesWithTheCode) {
  // Baseline: with the map matching the code the check passes silently. Each case below then
  // breaks one entry.
  write(treeWithMap());
  int status = -1;
  std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
  struct Case {
    const char* file;
    const char* text;
    const char* reported;
  };
  // A new slot missing from the table is reported as its expected row, with "(none)" and "-" where
  // no module fills it. A file that includes zlib without being listed fails, as does a listed
  // file that no longer includes it. pugixml appears nowhere in the map, yet the report names the
  // library from its header.
  const Case cases[] = {
      {"books/beta/beta_lent.h",
       "#pragma once\nnamespace kob::beta {\nstruct BetaLent {\n  LentFunction totals;\n  LentFunction rows;\n};\n}\n",
       "docs/ARCHITECTURE.md: the table of lent slots differs from the code (tools/layers/check_layers.py --lent "
       "prints it); missing: | `beta::BetaLent::rows` | `books/beta/beta_lent.h` | (none) | - |"},
      {"books/alfa/alfa.cpp", "#include <zlib.h>\n",
       "books/alfa/alfa.cpp:1: includes <zlib.h> of zlib, which docs/ARCHITECTURE.md does not name for this file"},
      {"books/beta/beta_pack.cpp", "#include <string>\n",
       "docs/ARCHITECTURE.md: names books/beta/beta_pack.cpp for zlib, which it does not include"},
      {"books/alfa/alfa_reader.cpp", "#include <pugixml.hpp>\n",
       "books/alfa/alfa_reader.cpp:1: includes <pugixml.hpp> of pugixml, which docs/ARCHITECTURE.md does not "
       "name for this file"},
  };
  // Fresh tree per case, built from treeWithMap so that only the one planted change differs from
  // the passing baseline.
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    Files files = treeWithMap();
    files[c.file] = c.text;
    write(files);
    std::string broken = check(dir_.string(), status);
    EXPECT_EQ(status, 1) << c.file << ": " << broken;
    EXPECT_EQ(broken, std::string(c.reported) + "\n") << c.file;
  }
}

}  // namespace
}  // namespace kob::testing
