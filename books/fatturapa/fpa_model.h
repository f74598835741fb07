// FpaDocument: the in-memory model of one FatturaPA 1.2 invoice (one body),
// filled by the builder from the journal and written by FpaWriter in the
// schema's element order. Texts are in the program's code page and untrimmed
// as read; the writer trims, transliterates and checks them. Amounts are in
// cents, rates in hundredths of a percent, dates "yyyy-mm-dd"; an empty text
// or date means "not written".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kob::fatturapa {

struct FiscalId {
  std::string country, code;
};

// Anagrafica: a name, or a first name and a surname.
struct PersonName {
  std::string name, firstName, surname;
  bool natural() const { return name.empty() && !(firstName.empty() && surname.empty()); }
};

struct Address {
  std::string street, zip, town, province, country;
};

struct Rea {
  std::string office, number;
  int64_t capital = 0;  // cents
  std::string soleMember = "SM";
};

// CedentePrestatore, CessionarioCommittente or a carrier.
struct Party {
  std::optional<FiscalId> vatId;
  std::string fiscalCode;
  PersonName person;
  std::string regime;  // seller only
  Address seat;
  std::optional<Rea> rea;  // seller only
  std::string email;       // seller only
  std::string adminRef;    // seller only
};

struct Transmission {
  FiscalId sender;
  std::string progressive, format, recipientCode, senderEmail, recipientPec;
};

struct Intermediary {
  FiscalId vatId;
  std::string fiscalCode, name;
};

struct Withholding {
  std::string type;
  int64_t amount = 0, rate = 0;
  std::string reason;
};

struct Fund {
  std::string type;
  int64_t rate = 0, amount = 0, taxable = 0, vatRate = 0;
  bool withheld = false;
  std::string nature;
};

// DatiOrdineAcquisto, DatiContratto, DatiConvenzione, DatiFattureCollegate.
struct RelatedDocument {
  std::vector<int> lines;
  std::string id, date, job, cup, cig;
};

struct DeliveryNote {
  std::string number, date;
  std::vector<int> lines;
};

struct Transport {
  std::optional<Party> carrier;
  std::string reason, description, pickup;
  int parcels = 0;
};

struct Line {
  int number = 0;
  std::string codeType, codeValue, description;
  std::string quantity, unit;  // quantity as text (CAMPODECFEL form)
  std::string periodStart, periodEnd;
  std::string unitPrice;  // CAMPODECFEL form
  int64_t total = 0, vatRate = 0;
  bool withheld = false;
  std::string nature;
  std::string otherKind, otherText;
};

struct VatSummary {
  int64_t vatRate = 0;
  std::string nature;
  int64_t taxable = 0, tax = 0;
  std::string chargeability, lawRef;
};

struct Instalment {
  std::string method, referenceDate;
  int days = 0;
  std::string dueDate;
  int64_t amount = 0;
  std::string iban, abi, cab, bic;
};

struct Payment {
  std::string conditions;
  std::vector<Instalment> instalments;
};

struct Attachment {
  std::string name, format, description, base64;
};

enum class OrderKind { None, Purchase, Contract, Agreement };

struct GeneralData {
  std::string docType, currency = "EUR", date, number;
  std::vector<Withholding> withholdings;
  std::optional<int64_t> stamp;
  std::vector<Fund> funds;
  std::optional<int64_t> total;
  std::vector<std::string> reasons;
  OrderKind orderKind = OrderKind::None;
  RelatedDocument order;
  std::vector<RelatedDocument> linkedInvoices;
  std::vector<DeliveryNote> deliveryNotes;
  std::optional<Transport> transport;
};

struct FpaDocument {
  bool publicAdmin = false;
  std::string issuingSystem = "KOB";
  Transmission transmission;
  Party seller, buyer;
  std::optional<Intermediary> intermediary;
  std::string issuer;  // SoggettoEmittente: "CC" for a self-invoice
  GeneralData general;
  std::vector<Line> lines;
  std::vector<VatSummary> summaries;
  std::optional<Payment> payment;
  std::optional<Attachment> attachment;
  // Warnings shown to the user that leave the document valid.
  std::vector<std::string> notices;

  std::string format() const { return publicAdmin ? "FPA12" : "FPR12"; }
};

}  // namespace kob::fatturapa
