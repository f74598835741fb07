// The user records of the open code table `tabe`: look-up by code or name,
// append, locked rewrite and deletion. Every call leaves the selected work
// area as it found it; reads also keep `tabe`'s record where it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vorlan/users/user_record.h"

namespace kob {
class Runtime;
namespace dbf {
class WorkArea;
}
}  // namespace kob

namespace kob::users {

class UserTable {
 public:
  // Opens "semnet§tabe" (when not open); nullopt when it cannot be opened.
  static std::optional<UserTable> open(Runtime& rt);
  // Over `tabe` when already open, without opening it.
  static std::optional<UserTable> opened(Runtime& rt);

  // Positions `tabe` on the user with this code: false when there is none.
  bool seekCode(std::string_view code);
  // Positions on the first user (in code order) whose name is `name` (trimmed
  // compare, upper case); returns its code.
  std::optional<std::string> seekName(std::string_view name);
  // The user record and code where `tabe` stands (a "$" record).
  UserRecord current();
  std::string currentCode();
  std::optional<UserRecord> find(std::string_view code);

  // Appends a user record; false when the append lock was refused.
  bool append(std::string_view code, const UserRecord& rec);
  // Rewrites the current record under a record lock; false when the lock was refused.
  bool rewrite(const UserRecord& rec);
  // Locks the current record, reads it again (another workstation may have
  // changed it), lets `change` alter what it owns and writes it back; false
  // when the lock was refused.
  bool update(const std::function<void(UserRecord&)>& change);
  // The path of the code table's file.
  std::string tablePath() const;
  bool removeCurrent();
  // The next free code below "900" after the highest one; empty when none is left.
  std::string nextCode();

  dbf::WorkArea& area() { return *area_; }
  // A field of the current record as text ("TIPO", "CODICE", "DESCR", "FILLER").
  std::string text(const char* field);

 private:
  UserTable(Runtime& rt, dbf::WorkArea& area);
  int slot(const char* field) const;
  Runtime* rt_;
  dbf::WorkArea* area_;
};

}  // namespace kob::users
