// The login flow, the login and logout stamps and the rights test.
#include "vorlan/users/user_login.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/admin_password.h"
#include "vorlan/users/login_lock.h"
#include "vorlan/users/password_seal.h"
#include "vorlan/users/user_interface.h"
#include "vorlan/users/user_state.h"
#include "vorlan/util/command_line.h"

namespace kob::users {
namespace {


// A setting that is absent or not text reads as an empty string.
std::string textSetting(Runtime& rt, const char* name) {
  auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? it->second.textCopy() : std::string();
}

// Only a logical true counts. An absent setting or one of another type reads as false.
bool flagSetting(Runtime& rt, const char* name) {
  auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isLogical() && it->second.asLogical();
}

// "/R:" given: no question about a user already in and no logout stamp.
bool remoteRun(Runtime& rt) { return !rt.service<util::CommandLine>().switchValue("/R:").empty(); }

// Local time as "HH:MM:SS", always eight characters, e.g. "09:05:03".
std::string clockText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// login writes "*" and this stamp over FILLER bytes 0 to 16 and keeps byte 17 onward. logout puts
// its stamp from byte 17 and keeps byte 33 onward, so the layout assumes the stamp fills exactly
// 16 bytes.
std::string stamp() { return Date::today().dtos() + clockText(); }

// "Utente: " and the name, right-aligned in the last 28 columns of the last row.
void showUser(Runtime& rt, const UserRecord& r) {
  // The 20-character name limit keeps the text within 28 characters, and the cut guards the rest.
  // For example, "ROSSI" gives "Utente: ROSSI" (13 characters) with 15 blanks on the left, written
  // with colour slot 1.
  constexpr size_t kWidth = 28;
  std::string text = ("Utente: " + r.trimmedName()).substr(0, kWidth);
  text.insert(0, kWidth - text.size(), ' ');
  Screen& s = rt.service<Console>().screen();
  s.write(s.rows() - 1, s.cols() - static_cast<int>(kWidth), text, rt.service<forms::ColourSlots>().slot(1));
}

void closeEverything(Runtime& rt) { rt.service<dbf::WorkAreas>().closeAll(); }

// Deletes every "ADMIN" record that is not "$999" with the configured password.
void removeFalseAdmins(Runtime& rt, UserTable& users, const std::string& seal) {
  // Record numbers are collected during the scan and deleted only after it. The scan starts at the
  // "$" key on order 1 and stops at the first record whose TIPO is not "$".
  dbf::WorkArea& a = users.area();
  std::vector<uint32_t> doomed;
  {
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a.number());
    a.setOrder(1);
    a.seek(Value::text("$"), true, false);
    for (; !a.eof() && users.text("TIPO") == "$"; a.skip(1)) {
      UserRecord r = users.current();
      if (r.trimmedName() == "ADMIN" && (users.currentCode() != kAdminCode || !sameBytes(r.seal, seal)))
        doomed.push_back(a.recno());
    }
  }
  for (uint32_t n : doomed) {
    a.goTo(n);
    users.removeCurrent();
  }
}

// The name is cut to 20 characters and the status goes into FILLER byte 0. The seal is left as a
// default record has it.
UserRecord named(std::string_view name, uint16_t rights, char status) {
  UserRecord r;
  r.name = std::string(name.substr(0, 20));
  r.rights = rights;
  r.filler[0] = status;
  return r;
}

}  // namespace

std::string builtinUserName(Runtime& rt) { return upperAscii(trimmed(textSetting(rt, "BUILTINUSER"))); }

// Empty unless SERVICECODE is logically true. The HMAC-SHA256 of "SERVICE" plus the date text is
// keyed with passwordKey, so the code changes each day. Its first four bytes are read as a
// big-endian number, reduced modulo 10,000,000 and printed as 7 digits: 123 gives "0000123" and
// 4,123,456,789 gives "3456789".
std::string serviceCode(Runtime& rt, const Date& day) {
  if (!flagSetting(rt, "SERVICECODE")) return {};
  const std::string key = passwordKey(rt);
  const std::string data = "SERVICE" + day.dtos();
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  const uint32_t n = (uint32_t{out[0]} << 24) | (uint32_t{out[1]} << 16) | (uint32_t{out[2]} << 8) | out[3];
  char buf[16];
  std::snprintf(buf, sizeof buf, "%07u", n % 10000000u);
  return buf;
}

