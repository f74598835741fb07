// A user logged in who may issue e-invoices to businesses (right 15), as
// after a login: written to the open code table when missing.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::fatturapa::test {

inline constexpr int kIssueRight = 15;

// Logs in `code`, written with `rights` when the code table has no such user.
inline void logInUser(Runtime& rt, const std::string& code, const std::set<int>& rights = {kIssueRight}) {
  std::optional<users::UserTable> table = users::UserTable::open(rt);
  ASSERT_TRUE(table.has_value());
  if (!table->seekCode(code)) {
    users::UserRecord r;
    r.name = "FATTURE " + code;
    for (int right : rights) r.setRight(right, true);
    ASSERT_TRUE(table->append(code, r));
  }
  rt.service<users::UserState>().setCode(rt, code);
}

}  // namespace kob::fatturapa::test
