// The layer check (tools/layers/check_layers.py) on small trees of its own:
// it fails on an include or a link that goes up or sideways and names it,
// and passes on a sound tree and on the program's own sources.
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

const std::string kCheck = KOB_SOURCE_DIR "/tools/layers/check_layers.py";

// A sound tree: two framework folders, the common folder and two modules.
Files soundTree() {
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
      {"books/common/CMakeLists.txt", "kob_module(kob_common DEPS kob_forms kob_data)\n"},
      {"books/common/paths.h", "#pragma once\n"},
      {"books/alfa/CMakeLists.txt", "# links what it uses\nkob_module(kob_alfa DEPS kob_common kob_forms)\n"},
      {"books/alfa/alfa.cpp", "#include \"books/common/paths.h\"\n#include \"vorlan/forms/form.h\"\n"},
      {"books/beta/CMakeLists.txt", "kob_module(kob_beta DEPS kob_common)\n"},
      {"books/beta/beta_module.h", "#pragma once\n"},
      {"books/beta/beta_rows.h", "#pragma once\n"},
      {"app/CMakeLists.txt", "add_library(kob_app STATIC a.cpp)\ntarget_link_libraries(kob_app PUBLIC kob_alfa kob_beta)\n"},
      {"app/app.cpp", "#include \"books/beta/beta_rows.h\"\n#include \"books/alfa/alfa.h\"\n"},
      {"tests/vorlan/data/table_test.cpp", "#include \"vorlan/forms/form.h\"\n"},
  };
}

class LayersCheck : public ScriptCheck {
 protected:
  LayersCheck() : ScriptCheck(kCheck, "kob_layers_") {}
};

TEST_F(LayersCheck, PassesOnASoundTree) {
  write(soundTree());
  int status = -1;
  std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
}

TEST_F(LayersCheck, PassesOnTheProgramsSources) {
  int status = -1;
  std::string out = check(KOB_SOURCE_DIR, status);
  EXPECT_EQ(status, 0) << out;
}

// Each case changes one file of the sound tree; the check names the break.
TEST_F(LayersCheck, FailsOnEachBreakAndNamesIt) {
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
  };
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

// A module may include the headers another module declares public (its
// <module>_module.h and those of PUBLIC_HEADERS) and link that module.
TEST_F(LayersCheck, AModuleMayUseAnothersPublicHeadersAndLinkIt) {
  const char* includes[] = {"books/beta/beta_module.h", "books/beta/beta_rows.h"};
  for (const char* header : includes) {
    fs::remove_all(dir_);
    Files files = soundTree();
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

}  // namespace
}  // namespace kob::testing