bool okUte(Runtime& rt, int right, bool message) {
  const std::string& code = rt.service<UserState>().code();
  // The supervisor code holds every right, even right 0 or below, without touching the table.
  if (code == kSupervisorCode) return true;
  bool yes = false;
  // Right 0 or below, no current user, a table that cannot be opened and an unknown code all fail.
  // Right 1 stands for every other right.
  if (right > 0 && !code.empty()) {
    if (auto users = UserTable::open(rt)) {
      auto r = users->find(code);
      yes = r && (r->holds(right) || r->holds(1));
    }
  }
  if (!yes && message) forms::msgInfo(rt, kNoRightMessage);
  return yes;
}

// Order matters. A supervisor record under another name is removed before the check that
// re-appends it. False administrators are removed first, so an ADMIN record at the administrator
// code with another seal is deleted and appended again with the configured seal and all 16 rights.
// The supervisor is re-created with no rights and no seal.
void ensureBuiltins(Runtime& rt, UserTable& users) {
  const std::string seal = adminSeal(rt);
  if (users.seekCode(kSupervisorCode) && users.current().trimmedName() != "SUPERVISOR") users.removeCurrent();
  removeFalseAdmins(rt, users, seal);
  if (!users.seekCode(kSupervisorCode)) users.append(kSupervisorCode, named("SUPERVISOR", 0, ' '));
  if (!users.seekCode(kAdminCode)) {
    UserRecord admin = named("ADMIN", 0xFFFF, ' ');
    admin.seal = seal;
    users.append(kAdminCode, admin);
  }
}

// The supervisor and every holder of right 1 must have a password.
bool needsPassword(std::string_view code, const UserRecord& r) { return code == kSupervisorCode || r.holds(1); }

LoginCheck checkLogin(Runtime& rt, UserTable& users, std::string_view name, std::string_view password) {
  const std::string service = serviceCode(rt, Date::today());
  // The trimmed password is compared with the day's service code. When the setting is off the code
  // is empty and never matches, and setServiceLogin still records the outcome either way.
  const bool byService = !service.empty() && sameBytes(trimmed(password), service);
  rt.service<UserState>().setServiceLogin(byService);
  if (byService) return {true, kSupervisorCode, {}};
  const std::string wanted = upperAscii(trimmed(name));
  if (auto code = users.seekName(wanted)) {
    UserRecord r = users.current();
    if (r.disabled())
      return {false, {}, "Utente disabilitato o non autorizzato. Accedere come amministratore per abilitare l'accesso."};
    // A user with no password and no need of one gets in only when the name typed is the system
    // account's.
    if (!r.hasPassword()) {
      // A user that must have a password sets it at this login (see getUser).
      if (needsPassword(*code, r)) return {true, *code, {}};
      if (wanted == upperAscii(trimmed(rt.service<UserState>().account()))) return {true, *code, {}};
      return {false, {}, "Utenza senza password e collegata all'utente del sistema operativo. Accedere come amministratore per attribuire una password"};
    }
    switch (matchSeal(rt, *code, password, r.seal)) {
      case SealMatch::kCurrent:
        return {true, *code, {}};
      case SealMatch::kLegacy: {  // accepted once: the current seal replaces it
        const std::string seal = sealPassword(rt, *code, password);
        // The new seal is written only if the record still holds the seal just matched, so a
        // password changed meanwhile at another workstation is not overwritten.
        users.update([&](UserRecord& fresh) {
          if (sameBytes(fresh.seal, r.seal)) fresh.seal = seal;
        });
        return {true, *code, {}};
      }
      case SealMatch::kNone:
        break;
    }
    return {false, {}, "Password utente errata."};
  }
  if (!forms::msgNoYes(rt, "Creare nuovo utente?", "Username non riconosciuto"))
    return {false, {}, "L'utente non \xE8 stato creato. Accedere con un account autorizzato."};
  // An empty next code means no code is free, and nothing is appended.
  const std::string next = users.nextCode();
  if (next.empty()) return {false, {}, "Accesso non riuscito."};
  const bool builtin = !wanted.empty() && wanted == builtinUserName(rt);
  // The built-in user name is created with all rights and logged in at once. Any other new user
  // gets status 'N' and no rights, and is refused until an administrator enables it; the new
  // record is sealed with the password just typed.
  UserRecord r = named(wanted, builtin ? 0xFFFF : 0, builtin ? ' ' : 'N');
  r.seal = sealPassword(rt, next, password);
  if (!users.append(next, r)) return {false, {}, "Accesso non riuscito."};
  if (builtin) return {true, next, {}};
  return {false, {}, "Utente senza autorizzazioni. Accedere come amministratore per attribuire i diritti"};
}

