// The statements over the demo company of 2025: a copy of the demo data
// root (made once per build by the demo tool) in a temporary folder, the
// tables' folder set to its company 001, removed when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/books/statements/statements_fixture.h"
#include "tests/support/demo_template.h"

namespace kob::statements::test {

class DemoCompanyTest : public StatementsTest {
 protected:
  void SetUp() override {}
  ~DemoCompanyTest() override {
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  // Copies the demo data and works on its company; false with the reason in `problem`.
  bool openDemo(std::string& problem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demostm_XXXXXX").string();
    root = mkdtemp(tmpl.data());
    if (!kob::testing::copyDemo("2025", root + "/dati", problem)) return false;
    areas().closeAll();
    rt.settings().defaultPath = root + "/dati/2025/demo.001";
    rt.service<Variables>().setPublic("CODAN", txt("2025"));
    return true;
  }
  std::string root;
};

}  // namespace kob::statements::test
