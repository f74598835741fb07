// MassSend (FTELINVMAS): the issued invoices not yet sent (neither PROTSDI
// nor IDFT) chosen in a multiple-choice list and sent to one destination:
//   channel   through the intermediary service (SF_SEND_FT by name): the
//             returned identifier goes into IDFT, TIPINV becomes "I "; a
//             reply without an identifier (NOMESSAGE included) is a failure
//   e-mail    the files written to "dainviare/" and attached to a new message
//             of the mail client (xdg-email, an argument vector), marked sent
//             ("I ") only when the client started
//   save      the files written to "dainviare/", the file name upper-cased
//   browser   each invoice shown in turn
// The files keep what is stored: a signed invoice its envelope under the
// ".P7M" name, a plain one its XML. Before the channel or the e-mail an
// invoice the exchange system would refuse (sdi_checks.h: an unsigned one to
// a public administration among them) is said and left unsent. The user is
// told how many succeeded and how many failed.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class MassSend {
 public:
  enum class Destination { kChannel, kMail, kSave, kBrowser };
  struct Tally {
    int sent = 0, failed = 0;
  };

  MassSend(Runtime& rt, dbf::WorkArea& fel) : rt_(rt), fel_(fel) {}

  // The record numbers and list lines of the invoices that may be sent.
  std::vector<std::pair<uint32_t, std::string>> candidates();
  Tally send(const std::vector<uint32_t>& records, Destination to);
  // The whole function with its lists.
  bool run();

  // The intermediary's identifier in an answer's items: the text paired with
  // "idfattura" (case ignored) at any depth; "" when none.
  static std::string invoiceId(const Value& items);

 private:
  // The exchange system's checks on the stored file (sdi_checks.h); false
  // after saying why it would be refused.
  bool acceptable(uint32_t rec);
  bool viaChannel(const std::string& folder, uint32_t rec);
  Tally viaMail(const std::string& folder, const std::vector<uint32_t>& records);
  void markSent(const std::string& id);

  Runtime& rt_;
  dbf::WorkArea& fel_;
};

void registerMassSend(Runtime& rt);

}  // namespace kob::exchange
