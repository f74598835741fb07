// Setting the administrator's password from the command line.
#include "app/admin_password_tool.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/site_settings.h"
#include "platform/core/text.h"
#include "vorlan/users/password_seal.h"

namespace kob::app {
namespace {

// One line of standard input, without echo on a terminal; false at its end.
bool readSecretLine(const char* prompt, std::string& line) {
  // The prompt is flushed before echo is turned off, so it is on screen while the user types even
  // when standard output is buffered.
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  termios saved{};
  // Echo is touched only when standard input is a terminal whose attributes could be read; piped
  // input is read as it comes, one line per prompt.
  const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios quiet = saved;
    // Only ECHO is cleared: canonical mode stays, so getline still receives a whole line ended by
    // Enter.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, line));
  if (tty) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so a newline is printed to keep the next message off the
    // prompt's line.
    std::fputs("\n", stdout);
  }
  // A trailing carriage return from CRLF input is dropped so it does not become part of the
  // password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ok;
}

}  // namespace

int runAdminPasswordTool(const std::string& settingsPath) {
  std::string first, second;
  if (!readSecretLine("Nuova password dell'amministratore (fino a 8 caratteri): ", first) ||
      !readSecretLine("Ripetere la password: ", second)) {
    std::puts("Password non impostata: nessun testo ricevuto.");
    return 1;
  }
  // An entry of spaces alone counts as empty.
  if (trimmed(first).empty()) {
    std::puts("Password non impostata: la password non pu\xC3\xB2 essere vuota.");
    return 1;
  }
  // The entries are compared in the form paddedPassword gives them, not as typed text.
  if (users::paddedPassword(first) != users::paddedPassword(second)) {
    std::puts("Password non impostata: le due password non coincidono.");
    return 1;
  }
  // Only a warning: the full text is still handed to setAdminPassword.
  if (first.size() > users::kSealWidth) std::puts("Sono validi solo i primi 8 caratteri.");
  std::string error;
  if (!SiteSettings::setAdminPassword(settingsPath, first, error)) {
    std::printf("Password non impostata: %s\n", error.c_str());
    return 1;
  }
  std::printf("Password dell'amministratore impostata in %s.\n", settingsPath.c_str());
  return 0;
}

}  // namespace kob::app
