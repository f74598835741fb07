// Fixture of the main menu tests: a fresh Runtime on the headless screen with
// the menu's functions registered, a company folder with its tables and the
// public variables of the company, a user logged in with right 16, and
// stand-ins for the functions other parts of the program provide (logout,
// entry functions) that record their calls.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/menu/main_menu.h"
#include "app/menu/menu_functions.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/lang/variables.h"
#include "platform/widgets/menu.h"
#include "tests/app/menu/menu_company.h"
#include "vorlan/util/command_line.h"

namespace kob::menu::testing {

// What the stand-ins saw.
struct CallLog {
  std::vector<std::string> calls;
  bool nextWarehouse = false;  // MAGA after a company change
};

inline Value logged(Runtime& rt, std::string what) {
  rt.service<CallLog>().calls.push_back(std::move(what));
  return Value::logical(true);
}

inline Value fakeLogout(Runtime& rt, Args&) { return logged(rt, "LOGOUT"); }
inline Value fakePrg11(Runtime& rt, Args&) { return logged(rt, "PRG11"); }
inline Value fakeGestana(Runtime& rt, Args& a) { return logged(rt, "GESTANA " + a[0].textCopy()); }
inline Value fakePrg511(Runtime& rt, Args&) {
  rt.service<Variables>().setPublic("MAGA", Value::logical(rt.service<CallLog>().nextWarehouse));
  return logged(rt, "PRG511");
}

struct TreeCount {
  int actions = 0;
  int separators = 0;
  int submenus = 0;
};

inline void countInto(const widgets::Menu& m, TreeCount& c) {
  for (int i = 0; i < m.size(); ++i) {
    const widgets::MenuItem& it = m.item(i);
    if (it.isSeparator())
      ++c.separators;
    else if (it.opensMenu()) {
      ++c.submenus;
      countInto(*it.submenu, c);
    } else
      ++c.actions;
  }
}

inline TreeCount countTree(const widgets::Menu& m) {
  TreeCount c;
  countInto(m, c);
  return c;
}

// The item reached by captions from the top bar; null when the path is absent.
inline widgets::MenuItem* findItem(widgets::Menu& bar, const std::vector<std::string>& path) {
  widgets::Menu* m = &bar;
  widgets::MenuItem* found = nullptr;
  for (const std::string& caption : path) {
    if (!m) return nullptr;
    found = nullptr;
    for (int i = 0; i < m->size() && !found; ++i)
      if (m->item(i).caption() == caption) found = &m->item(i);
    if (!found) return nullptr;
    m = found->submenu.get();
  }
  return found;
}

inline std::vector<std::string> barCaptions(const widgets::Menu& bar) {
  std::vector<std::string> out;
  for (int i = 0; i < bar.size(); ++i) out.push_back(bar.item(i).caption());
  return out;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : company(rt), con(rt.service<Console>()), script(*con.headless()) {
    registerMenuFunctions(rt);
    setCompany("001", false);
    company.logIn({16});
  }

  void setCompany(const std::string& codaz, bool warehouse) {
    rt.service<Variables>().setPublic("CODAZ", Value::text(codaz));
    rt.service<Variables>().setPublic("MAGA", Value::logical(warehouse));
  }
  void startedByLauncher(const std::string& name) { rt.service<util::CommandLine>().setArguments({"/R:" + name}); }
  void type(std::string_view keys) {
    for (char c : keys) script.key(static_cast<unsigned char>(c));
  }

  widgets::Menu& build() { return *rt.service<MainMenu>().create(); }
  std::vector<std::string>& calls() { return rt.service<CallLog>().calls; }
  std::string row(int r) { return con.screen().rowText(r); }

  Runtime rt;
  MenuCompany company;
  Console& con;
  HeadlessBackend& script;
};

}  // namespace kob::menu::testing
