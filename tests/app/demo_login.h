// The way every walk in a real terminal reaches the main menu: on the demo
// company of a year, as the administrator with the shipped password,
// answering the questions of a first run (a new user table, a login mark
// nobody holds, the notice about the shipped password, the backup reminder).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux_session.h"

namespace kob::app::testing {

// Logs in on the program just started in `session`; returns with the main
// menu shown, or with a fatal failure that names the screen. `asked` tells
// whether "Accedi comunque?" came. Waits at most `wait` seconds a step.
inline void logInToDemo(kob::testing::TmuxSession& session, const std::string& year, int wait,
                        bool* asked = nullptr) {
  std::string screen;
  ASSERT_TRUE(session.waitFor("Nome azienda   : DEMO", wait, &screen)) << screen;
  session.type(year);
  session.keys({"Enter"});
  session.type("001");
  session.keys({"Enter", "F10"});
  int seen = session.waitForAny({"Inserire nuovo utente?", "Username:"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (seen == 0) {
    session.type("S");
    ASSERT_TRUE(session.waitFor("Occorre abilitare", wait, &screen)) << screen;
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Username:", wait, &screen)) << screen;
  }
  session.keys({"C-y"});
  session.type("ADMIN");
  session.keys({"Enter"});
  session.type("KOBADMIN");
  session.keys({"F10"});
  seen = session.waitForAny({"Accedi comunque?", "impostazioni di installazione"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (asked) *asked = seen == 0;
  if (seen == 0) {
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("impostazioni di installazione", wait, &screen)) << screen;
  }
  session.keys({"Enter"});
  // The status line is drawn before the backup reminder: only the menu
  // shows that no question is coming.
  seen = session.waitForAny({"Vuoi procedere con la copia degli archivi", "Situazione"}, wait, &screen);
  ASSERT_GE(seen, 0) << screen;
  if (seen == 0) {
    session.type("N");
    ASSERT_TRUE(session.waitFor("Situazione", wait, &screen)) << screen;
  }
  ASSERT_TRUE(session.waitFor("Utente: ADMIN", wait, &screen)) << screen;
}

}  // namespace kob::app::testing
