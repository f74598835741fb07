// The outcome of a bookkeeping function that can fail.
#include "books/common/outcome.h"

namespace kob::common {

Outcome Outcome::done(std::string note, std::string title) {
  Outcome o;
  o.message = std::move(note);
  o.title = std::move(title);
  return o;
}

Outcome Outcome::refused(std::string why, std::string title) {
  Outcome o;
  o.failed = true;
  o.message = std::move(why);
  o.title = std::move(title);
  return o;
}

// A successful write gives a plain done with no note; a failure keeps the writer's text, which may
// be empty, and its error, so untold() stays false once the handler has shown it.
Outcome Outcome::of(const data::WriteOutcome& out) {
  if (out.ok()) return done();
  Outcome o = refused(out.message);
  o.error = out.error;
  return o;
}

// Example: a message "Importo errato" with the tail "Documento non memorizzato." becomes both
// texts, parted by one blank line.
Outcome& Outcome::endWith(const std::string& tail) {
  message = message.empty() ? tail : message + "\n\n" + tail;
  return *this;
}

}  // namespace kob::common
