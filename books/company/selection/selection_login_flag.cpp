// The logged-in mark of the current user.
#include "books/company/selection/selection_login_flag.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::company {
namespace {

// Rewrites FILLER position 1 of the record `tabe` stands on, read again
// under the lock so that another workstation's change is not undone.
bool writeFlag(users::UserTable& users, char flag) {
  dbf::WorkArea& area = users.area();
  const uint32_t n = area.recno();
  if (!area.lockRecord(n, false)) return false;
  area.goTo(n);
  std::string filler = users.text("FILLER");
  if (filler.empty()) filler = " ";
  filler[0] = flag;
  area.put(area.fieldPos("FILLER") - 1, Value::text(filler));
  area.commit();
  area.unlock(n);
  return true;
}

}  // namespace

bool LoginFlag::set(Runtime& rt, char flag) {
  const std::string code = rt.service<users::UserState>().code();
  if (code.empty() || (flag != '*' && flag != ' ')) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::vector<int> before = areas.openAreas();
  std::optional<users::UserTable> users = users::UserTable::open(rt);
  const bool written = users && users->seekCode(code) && writeFlag(*users, flag);
  for (int n : areas.openAreas())
    if (std::find(before.begin(), before.end(), n) == before.end()) areas.close(n);
  return written;
}

}  // namespace kob::company
