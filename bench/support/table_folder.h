// TableFolder: a runtime over the program's table definitions (compiled
// from resources/tables into a resource container) and a fresh temporary
// folder for the tables of company "001" and a year, as a bench program
// sets them up; the layouts named are compiled into the container too. The
// folder is removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/resources/resource_file.h"

namespace kob::benchmarks {

class TableFolder {
 public:
  TableFolder(Runtime& rt, const std::string& name, const std::string& year,
              std::initializer_list<const char*> layouts = {})
      : rt_(rt) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("kob_bench_" + name + "_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    registerStandardLibrary(rt);
    dbf::registerTableFunctions(rt);
    data::registerDataFunctions(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rescomp::ContainerWriter writer("KOB", "1.0");
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(), rescomp::TableSource::compile(readText(e.path()), e.path().string()),
                   e.path().string());
    for (const char* layout : layouts) {
      const fs::path p = fs::path(KOB_SOURCE_DIR "/resources/layouts") / (std::string(layout) + ".lay");
      writer.add(std::string("s") + layout, rescomp::LayoutSource::compile(readText(p), p.string()), p.string());
    }
    container_ = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container_, "KOB", "", "1.0");
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("CODAN", Value::text(year));
    rt.settings().defaultPath = dir_.string();
    rt.settings().deleted = true;
    rt.settings().exact = true;
    rt.settings().autOrder = 1;
  }
  ~TableFolder() {
    rt_.service<dbf::WorkAreas>().closeAll();
    std::filesystem::remove_all(dir_);
  }
  TableFolder(const TableFolder&) = delete;
  TableFolder& operator=(const TableFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  static std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  Runtime& rt_;
  std::filesystem::path dir_;
  std::string container_;
};

}  // namespace kob::benchmarks
