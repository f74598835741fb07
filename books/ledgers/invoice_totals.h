// The invoice totals (CONFATT): the sales or purchase invoices of a period,
// optionally of one VAT register (position 2 of the type's FILLER) or one
// type, each with its taxable (its "I"/"J" rows), its VAT ("R" rows), its
// amount (the head row), the running total and its e-invoice's delivery,
// and a check of the figures against the e-invoice (TESTAFEL).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct InvoiceTotalsRequest {
  char cls = 'V';            // 'V' sales, 'A' purchases
  Date from, to;
  std::string registerNo;    // "" every register
  std::string type;          // "" every type
};

struct InvoiceDocument {
  uint32_t head = 0;         // record of the head row in `mov`
  Date date;
  std::string type, number, party, name;
  Cents taxable, vat, amount, progressive;
  Date sdiDate;
  std::string sdiProtocol;
  std::string check;         // TESTAFEL's mark
  std::string costAccount;   // kind + code of the first "I"/"J" row
  std::string costText;      // that row's description
};

// Over the open `mov`, `tabe`, `ana` and `fel`.
std::vector<InvoiceDocument> invoiceDocuments(Runtime& rt, const InvoiceTotalsRequest& r);

// Calls `visit` on every row of `mov` in the period, in date order; `mov`
// is put back afterwards.
void walkPeriod(Runtime& rt, const InvoiceTotalsRequest& r, const std::function<void(dbf::WorkArea&)>& visit);

// A row of class, type and register asked for (the type's register is
// position 2 of its FILLER in `tabe`).
bool documentAsked(Runtime& rt, const InvoiceTotalsRequest& r, dbf::WorkArea& mov);

// The document whose head row is current in `mov` (DATIDOC): its figures
// read from the rows that follow with any filter of `mov` lifted, its
// amount added to `progressive`; `mov` is left where it was.
InvoiceDocument documentAt(Runtime& rt, dbf::WorkArea& mov, Cents& progressive);

// The document's figures appended to the list table `def` (DOC the head
// row's record number, RS the party, IM taxable, IV VAT, PR progressive);
// false when the row could not be added.
bool storeDocument(dbf::WorkArea& def, const InvoiceDocument& d);

// TESTAFEL's mark for an e-invoice (its XML, nothing when none is stored)
// against the registered figures: "-" no e-invoice, "!" no
// FatturaElettronicaBody/DatiBeniServizi, "#" taxable or VAT differ (credit
// notes TD04 counted negative), " " they agree.
std::string eInvoiceCheck(const std::optional<std::string>& xml, Cents taxable, Cents vat);

void invoiceTotalsScreen(Runtime& rt, char cls);

}  // namespace kob::ledgers