// Works on the record where `users` stands, and sets the code before asking anything. The question
// appears only when the status byte is not blank and the lock probe finds the user not free; /R:
// skips the question. Cancel closes every table and requests the quit.
bool login(Runtime& rt, UserTable& users) {
  UserState& state = rt.service<UserState>();
  LoginLock& lock = rt.service<LoginLock>();
  const std::string code = users.currentCode();
  UserRecord r = users.current();
  state.setCode(rt, code);
  // A mark whose login lock nobody holds was left by a program that no
  // longer runs: no question about it.
  const bool elsewhere = r.status() != ' ' && lock.probe(users.tablePath(), code) != LoginPresence::kFree;
  if (elsewhere && !remoteRun(rt)) {
    const int answer = forms::msgOkCancel(
        rt, "L'utente sta gi\xE0 utilizzando il programma\nsu un altro posto di lavoro.\nAccedi comunque?");
    if (answer != forms::kResultOk) {
      closeEverything(rt);
      state.requestQuit();
      return false;
    }
  }
  // The lock is taken before the stamp is written.
  lock.hold(users.tablePath(), code);
  const std::string now = stamp();
  // The update copies the record as written back into `r`, so the help flag and the shown name
  // come from the fresh record.
  const bool stamped = users.update([&](UserRecord& fresh) {
    fresh.filler = "*" + now + fresh.filler.substr(17);
    r = fresh;
  });
  // When the stamp cannot be written, help, the name and the interface record are not applied.
  if (!stamped) return false;
  state.setHelp(rt, r.helpShown());
  showUser(rt, r);
  applyInterfaceRecord(rt, users, code);
  // Only the supervisor, holders of right 1 and the administrator see the warning about shipped
  // defaults.
  if (needsPassword(code, r) || code == kAdminCode)
    if (std::string warning = shippedDefaultsWarning(rt); !warning.empty())
      forms::msgInfo(rt, warning, "ATTENZIONE: impostazioni di installazione");
  return true;
}

void logout(Runtime& rt) {
  LoginLock& lock = rt.service<LoginLock>();
  // The code comes from the lock, so the stamp goes to the user who took it. FILLER gets a blank
  // status byte, keeps bytes 1 to 16 (the login stamp), takes the logout stamp and then keeps byte
  // 33 onward.
  const std::string code = lock.code();
  if (lock.held() && !remoteRun(rt) && !code.empty()) {
    if (auto users = UserTable::open(rt); users && users->seekCode(code)) {
      const std::string now = stamp();
      users->update([&](UserRecord& fresh) {
        fresh.filler = " " + fresh.filler.substr(1, 16) + now + fresh.filler.substr(33);
      });
    }
  }
  // The lock is released and the tables closed even when no stamp was written.
  lock.release();
  closeEverything(rt);
}

