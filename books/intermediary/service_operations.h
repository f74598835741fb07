// ServiceOperations: the requests of the intermediary's service, each one
// call of the ServiceChannel with its plain request:
//   "TX-FATEL"     send an invoice (SF_SEND_FT)
//   "RX-VERFAT"    validate an invoice (SF_VALIDATE)
//   "TX-FATELMSG"  SdI receipts (SF_GET_MSG)
//   "TX-FATELPASS" received invoices (SF_GET_FTA)
//   "TX-FATATT"    issued invoices kept by the intermediary (SF_GET_FTV)
// A selection asks either for one invoice identifier or for a period
// (default 1 January 2018 up to today). Failures are shown to the user once;
// the functions then answer false.
#pragma once

#include <string>
#include <vector>

#include "books/intermediary/service_messages.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::intermediary {

struct Selection {
  bool select = false;
  std::string id;  // the intermediary's invoice identifier
  Date from, to;   // empty: 1 January 2018, today
};

class ServiceOperations {
 public:
  explicit ServiceOperations(Runtime& rt) : rt_(rt) {}

  // The plain request of an invoice file (plain or signed) for "TX-FATEL";
  // false with `problem` when the file holds no readable invoice.
  bool sendRequest(const std::string& fileName, const std::string& bytes, std::string& plain,
                   std::string& problem) const;

  // Sends the file, once the exchange system's checks pass (sdi_checks.h:
  // an unsigned invoice to a public administration is refused, saying how
  // to sign it); true only when the service gave the invoice's
  // identifier (items[0] "idfattura"): "NOMESSAGE" or an answer without it
  // is a failure, told to the user.
  bool send(const std::string& file, std::vector<ReplyItem>& items);
  bool validate(const std::string& file);
  // Receipts, their "base64" decoded in place; without an identifier the
  // count is told.
  bool receipts(const Selection& s, std::vector<ReplyItem>& items);
  // Received invoices written into `folder` (base names only, collisions
  // numbered "_1", "_2"); their metadata beside them.
  bool received(const Selection& s, const std::string& folder);
  bool issued(const Selection& s, std::vector<ReplyItem>& items);

 private:
  bool readFile(const std::string& file, std::string& bytes);

  Runtime& rt_;
};

}  // namespace kob::intermediary
