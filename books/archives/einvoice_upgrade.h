// The upgrade of the e-invoice register `fel`: its stored documents and
// receipts compressed (the storage rule of every writer of the register),
// the signed file moved from its old field into the document's field, and
// the register's SdI number and file name taken from the stored receipts.
// Each rewrite builds the table beside the old one and swaps it in whole.
#pragma once

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

class UpgradeLog;

// The memos FILEXML, FILEP7M, RICINV and RICESITO stored compressed, while
// the folder stands before the step's version.
bool compressEinvoiceMemos(Runtime& rt, UpgradeLog& log);
// The signed files moved into FILEXML (while the field FILEP7M is there),
// each document that is no e-invoice named; then, while the folder stands
// before the step's version, the table brought to the dictionary with the
// receipts' SdI number and file name.
bool einvoiceReceiptFields(Runtime& rt, UpgradeLog& log);
// `fel` brought to the dictionary's structure, its signed files first moved
// into FILEXML while it still has the field that held them.
common::Outcome restructureEinvoices(Runtime& rt, UpgradeLog& log);

}  // namespace kob::archives
