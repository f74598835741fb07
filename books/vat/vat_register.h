// VatRegister: the accrual VAT registers and their settlement (LIQUIVA,
// run by PRG32). Each pass of the form "regiva" prints the purchase and the
// sales register straight from the journal, each over its part of an
// order in memory of the registers' rows (register_order.h). When
// suspended sales were collected in the period the sales register is
// printed from a private temporary copy of the journal instead, where the
// suspended sales collected in the period become "RV"
// documents of the collection (number and date of the payment, the invoice
// in NDOCUM/DDOCUM/CDOCUM, CODCDR "VSOSPP"). Then the settlement (layout
// "liquiva"), the question on the register's pages and, for a final
// settlement of a monthly or quarterly period with VAT rows (on either
// basis), the settlement communication (IVPGENERA). The real journal is
// only read. Invoices of earlier years come in through their opening memo
// rows (earlier_invoices.h): suspended sales collected in the period
// (accrual), items collected or paid in the period (cash basis, which
// needs the previous year's archives). OLDCODANIVACASSA tells, for a
// company on the cash basis, whether the previous year was on it too.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "books/vat/vat_accumulator.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::vat {

class VatRegister {
 public:
  explicit VatRegister(Runtime& rt) : rt_(rt) {}
  // The device of the prints ("*": asked) and the file the register and
  // the settlement go to (empty: a temporary name); "nul" still replaces
  // the registers when only the settlement is asked for.
  void setOutput(std::string device, std::string registerFile, std::string settlementFile) {
    device_ = std::move(device);
    registerFile_ = std::move(registerFile);
    settlementFile_ = std::move(settlementFile);
  }
  // LIQUIVA: the form, the registers and the settlement until Esc.
  void run();
  // One pass with the privates already set (MDATINI, MDATFIN, MNUMREG,
  // MLLIQUI, MNIVAP, MNIVAAP, MLIVP): false when the real journal could
  // not be reopened.
  bool pass();
  // The purchase and the sales register of one pass, without the
  // settlement; false as pass().
  bool registers();
  // PRG32_SOSP: the cash-basis register (`include` true, with the
  // settlement) or the list of the invoices not collected or paid in the
  // period (`include` false), one pass with the privates set.
  bool cashPass(bool include);
  // The form and cash passes until Esc.
  void runCash(bool include);

  // PROGIVA on the current row, with the accumulator in the privates.
  static void progIva(Runtime& rt);

 private:
  // The journal reopened as `movsrc` beside its empty private copy under
  // `mov`; false when either could not be opened (the journal is open
  // again under `mov`).
  bool startCopy(dbf::WorkArea*& source, dbf::WorkArea*& copy);
  // Closes the copy and the second open of the journal and reopens the
  // journal under `mov`; false when it could not be reopened.
  bool endCopy();
  // One side of the accrual register read straight from the journal:
  // the class, the print's message and the message when the period has
  // no row of the side.
  struct JournalSide {
    char cls;
    const char* message;
    const char* none;
  };
  // Gives the journal the registers' order (register_order.h) and the
  // suspended sales of the year; false when it could not.
  bool orderRegisters(std::vector<uint32_t>& suspended);
  // Prints the side's register over its part of that order; false when
  // the journal is not open.
  bool printFromJournal(const JournalSide& side);
  // The journal closed and opened again as at the start, without the
  // registers' order and relations; false when it could not be reopened.
  bool reopenJournal();
  bool purchases();
  // The descriptors of the suspended sales (record numbers) collected in
  // the period; false when a record could not be read.
  bool collectedSales(const std::vector<uint32_t>& suspended, std::set<std::string>& collected);
  bool sales(const std::set<std::string>& collected);
  void settlement(bool hadRows, bool cash = false);
  bool cashSide(const char* cls, bool include);
  void declarePrivates(PrivateScope& scope);
  // The form and `onePass` until Esc; `cash`: the cash-basis register,
  // which needs the previous year's archives.
  void loop(const std::function<bool()>& onePass, bool cash = false);
  void storePages();
  bool printRegister(const char* message);

  Runtime& rt_;
  std::string device_ = "*", registerFile_, settlementFile_;
};

}  // namespace kob::vat
