// A runtime for the table layer's tests: the table definitions of resources/
// compiled into a resource container, the engine's, the language's, the
// message and the table layer's functions registered, a company code and
// year, a fresh company folder as the default folder, and a headless
// console that keeps a copy of the screen each time the program waits, so
// that a test can read a question while it is asked.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tests/support/call_registered.h"
#include "tests/support/snapshot_backend.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/resources/resource_file.h"

namespace kob::data::test {

// The definitions of resources/tables, and the named layouts of
// resources/layouts, as a resource container.
inline std::string tablesContainer(std::initializer_list<const char*> layouts = {}) {
  auto text = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  rescomp::ContainerWriter writer("KOB", "1.0");
  std::vector<std::filesystem::path> sources;
  for (const auto& e : std::filesystem::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
    if (e.path().extension() == ".tab") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  for (const auto& p : sources)
    writer.add("f" + p.stem().string(), rescomp::TableSource::compile(text(p), p.string()), p.string());
  for (const char* name : layouts) {
    const std::filesystem::path p = std::filesystem::path(KOB_SOURCE_DIR "/resources/layouts") / (std::string(name) + ".lay");
    writer.add(std::string("s") + name, rescomp::LayoutSource::compile(text(p), p.string()), p.string());
  }
  return writer.finish();
}

// The company folder functions of a later layer, reduced to what the file
// names of the definitions need: the common folder is the default folder.
inline Value commonDataPath(Runtime& rt, Args& a) {
  std::string folder = rt.settings().defaultPath;
  if (!folder.empty() && folder.back() != '/' && folder != "mem:") folder += "/";
  return Value::text(folder + (a[0].isText() ? a[0].textCopy() : std::string()));
}

using kob::testing::SnapshotBackend;

// Sets up a runtime over the company folder `dir`.
inline SnapshotBackend* prepareRuntime(Runtime& rt, const std::string& dir) {
  registerStandardLibrary(rt);
  dbf::registerTableFunctions(rt);
  forms::registerMessageFunctions(rt);
  registerDataFunctions(rt);
  rt.functions().add("COMMONDATAPATH", commonDataPath);
  auto b = std::make_unique<SnapshotBackend>();
  SnapshotBackend* backend = b.get();
  rt.service<Console>().setBackend(std::move(b));
  static const std::string container = tablesContainer();
  rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
  rt.service<Variables>().setPublic("CODAN", Value::text("2026"));
  rt.settings().defaultPath = dir;
  // The program's start-up settings of the engine.
  rt.settings().deleted = true;
  rt.settings().exact = true;
  rt.settings().autOrder = 1;
  rt.settings().memoBlockSize = 1024;
  return backend;
}

class DataTest : public ::testing::Test {
 protected:
  DataTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_data_XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    backend = prepareRuntime(rt, dir);
  }
  ~DataTest() override {
    rt.service<dbf::WorkAreas>().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  Value call(const char* name, std::vector<Value> args = {}) {
    return kob::testing::callRegistered(rt, name, std::move(args));
  }
  bool ok(const char* name, std::vector<Value> args = {}) {
    Value v = call(name, std::move(args));
    return v.isLogical() && v.asLogical();
  }
  Value eval(const std::string& text) { return evaluate(rt, text); }
  dbf::WorkAreas& areas() { return rt.service<dbf::WorkAreas>(); }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  // Whether any screen seen while the program waited showed `utf8`.
  bool sawText(const std::string& utf8) const {
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  int waits() const { return static_cast<int>(backend->snapshots.size()); }
  int64_t now() { return backend->fakeClock().nowMs(); }

  static Value txt(const std::string& s) { return Value::text(s); }
  static Value num(double n) { return Value::number(n); }
  static Value yes(bool b) { return Value::logical(b); }

  Runtime rt;
  std::string dir;
  SnapshotBackend* backend = nullptr;
};

}  // namespace kob::data::test
