// The transformation of suspended documents (delivery notes, deposit notes)
// into new documents of another type, one per party and payment code: the
// rows of the sources pass into the new document, keeping their reference
// to the source, and for invoices the journal document is written with
// them. The whole run is planned first, every target number and date
// checked; a definitive run then posts everything through the journal's
// gateway as one unit (the invoices' journal documents, the rows of `mag`),
// so that it never stops half way.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "books/warehouse/mag_record.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

struct TransformRequest {
  std::string sourceType;  // 2 characters
  Date from, to;           // period of the sources
  std::string targetType;  // 2 characters
  std::string firstNumber;  // 6 digits
  Date date;               // of the new documents
  std::string partyKind = "C";
  std::string party;        // optional
  std::string destination;  // optional
  bool definitive = true;
};

// A document that may be transformed: its head row.
struct SourceDocument {
  Date date;
  std::string type, number;
  std::string partyKind, party, destination, payment;
  std::string partyName, partyNumber;  // the party's own document number
  Date partyDate;
  bool closed = false;  // an order closed or cancelled
  uint32_t headRecno = 0;
};

// One source document read (`mag` in hand, its order changed): the rows to
// transform, and the record numbers of its head and VAT rows.
struct SourceRows {
  SourceDocument doc;
  std::vector<MagRecord> rows;
  std::vector<uint32_t> headAndVat;
};
SourceRows readSourceRows(dbf::WorkArea& mag, const SourceDocument& doc);

// A new document as planned: its rows in `mag` order (head first), the
// journal rows of an invoice.
struct IssuedDocument {
  std::string number;
  std::string sources;  // the source documents, type + number joined by "+"
  std::vector<MagRecord> rows;
  std::vector<common::JournalRecord> journal;
};

struct TransformPlan : common::Outcome {
  DocType target;
  std::vector<IssuedDocument> issued;
  data::Document changes;  // the rows of `mag` a definitive run writes with the journal's
};

struct TransformResult : common::Outcome {
  std::string first, last;
  int count = 0;
  std::vector<IssuedDocument> issued;  // a trial run's documents, to print
};

inline constexpr const char* kNotAllIssued = "Impossibile emettere tutte le fatture selezionate";
inline constexpr const char* kDateSequence =
    "Impossibile emettere tutte le fatture selezionate\xA7" "Errore nella sequenza delle date";

// The head rows of the source type (also carried over in lower case) in the
// period, of the party (and destination) when given, by party.
std::vector<SourceDocument> suspendedDocuments(Runtime& rt, const TransformRequest& request);

// The documents the ticked sources give; refused when a target number is
// held by a later-dated document, or an invoice's article has no
// counterpart account.
TransformPlan planTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked);

// Plans and, in a definitive run, writes (`mag` and `mov` open). The
// outcome's note is the closing message of a definitive run.
TransformResult runTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked);

// The write of a definitive run's plan: one posting of the invoices'
// journal documents with the rows of `mag`, the target numbers checked once
// more under the locks. Refused, nothing written, when the save lock is not
// had, a month is frozen, the year is closed or a number was taken meanwhile.
TransformResult writeTransform(Runtime& rt, const TransformRequest& request, TransformPlan& plan);

// ORDINE: the ticked orders (not closed) turned into documents of the
// target type, one per party and payment code: the new rows take the
// records of the orders' rows, each order keeps a closed copy of its head,
// and no journal row is written. The outcome's note is the closing message.
TransformResult runOrderTransform(Runtime& rt, const TransformRequest& request,
                                  const std::vector<SourceDocument>& ticked);

// The first free number of the type from `number` on for a document dated
// `date`: "" when a later-dated document holds a number on the way. A
// delivery-note number (classes C and S) an invoiced note of the year still
// holds, through the rows the invoice took from it, is not free (the rule of
// held_note_numbers.h).
std::string freeNumber(Runtime& rt, const DocType& type, const std::string& number, Date date);

}  // namespace kob::warehouse
