// What the main menu reads of the company: a company folder of its own with
// the program's tables (the menu opens the code table itself) and a user
// logged in whose rights come from the user table, as after a login.
//
//   MenuCompany company(rt);
//   company.logIn({1, 2, 15});  // a user without right 16: the reduced tree
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/dbf/work_areas.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/data/table_open.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::menu::testing {

class MenuCompany {
 public:
  static constexpr const char* kUserCode = "001";

  explicit MenuCompany(Runtime& rt) : rt_(rt) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_menu_XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    backend_ = data::test::prepareRuntime(rt, dir_);
  }
  ~MenuCompany() {
    rt_.service<dbf::WorkAreas>().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  MenuCompany(const MenuCompany&) = delete;
  MenuCompany& operator=(const MenuCompany&) = delete;

  // Logs in the user kUserCode holding exactly `rights` (1 to 16; right 1
  // stands for every right), written to the code table of the company
  // (CODAZ) first; the tables are closed again afterwards.
  void logIn(const std::set<int>& rights) {
    rt_.service<dbf::WorkAreas>().closeAll();  // the code table of this company, not one left open
    std::optional<users::UserTable> table = users::UserTable::open(rt_);
    ASSERT_TRUE(table.has_value());
    users::UserRecord r;
    r.name = "MENU";
    for (int right : rights) r.setRight(right, true);
    if (table->seekCode(kUserCode)) {
      ASSERT_TRUE(table->update([&](users::UserRecord& stored) { stored.rights = r.rights; }));
    } else {
      ASSERT_TRUE(table->append(kUserCode, r));
    }
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.service<users::UserState>().setCode(rt_, kUserCode);
  }
  // Logs in the supervisor, who holds every right without a record.
  void logInSupervisor() { rt_.service<users::UserState>().setCode(rt_, users::kSupervisorCode); }

  // A record of the code table `tabe` (TIPO + CODICE) with its FILLER.
  void setCode(const std::string& key, const std::string& filler) {
    ASSERT_TRUE(data::getArea(rt_, "tabe", false, false));
    dbf::WorkArea& tabe = *rt_.service<dbf::WorkAreas>().find("tabe");
    tabe.setOrder(1);
    if (!tabe.seek(Value::text(key), false, false)) {
      ASSERT_TRUE(tabe.append(true));
      tabe.put(tabe.fieldPos("TIPO") - 1, Value::text(key.substr(0, 1)));
      tabe.put(tabe.fieldPos("CODICE") - 1, Value::text(key.substr(1)));
    } else {
      ASSERT_TRUE(tabe.lockRecord(tabe.recno(), true));
    }
    tabe.put(tabe.fieldPos("FILLER") - 1, Value::text(filler));
    ASSERT_TRUE(tabe.commit());
    rt_.service<dbf::WorkAreas>().closeAll();
  }

  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  // Whether the program waited for a key (a message shown) since it started.
  bool waited() const { return !backend_->snapshots.empty(); }

 private:
  Runtime& rt_;
  std::string dir_;
  kob::testing::SnapshotBackend* backend_ = nullptr;
};

}  // namespace kob::menu::testing
