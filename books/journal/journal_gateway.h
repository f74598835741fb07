// JournalGateway: the one way into the journal `mov`. Every module that
// writes journal documents hands them here as a Posting (rows to add, rows
// to remove, rows to rewrite, each a common::JournalRecord) together with
// the rows of other tables that belong in the same write (`mag`, `fel`,
// `trs`, the marks of the source); post() writes all of it or nothing,
// shows nothing and returns the outcome.
//
// The journal's invariants, kept here and nowhere else (each with the test
// that checks it, in tests/books/journal/):
//  1. Every document the posting leaves in the journal has one head row,
//     one class, balances to the cent (rows B, L, H, P aside), has no amount
//     without an account, and is dated inside the company's year
//     (JournalGatewayTest.EachBrokenDocumentIsRefusedAndNothingIsWritten).
//  2. Writes are serialised across workstations by the save lock (`semnet`
//     whole and the semaphore of `mov`); a lock not had refuses the posting
//     (JournalGatewayTest.AnotherWorkstationsLockOrNumberWritesNothing).
//  3. A row dated in a frozen month is refused, unless the posting keeps
//     the progressives, in which case `prg` is brought, in the same write,
//     to what the month freeze would store (ProgressiveRule, the one rule)
//     (JournalGatewayTest.AFrozenMonthIsRefusedOrKeptInStep).
//  4. Once the closing documents of the year exist ("BC" or "WC" dated on
//     its last day), no write dated in the year is taken but the closing's
//     own and its removal (JournalGatewayTest.AClosedYearStaysClosed).
//  5. A new document's date + type + number, and for an annual type its
//     type + number, is free, checked under the locks (the rows the posting
//     itself removes aside); a document being rewritten still has the head
//     row read when it was opened; a number to take is taken under the
//     locks (JournalGatewayTest.ANumberInUseIsRefusedUnlessThePostingRemovesIt,
//     JournalGatewayTest.AnotherWorkstationsLockOrNumberWritesNothing,
//     Workstations.SecondSaveOfOneDocumentIsRefused).
//  6. Nothing is written when any of the above refuses; a failure while
//     writing comes back in the outcome, never through the error handler
//     (JournalGatewayFault.AWriteFaultComesBackInTheOutcome).
// Every writer of the journal meets these under the same conditions; the
// tests named *JournalWriters* or *Writer* of each module try its writers
// against a frozen month, a closed year, a number taken by another
// workstation and the save lock held by another workstation
// (tests/support/journal_conditions.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"

namespace kob::journal {

// One document of a posting. A new document lists its rows in `added`; an
// existing one may also name its stored rows to remove and to rewrite.
struct PostedDocument {
  std::vector<common::JournalRecord> added;
  std::vector<uint32_t> removed;                                    // stored records of `mov`
  std::vector<std::pair<uint32_t, common::JournalRecord>> rewritten;  // stored record, its new row
  // Set for a document opened for editing: its head row's record and
  // change counter when read; the rewrite advances the counter.
  std::optional<std::pair<uint32_t, Value>> head;
  // The number is taken under the locks (NEXTMOVPN), past the numbers of
  // its type taken by the documents before it in the posting, and put in
  // every row added; the one taken is in `number` after post().
  bool takeNumber = false;
  std::string number;
};

enum class FrozenMonths { Refuse, KeepProgressives };

struct Posting {
  std::vector<PostedDocument> documents;
  // Rows of other tables written in the same unit, after the journal's
  // (moved into the write and back: as given after post()).
  data::Document others;
  // Checks of the caller's own, run under the locks after the journal's.
  std::vector<data::DocumentWriter::Check> checks;
  FrozenMonths frozen = FrozenMonths::Refuse;
  // The year-end closing itself and its removal: taken in a closed year.
  bool closingOfYear = false;
  data::WriterOptions options;
};

struct PostResult {
  std::vector<uint32_t> recnos;  // per change of the journal and `others`, as data::WriteOutcome gives them
  size_t written = 0;            // the changes written, also when a failure while writing stopped the write
};

class JournalGateway {
 public:
  // The posting written all or nothing. A refusal's text is Italian and
  // says what was not done; nothing is shown but the lock waits.
  static common::Outcome post(Runtime& rt, Posting& posting, PostResult* result = nullptr);
  // Whether the year of the open `mov` has its closing documents ("BC" or
  // "WC" dated 31 December).
  static bool yearClosed(Runtime& rt);
  // The refusal of a write in a closed year.
  static std::string closedYearText(int year);
  // The all-or-nothing writer with the error handler held back: a failure
  // comes back in the outcome, its error's text in `failure`.
  static data::WriteOutcome trappedWrite(Runtime& rt, data::DocumentWriter& writer, const data::Document& doc,
                                         std::string& failure);
};

}  // namespace kob::journal
