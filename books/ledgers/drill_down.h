// Where the cells of the journal lists lead: a document (opened again in
// the journal's own screen, with its rights and frozen-month checks, or its
// attachments) and a customer or supplier (its ledger, its master record or
// its attachments). Choice 0 asks the user with a small menu.
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

// EDITADOC: `typeNumber` the document's type (2) + number (6). 1 open, 2
// attachments.
void editDocument(Runtime& rt, const std::string& typeNumber, Date date, int choice);

// EDITAANA: `kindCode` "C" or "F" + code (6); other kinds lead nowhere. 1 the
// ledger over the period of the privates DADATA and ADATA, 2 the master
// record, 3 its attachments.
void editParty(Runtime& rt, const std::string& kindCode, int choice);

// The party the current journal row leads to: the party named in the
// description of a VAT row, and (unless `vatOnly`, as in the ledger) the
// row's own account for customers and suppliers; "" none.
std::string rowParty(Runtime& rt, bool vatOnly = false);

}  // namespace kob::ledgers
