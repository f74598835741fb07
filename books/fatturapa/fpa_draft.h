// FpaDraft: the e-invoice of a journal document up to the point where it is
// built. open() opens the tables the generation needs when the caller has
// not (the register, the municipalities, the bank codes; the warehouse's
// with goods invoices), reads the document (fpa_reader.h), checks the
// user's right to issue invoices to businesses, refuses an invoice to a
// public administration without its office code and issues one to a
// business without PEC or recipient code only when the caller's Confirm
// says so (recipient "0000000"). carryOver() takes over what an invoice
// already issued for the document keeps (ProgressivoInvio, note, detail,
// stamp duty); one already sent goes again only when the exchange system
// refused it, under the next free number (the refused record stays).
// Nothing is shown: a refusal comes back in the outcome.
#pragma once

#include <cstdint>
#include <string>

#include "books/common/outcome.h"
#include "books/fatturapa/fpa_source.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

// The document whose e-invoice is asked for.
struct IssueRequest {
  std::string type, number;
  Date date;
  bool selfInvoice = false;
};

inline constexpr const char* kNoAddress =
    "Indirizzo PEC e/o codice SDI del cliente mancante\n\n\nVuoi emettere comunque la fattura?\n(Occorrer\xE0 "
    "inviare copia informatica o analogica al cliente)";

struct FpaDraft {
  IssueRequest request;
  FpaSource source;
  bool publicAdmin = false;
  uint32_t issuedRecord = 0;  // the register's record of the document's invoice; 0 when none
  FormExtras extra;           // the register's note and the sending date
};

class FpaDrafts {
 public:
  // The draft of the request. Failed with the reason in Italian; failed
  // without a text when `confirm` (asked kNoAddress) answers no.
  static common::Outcome open(Runtime& rt, const IssueRequest& request, const common::Confirm& confirm,
                              FpaDraft& draft);
  // The issued invoice's values taken over; failed with kAlreadySent.
  static common::Outcome carryOver(Runtime& rt, FpaDraft& draft);
};

}  // namespace kob::fatturapa
