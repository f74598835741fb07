// The issue of bank receipts from the sales invoices of the warehouse table
// `mag` (head rows, order 3; state EMIRIB blank, "T" written to a file, "S"
// issued): the invoices of a range paid by bank receipt, the file written
// for the chosen ones, the presentation entry that books them and the
// withdrawal of issued ones. These functions show nothing: the screens of
// riba_screens.cpp tell their outcomes.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::bank {

struct RibaRange {
  std::string type = "V ";
  std::string from = "000001", to = "999999";
};

// One invoice of the selection list.
struct RibaInvoice {
  std::string type, number;  // 2 and 6 characters
  Date date;
  std::string customer;      // 6 characters, kind "C"
  std::string name;          // customer's name
  Cents amount;              // DARE of the head row
  std::string payment;       // payment code
  Date firstDue;
  uint32_t record = 0;       // the head row in `mag`
};

struct RibaList : common::Outcome {
  std::vector<RibaInvoice> invoices;
  std::vector<std::string> notes;  // customers not found
};

struct RibaIssueRequest {
  std::string iban;  // the creditor's, a company bank account
  std::string sia;
  std::string file;  // the output file
  Date today;
};

struct RibaFileResult : common::Outcome {
  int dispositions = 0;
  Cents total;
  std::vector<RibaInvoice> written;  // left in state "T"
  std::vector<std::string> skipped;  // why each skipped invoice was
};

class RibaIssue {
 public:
  // The due dates of a payment code from a date, at least one: the date
  // itself when the code gives none.
  static std::vector<Date> dueDates(Runtime& rt, const std::string& payment, Date from);
  // The invoices of the range to issue (state not "S", paid by bank
  // receipt, customer found), sorted by first due date; `issued` lists
  // those in state "S" instead, in number order.
  static RibaList candidates(Runtime& rt, const RibaRange& range, bool issued);
  // The creditor's IBAN of an issue: an Italian IBAN whose check digits are
  // right and that is the IBAN (`DESCR`) of a company bank account, kind
  // "N" of the code table; refused with the reason otherwise.
  static common::Outcome creditorIban(Runtime& rt, const std::string& iban);
  // The file of the chosen invoices; each written one goes to state "T".
  // A creditor's IBAN that creditorIban refuses writes nothing.
  // An existing file is replaced only when `overwrite` says yes. A file
  // with no disposition is removed.
  static RibaFileResult writeFile(Runtime& rt, const RibaIssueRequest& req, const std::vector<RibaInvoice>& chosen,
                                  const common::Confirm& overwrite);
  // The presentation entry of a written file: one plain document on
  // automatic account 033 against the customers, the invoices in state
  // "S", the file attached; one posting through the journal's gateway,
  // tried again under the next number when another workstation took the
  // one planned.
  static common::Outcome book(Runtime& rt, const RibaIssueRequest& req, const RibaFileResult& file);
  // Withdraws issued invoices: state blank, their presentation rows
  // removed, each presentation head reduced or, when emptied, deleted with
  // its attachment; one posting through the journal's gateway, refused
  // when a presentation was changed meanwhile.
  static common::Outcome withdraw(Runtime& rt, const std::vector<RibaInvoice>& chosen);
  // The sequence of today's support names: one more than the presentations
  // booked today.
  static int nextSequence(Runtime& rt, Date today);
};

}  // namespace kob::bank
