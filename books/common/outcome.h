// Outcome: what a function of the bookkeeping modules that can fail
// returns: whether it went through, the Italian text the user is to read
// (why it failed; after success a note, or nothing), the heading it is
// shown under, and the error object when one was raised through the error
// handler (the handler has told the user then: the text is not shown
// again). Modelled on the all-or-nothing writer's outcome, which converts
// into it (of()).
//
// Writers return an Outcome and show nothing; the screen function that
// called them shows it (outcome_box.h). A question the user must answer in
// the middle of a write is asked through a Confirm the screen passes in.
#pragma once

#include <functional>
#include <string>

#include "platform/core/error.h"
#include "vorlan/data/document_writer.h"

namespace kob::common {

inline constexpr const char* kErrorTitle = "ERRORE";
inline constexpr const char* kWarningTitle = "ATTENZIONE";

struct Outcome {
  bool failed = false;
  std::string message;     // Italian: why it failed; after success a note, or empty
  std::string title = kWarningTitle;
  Ref<ErrorObject> error;  // raised through the error handler: the user has been told

  bool ok() const { return !failed; }
  // Whether there is a text the user has not been told yet.
  bool untold() const { return !message.empty() && !error; }

  static Outcome done(std::string note = {}, std::string title = kWarningTitle);
  static Outcome refused(std::string why, std::string title = kErrorTitle);
  // The writer's outcome: done, or failed with its text (empty when it has
  // none) and the error it raised.
  static Outcome of(const data::WriteOutcome& out);

  // A failure's text with `tail` after a blank line ("Documento non
  // memorizzato."); the tail alone when there is no text.
  Outcome& endWith(const std::string& tail);
};

// A question asked in the middle of a write ("...?"): true for yes.
using Confirm = std::function<bool(const std::string& question)>;

}  // namespace kob::common