namespace {

// Shows the form until a name and password are accepted; nullopt on Esc
// (after `confirmExit` asked and was answered Yes, when given).
std::optional<std::string> askUntilAccepted(Runtime& rt, UserTable& users, const LoginPrompt& prompt,
                                            const std::string& account, bool confirmExit) {
  // Esc without `confirmExit` leaves at once. With it, a No answer shows the form again. A prompt
  // that returns a code skips checkLogin, and each refused check shows its message and loops.
  for (;;) {
    std::optional<Credentials> c = prompt(rt, account);
    if (!c) {
      if (!confirmExit ||
          forms::msgNoYes(rt, "Confermi l'uscita dal programma?", "ATTENZIONE: nessun utente attivo"))
        return std::nullopt;
      continue;
    }
    if (!c->code.empty()) return c->code;
    LoginCheck check = checkLogin(rt, users, c->name, c->password);
    if (check.ok) return check.code;
    forms::msgStop(rt, check.message, "ERRORE DI AUTENTICAZIONE");
  }
}

// A user for the system account that does not exist yet, when the answer is Yes.
void offerAccountUser(Runtime& rt, UserTable& users, const std::string& account) {
  // The question shows the account as UserState holds it, while the record gets the upper-cased
  // `account` passed in. A user that is not built in is created with status 'N', no rights and no
  // password.
  const std::string shown = rt.service<UserState>().account();
  if (account.empty() || !forms::msgNoYes(rt, "Utente " + shown + " non trovato\nInserire nuovo utente?")) return;
  const std::string next = users.nextCode();
  if (next.empty()) return;
  const bool builtin = account == builtinUserName(rt);
  users.append(next, named(account, builtin ? 0xFFFF : 0, builtin ? ' ' : 'N'));
  if (!builtin) forms::msgInfo(rt, "Occorre abilitare l'utente appena inserito\nutilizzando un accesso amministrativo");
}

// The first password of the user where `tabe` stands, when it must have one
// and has none: asked through `first` and sealed into the record read again
// under its lock. False when it is not set (left, or no way to ask).
bool settleFirstPassword(Runtime& rt, UserTable& users, const FirstPasswordPrompt& first) {
  const std::string code = users.currentCode();
  UserRecord r = users.current();
  // Passes at once when a password exists, none is required, or the login was by service code.
  if (r.hasPassword() || !needsPassword(code, r) || rt.service<UserState>().serviceLogin()) return true;
  if (!first) {
    forms::msgStop(rt, "L'utente " + r.trimmedName() + " deve avere una password.", "ERRORE DI AUTENTICAZIONE");
    return false;
  }
  std::optional<std::string> typed = first(rt, r.trimmedName());
  // A prompt left with Esc or a password of blanks only refuses. The seal is made before the lock,
  // and the update keeps any password set meanwhile.
  if (!typed || paddedPassword(*typed) == std::string(kSealWidth, ' ')) return false;
  const std::string seal = sealPassword(rt, code, *typed);
  bool set = false;
  const bool written = users.update([&](UserRecord& fresh) {
    if (fresh.hasPassword()) return;  // set meanwhile elsewhere: that one stays
    fresh.seal = seal;
    set = true;
  });
  if (!written) {
    forms::msgStop(rt, "Password non registrata: l'utente \xE8 bloccato da un altro posto di lavoro.",
                   "ERRORE DI AUTENTICAZIONE");
    return false;
  }
  if (!set) forms::msgStop(rt, "La password \xE8 stata impostata da un altro posto di lavoro: accedere con quella.",
                           "ERRORE DI AUTENTICAZIONE");
  return set;
}

// The end of a login: the chosen user logged in, or nobody and the quit
// request when none was chosen; every table closed.
bool finishLogin(Runtime& rt, UserTable& users, const std::optional<std::string>& chosen,
                 const FirstPasswordPrompt& first) {
  UserState& state = rt.service<UserState>();
  // Any failure to settle a user requests the quit, and the tables are closed on both paths. The
  // result ignores login's own return: it is true unless login requested the quit, e.g. on a
  // Cancel at the "already in" question.
  if (!chosen || !users.seekCode(*chosen) || !settleFirstPassword(rt, users, first)) {
    state.requestQuit();
    closeEverything(rt);
    return false;
  }
  login(rt, users);
  closeEverything(rt);
  return !state.quitRequested();
}

}  // namespace

// The code is cleared first, so a failure leaves nobody logged in, and the built-in users are
// checked on every call. The account is trimmed, upper-cased and cut to 20 characters to match
// stored names. An unknown account may be created first. An enabled account user with no password
// and no need of one, and `ask` false, logs in without the form. Otherwise the form asks, with
// exit confirmation only when the account has an enabled record.
bool getUser(Runtime& rt, bool ask, const LoginPrompt& prompt, const FirstPasswordPrompt& first) {
  UserState& state = rt.service<UserState>();
  state.clearQuit();
  state.setCode(rt, "");  // nobody until this login succeeds
  auto users = UserTable::open(rt);
  if (!users) return false;
  ensureBuiltins(rt, *users);
  const std::string account = upperAscii(trimmed(state.account())).substr(0, 20);
  if (!users->seekName(account)) offerAccountUser(rt, *users, account);
  std::optional<std::string> chosen;
  if (auto code = users->seekName(account); code && !account.empty() && !users->current().disabled()) {
    const UserRecord r = users->current();
    if (r.hasPassword() || ask || needsPassword(*code, r))
      chosen = askUntilAccepted(rt, *users, prompt, account, true);
    else chosen = code;
  } else {
    chosen = askUntilAccepted(rt, *users, prompt, account, false);
  }
  return finishLogin(rt, *users, chosen, first);
}

// A known, enabled code with no password and no need of one is taken at once: the tables are
// closed and the code set, with no login stamp and no lock. Otherwise the form opens with the
// record's trimmed name, or the system account when the code is empty or unknown, and with exit
// confirmation.
bool launcherUser(Runtime& rt, std::string_view code, const LoginPrompt& prompt, const FirstPasswordPrompt& first) {
  UserState& state = rt.service<UserState>();
  state.clearQuit();
  state.setCode(rt, "");  // nobody until the user is settled
  auto users = UserTable::open(rt);
  if (!users) return false;
  ensureBuiltins(rt, *users);
  std::optional<UserRecord> r = code.empty() ? std::nullopt : users->find(code);
  if (r && !r->disabled() && !r->hasPassword() && !needsPassword(code, *r)) {
    closeEverything(rt);
    state.setCode(rt, std::string(code));
    return true;
  }
  const std::string name = r ? trimmed(r->name) : upperAscii(trimmed(state.account())).substr(0, 20);
  return finishLogin(rt, *users, askUntilAccepted(rt, *users, prompt, name, true), first);
}

}  // namespace kob::users
