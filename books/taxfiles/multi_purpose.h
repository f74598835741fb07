// The multi-purpose communication of relevant VAT operations ("NSP00"):
// the year's invoices with Italian parties summed per document from the
// journal's VAT rows, classified into quadri (FE, FR, NE, NR, FN, TU, SE),
// numbered into modules and written as records "B", "D" and "E" per
// company between the sender and "Z".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/taxfiles/tax_run.h"
#include "vorlan/data/document.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

struct MpDocument {
  Date date;
  std::string causal, number;
  bool sale = false;     // sales VAT rows ("J"); else purchase rows ("I")
  char partyKind = ' ';  // 'C' customer, 'F' supplier
  std::string party;  // kind and code (7)
  std::string comiva, vat, fiscal, country, name, sconto;
  Cents dare, avere, iva;
  Cents amount() const { return dare + avere; }
};

struct MpPlaced {
  MpDocument doc;
  std::string quadro;
  int module = 0, position = 0;
  std::string flags = "     ";  // D, I, A, R in positions 1-4
};

// The operations one module of a quadro holds; 0 for an unknown quadro.
int mpPerModule(const std::string& quadro);
// What the party's setting (COMIVA) leaves the document out as; "" when it
// does not.
std::string mpPartyExclusion(const MpDocument& doc);
// The quadro of a document; "" when it is left out of the communication.
std::string mpQuadro(const MpDocument& doc);
// The documents placed in quadri, modules and positions, in their order;
// those left out are dropped. The documents are moved into their places.
std::vector<MpPlaced> placeDocuments(std::vector<MpDocument> docs);
// The same placed documents in module, quadro and position order, the
// order of the records and of the kept table: each document is moved once.
std::vector<MpPlaced> placeDocumentsInPlaceOrder(std::vector<MpDocument> docs);
// What places a document: its party's setting (COMIVA), its SCONTO mark,
// whether it is a sale, its party's kind and country, its amount and VAT;
// the texts are views of the caller's.
struct MpFacts {
  std::string_view comiva, sconto, country;
  bool sale = false;
  char partyKind = ' ';
  Cents amount, iva;
};
MpFacts mpFactsOf(const MpDocument& doc);
// Whether the party's setting leaves the document out: mpPartyExclusion
// is not "".
bool mpExcludedByParty(const MpFacts& facts);
// The place of a document left in: its number among those placed, its
// quadro (a literal), its module and position.
struct MpSlot {
  size_t index = 0;
  std::string_view quadro;
  int module = 0, position = 0;
};
// The places of the documents left in, in module, quadro and position
// order: the places of placeDocumentsInPlaceOrder.
std::vector<MpSlot> mpSlotsInPlaceOrder(const std::vector<MpFacts>& facts);
// PREPARAREC: the non-positional fields of one document (flags set).
std::vector<std::string> documentFields(MpPlaced& p);

// The VAT-inclusive row of VAT code `code` (above 100) split into its
// taxable part (rounded) and its VAT (the rest): the total is kept.
std::pair<Cents, Cents> splitInclusive(Cents total, int code);

struct MpCompanyRecords {
  std::string records;  // B, D..., E framed, one after another
  size_t dCount = 0;
  std::string quadri;  // "1" or "0" per quadro, FE FR NE NR DF FN TU SE
};

// Records "B" (quadri present, kind of sending), "E" (the counts) and "Z"
// (the companies written and their "D" records) of the communication.
std::string mpRecordB(Runtime& rt, const std::string& quadri, const std::string& kindOfSending, Date today,
                      std::string& problem);
std::string mpRecordE(const std::vector<MpPlaced>& placed, const std::string& taxpayer, const std::string& producer);
std::string mpRecordZ(size_t companies, size_t dCount);

// The counts of record "E": FE and FR less summary documents, their summary
// documents, NE and NR.
struct MpCounts {
  long fe = 0, feSummary = 0, fr = 0, frSummary = 0, ne = 0, nr = 0;
};
MpCounts mpCounts(const std::vector<MpPlaced>& placed);

// The company's kept table `nsp` replaced by the placed documents (fields
// set) and the totals record "0000AA": one document for the all-or-nothing
// writer; `nsp` is open.
data::Document keptCommunication(Runtime& rt, const std::vector<MpPlaced>& placed, const std::string& quadri);
// The totals line of record "0000AA".
std::string keptTotalsLine(const MpCounts& counts, const std::string& quadri);
// The records "B", "D" and "E" of the current company for its placed
// documents; "" problem when they were made.
MpCompanyRecords mpCompanyRecords(Runtime& rt, std::vector<MpPlaced>& placed, const std::string& kindOfSending,
                                  Date today, std::string& problem);
// The "D" records of the placed documents (sorted by module, quadro and
// position), each closed before 1,880 characters or at a new module.
std::vector<std::string> packDRecords(std::vector<MpPlaced>& placed, const std::string& taxpayer,
                                      const std::string& producer);
// The same records framed and appended to `out` one after another, each
// built where it stays; how many.
size_t appendDRecords(std::string& out, std::vector<MpPlaced>& placed, const std::string& taxpayer,
                      const std::string& producer);

// TENUTACOR: the documents of the current company's open journal.
std::vector<MpDocument> mpJournalDocuments(Runtime& rt);
// The same documents placed as placeDocumentsInPlaceOrder places them, each
// made where it stays; those the party's setting leaves out (in the
// documents' order) into `leftOut`.
std::vector<MpPlaced> mpJournalPlaced(Runtime& rt, std::vector<MpDocument>& leftOut);
// The open `ana` ready for mpJournalPlaced: one larger than the open
// journal is searched party by party, through its index, and is opened
// again with it when it was opened without; false when it cannot be.
bool mpPartiesReady(Runtime& rt);
// The party of `doc.party` in the open `ana` filled into `doc`; false when
// it is not there.
bool mpFillParty(Runtime& rt, MpDocument& doc);
// The documents kept in the current company's open `nsp`, in quadro,
// module and position order, their parties filled from `ana`.
std::vector<MpPlaced> mpKeptDocuments(Runtime& rt);

struct MpRequest {
  std::string fileName;
  std::string responsible;
  std::string kind = "0";  // "0" ordinary, "1" substitution, "2" annulment
  std::string protocol, subNumber;
  bool currentOnly = false;
  bool final = false;
};

// CTRLTIPOINVIO: why the kind of sending is refused; "" when fine. A kind
// above "0" makes the run one of the current company alone.
std::string checkKindOfSending(MpRequest& request);

// The kind of sending of record "B" (26 characters).
std::string mpKindOfSending(const MpRequest& request);

// The file written, and the summary of the companies written (per company
// its name, a line per document, an empty line).
struct MpFileResult : TaxFileResult {
  std::vector<std::string> summary;
};

MpFileResult writeMultiPurposeFile(Runtime& rt, const MpRequest& request);

}  // namespace kob::taxfiles
