// Locks of the current work area with the wait-and-ask loop that every
// writer uses: one attempt, then an attempt every half second for the given
// seconds (0: for ever), then a Retry/Cancel question with the message.
// Without a message the kind's own text is used; an empty message gives up
// without asking. Network mode off: every lock succeeds at once and takes
// nothing (an append still appends).
//
//   record: "Record n. <recno> dell'archivio <ALIAS> bloccato da un altro utente."
//   table:  "Archivio <ALIAS> bloccato da un altro utente."
//   append: "Impossibile aggiungere record all'archivio <ALIAS>"
#pragma once

#include <optional>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::data {

enum class LockKind { Record, Table, Append };

struct LockRequest {
  LockKind kind = LockKind::Record;
  double seconds = 5;
  std::optional<std::string> message;  // nothing: the kind's text
};

// RECLOCK, FILEWAIT, APPBLNK: true when the lock (or the append) was had,
// false when the user gave up or no table is current.
bool lockWait(Runtime& rt, const LockRequest& req);
bool recLock(Runtime& rt, double seconds = 5, std::optional<std::string> message = std::nullopt);
bool fileWait(Runtime& rt, double seconds = 5, std::optional<std::string> message = std::nullopt);
bool appendBlank(Runtime& rt, double seconds = 5, std::optional<std::string> message = std::nullopt);

// RSIGNAL: releases the current record's lock and, when held, the table lock
// of the current table. FSIGNAL: releases every lock of the current table.
// Both only in network mode; both true.
bool recSignal(Runtime& rt);
bool fileSignal(Runtime& rt);
// RECSTABILE: goes to the current record again (pending changes written,
// the record read anew); true.
bool recStable(Runtime& rt);

// The default question text of a lock kind for the current area.
std::string lockMessage(Runtime& rt, LockKind kind);

}  // namespace kob::data
