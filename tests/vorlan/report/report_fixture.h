// A runtime for the report engine's tests: the language, the table engine,
// the message, pick-list and form functions and the report functions
// registered; a headless console that keeps the screen at every wait; a
// fresh folder; layouts compiled from sources into the resource file; small
// tables made in the folder; the desktop opener replaced by a recorder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vorlan/resources/resource_file.h"
#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tests/support/recording_backend.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/util/register.h"

namespace kob::report::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layouts of the tests' own folder.
inline std::string testLayoutSource(const std::string& name) {
  return readFile(fs::path(KOB_SOURCE_DIR) / "tests/vorlan/report/layouts" / (name + ".lay"));
}

struct TableRow {
  std::vector<Value> values;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("kob_report_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    registerConsoleFunctions(rt);
    util::registerUtilFunctions(rt);
    forms::registerMessageFunctions(rt);
    forms::registerPickListFunctions(rt);
    forms::registerFormEngine(rt);
    data::registerDataFunctions(rt);
    registerReportFunctions(rt);
    auto b = std::make_unique<kob::testing::RecordingBackend>();
    backend = b.get();
    rt.service<Console>().setBackend(std::move(b));
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      opened.push_back(target);
      return true;
    });
    rt.settings().defaultPath = dir.string();
  }
  void TearDown() override {
    rt.service<dbf::WorkAreas>().closeAll();
    fs::remove_all(dir);
  }

  // Compiles the layouts (name, source) into the resource file.
  void useLayouts(const std::vector<std::pair<std::string, std::string>>& layouts) {
    rescomp::ContainerWriter writer("KOB", "1.0");
    for (const auto& [name, source] : layouts)
      writer.add("s" + name, rescomp::LayoutSource::compile(source, name + ".lay"), name + ".lay");
    container = writer.finish();
    ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }

  // A table in the folder, open and current, on its first record.
  dbf::WorkArea* makeTable(const std::string& alias, std::vector<dbf::FieldDef> fields,
                           const std::vector<std::vector<Value>>& rows) {
    dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
    const std::string path = (dir / (alias + ".dbf")).string();
    EXPECT_TRUE(areas.create(path, std::move(fields)));
    areas.select(areas.freeArea());
    dbf::WorkArea* wa = areas.use(path, alias, true, false);
    EXPECT_NE(wa, nullptr);
    for (const auto& row : rows) {
      EXPECT_TRUE(wa->append(false));
      for (size_t i = 0; i < row.size(); ++i) wa->put(static_cast<int>(i), row[i]);
    }
    wa->goTop();
    return wa;
  }

  Value eval(const std::string& text) { return evaluate(rt, text); }

  Runtime rt;
  kob::testing::RecordingBackend* backend = nullptr;
  fs::path dir;
  std::string container;
  std::vector<std::string> opened;
};

}  // namespace kob::report::test
