// The test of other users at work before an operation on the whole company.
#include "vorlan/users/user_presence.h"

#include <string>

#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/login_lock.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"

namespace kob::users {
namespace {

// The names, each followed by a blank, of the users marked in other than
// `me` whose program still runs (a mark without its login lock is stale).
std::string othersLoggedIn(Runtime& rt, UserTable& users, const std::string& me) {
  LoginLock& lock = rt.service<LoginLock>();
  std::string names;
  dbf::WorkArea& a = users.area();
  a.setOrder(1);
  a.seek(Value::text("$"), true, false);
  for (; !a.eof() && users.text("TIPO") == "$"; a.skip(1)) {
    UserRecord r = users.current();
    const std::string code = users.currentCode();
    if (r.loggedIn() && code != me && lock.probe(users.tablePath(), code) != LoginPresence::kFree)
      names += r.trimmedName() + " ";
  }
  return names;
}

}  // namespace

std::string othersAtWork(Runtime& rt) {
  auto users = UserTable::open(rt);
  if (!users) return {};
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), users->area().number());
  return othersLoggedIn(rt, *users, rt.service<UserState>().code());
}

bool iAmAlone(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "*semnet\xA7*tabe")) {
    forms::msgStop(rt, "Test utente non riuscito", "ERRORE in apertura utenti");
    areas.closeAll();
    return false;
  }
  std::string names;
  if (auto users = UserTable::opened(rt)) {
    dbf::WorkAreas::Selection sel(areas, users->area().number());
    names = othersLoggedIn(rt, *users, rt.service<UserState>().code());
  }
  areas.closeAll();
  if (names.empty()) return true;
  forms::msgStop(rt, "Impossibile eseguire l'operazione richiesta poich\xE9\n" + names +
                         "\nrisultano attivi.\nRitentare dopo essersi assicurati\nche abbiano abbandonato il programma.");
  return false;
}

}  // namespace kob::users
