// Delivery notes already invoiced: LKPBOL, the pick list of their numbers,
// and M_PRG622, the reprint of one of them, rebuilt from the invoice rows
// that came from it.
#pragma once

#include <string>
#include <vector>

#include "books/warehouse/document_print.h"
#include "books/warehouse/mag_record.h"

namespace kob::warehouse {

// The rows of an invoiced note as the note held them: a head row copied
// from the invoice's head (the note's date, type, number, class and
// destination; the invoice's totals), then every row the invoices took from
// it, given back the note's date, type, number and class. Empty when no
// other document holds rows of the note.
std::vector<MagRecord> invoicedNoteRows(Runtime& rt, const std::string& type, const std::string& number);

// The note rebuilt and printed to PDF ("aft" layouts for type "SD", else
// "ddt"); `mag` open.
PrintOutcome printInvoicedNote(Runtime& rt, const std::string& type, const std::string& number);

void registerInvoicedNotes(Runtime& rt);

}  // namespace kob::warehouse
