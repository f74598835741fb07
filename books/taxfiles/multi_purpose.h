// The multi-purpose communication of relevant VAT operations ("NSP00"):
// the year's invoices with Italian parties summed per document from the
// journal's VAT rows, classified into quadri (FE, FR, NE, NR, FN, TU, SE),
// numbered into modules and written as records "B", "D" and "E" per
// company between the sender and "Z".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/taxfiles/tax_run.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

struct MpDocument {
  Date date;
  std::string causal, number;
  bool sale = false;     // sales VAT rows ("J"); else purchase rows ("I")
  char partyKind = ' ';  // 'C' customer, 'F' supplier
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
// The quadro of a document; "" when it is left out of the communication.
std::string mpQuadro(const MpDocument& doc);
// The documents placed in quadri, modules and positions, in their order;
// those left out are dropped.
std::vector<MpPlaced> placeDocuments(const std::vector<MpDocument>& docs);
// PREPARAREC: the non-positional fields of one document (flags set).
std::vector<std::string> documentFields(MpPlaced& p);

// The VAT-inclusive row of VAT code `code` (above 100) split into its
// taxable part (rounded) and its VAT (the rest): the total is kept.
std::pair<Cents, Cents> splitInclusive(Cents total, int code);

struct MpCompanyRecords {
  std::vector<std::string> records;  // B, D..., E
  size_t dCount = 0;
};
// The records "B", "D" and "E" of the current company for its placed
// documents; "" problem when they were made.
MpCompanyRecords mpCompanyRecords(Runtime& rt, std::vector<MpPlaced>& placed, const std::string& kindOfSending,
                                  Date today, std::string& problem);
// The "D" records of the placed documents (sorted by module, quadro and
// position), each closed before 1,880 characters or at a new module.
std::vector<std::string> packDRecords(std::vector<MpPlaced>& placed, const std::string& taxpayer,
                                      const std::string& producer);

// TENUTACOR: the documents of the current company's open journal.
std::vector<MpDocument> mpJournalDocuments(Runtime& rt);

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

TaxFileResult writeMultiPurposeFile(Runtime& rt, const MpRequest& request);

}  // namespace kob::taxfiles
