// The signing of a stored e-invoice by the user's signing mode.
#include "books/fatturapa/fpa_sign_mode.h"

#include "books/fatturapa/fpa_signer.h"
#include "books/fatturapa/table_seek.h"
#include "platform/core/text.h"
#include "vorlan/users/user_state.h"

namespace kob::fatturapa {

namespace {

// Position 9 of the code table record "F" + user code. The PIN kept before
// it is not read: it is asked at signing time.
char signingMode(Runtime& rt) {
  const std::string user = trimmed(rt.service<users::UserState>().code());
  if (user.empty()) return ' ';
  Seek t(rt, "tabe");
  if (!t.find(1, "F" + user)) return ' ';
  const std::string descr = t.text("DESCR");
  return descr.size() >= 9 ? descr[8] : ' ';
}

common::Outcome warning(std::string text) {
  return common::Outcome::refused(std::move(text), common::kWarningTitle);
}

}  // namespace

bool SignMode::wanted(Runtime& rt, bool publicAdmin) {
  const char mode = signingMode(rt);
  return mode == 'T' || (mode == 'P' && publicAdmin);
}

common::Outcome SignMode::sign(Runtime& rt, const std::string& file, const PinAsk& pin, bool& signedNow) {
  signedNow = false;
  const std::optional<std::string> typed = pin ? pin() : std::nullopt;
  if (!typed) return common::Outcome::done(kSigningLeft);
  std::string problem;
  const std::optional<std::string> bytes = FpaSigner::sign(rt, file, *typed, problem);
  if (!bytes) return warning(problem);
  common::Outcome stored = FpaSigner::store(rt, file, *bytes);
  if (!stored.ok()) {
    stored.title = common::kWarningTitle;
    return stored;
  }
  signedNow = true;
  return stored;
}

}  // namespace kob::fatturapa
