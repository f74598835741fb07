// DemoCompanyScope: the demo company of a year as the current company while
// one step of the tool writes to it.
#pragma once

#include <string>
#include <string_view>

#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_demo.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::demodata {

// Points the data paths and CODAZ/CODAN at the demo company of `year`; on
// leaving, closes every table and gives the previous folder back.
class DemoCompanyScope {
 public:
  DemoCompanyScope(Runtime& rt, std::string_view year)
      : rt_(rt),
        previous_(common::DataPaths(rt).set(
            year, std::string(company::PilotDemo::kName) + "." + company::PilotDemo::kCode)) {
    rt.service<Variables>().setPublic("CODAZ", Value::text(company::PilotDemo::kCode));
    rt.service<Variables>().setPublic("CODAN", Value::text(std::string(year)));
  }
  ~DemoCompanyScope() {
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.settings().defaultPath = previous_;
  }
  DemoCompanyScope(const DemoCompanyScope&) = delete;
  DemoCompanyScope& operator=(const DemoCompanyScope&) = delete;

 private:
  Runtime& rt_;
  std::string previous_;
};

}  // namespace kob::demodata
