// FpaSource: everything an e-invoice is made of, as read from the tables
// (company settings, the party and its municipality, the journal rows of the
// document with their VAT codes and accounts) and from the e-invoice data
// form. FpaSourceReader fills it; FpaBuilder turns it into an FpaDocument.
// Texts are in the program's code page, as stored.
#pragma once

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/fatturapa/fpa_rules.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/core/text.h"

namespace kob::fatturapa {

struct CompanyData {
  std::string name, nameMore;  // A000 DESCR, FILLER
  std::string street, zip, town, province;
  std::string vat, fiscalCode;  // A002
  double capital = 0;           // A003
  std::string rea, legalForm, ownCode, withholdingReason;
  bool naturalPerson = false;  // A100
  bool flatRate = false, cashVat = false;
  std::string email, pec;
  std::string fundType;  // A103
  double fundRate = 0;
  std::string intermediaryAccount;  // A058
  std::string intermediaryName, intermediaryVat;  // A060
};

struct PartyData {
  std::string kind;  // PERSON: G F P A E (V carrier)
  std::string name, nameMore, street, zip, town, province, countryCode, nation;
  std::string vat, fiscalCode, recipientCode, pec, regime;
  std::string destinationSuffix;  // name of the destination, when one is given
};

// A VAT row of the document: the journal record as stored and what its
// account and VAT code tell of it.
struct SourceRow {
  common::JournalRecord journal;
  std::string accountName;
  double vatRate = 0;
  std::string storedNature, vatDescription, vatRegime;
  bool fund = false, stamp = false;
  // A row read from the warehouse: its description text, quantity, article
  // code and unit, period (yyyy-mm-dd), lot text and the delivery note it
  // came from. Its kind is an article's, an account's or a description's.
  static constexpr common::PartyKind kArticle = static_cast<common::PartyKind>('M');
  bool goods = false;
  std::string text;
  double quantity = 0;
  std::string article, unit, periodStart, periodEnd, lot;
  std::string noteType, noteNumber;
  Date noteDate;

  Cents amount() const { return journal.debit + journal.credit; }
  std::string vatCode() const { return trimmed(journal.vatCode); }
};

struct FormData {
  std::string idKind = "B", docType, progressive, reason;
  std::string orderKind = "1", orderId, orderJob, cup, cig;
  Date orderDate;
  std::string linkType, linkNumber;
  Date linkDate;
  std::string stampKind = "N";
  double stampAmount = 0;
  std::string detail, conditions, method;
  double amount = 0;
  std::string iban, bic;
  std::string attachmentName, attachmentBytes, attachmentDescription;
  std::string adminRef;
};

// What the form gives beyond the document's data: the register's note and
// the sending date.
struct FormExtras {
  std::string note;
  Date sentDate;
};

struct TransportData {
  bool present = false;
  bool hasCarrier = false;
  PartyData carrier;
  std::string reason, description, time;
  int parcels = 0;
  Date date;
};

struct DocumentData {
  std::string type, number;
  Date date;
  bool selfInvoice = false;
  int sign = 1;
  double total = 0;
  bool withholding = false;  // header VAT code begins with "*"
  double ritacc = 0, malrit = 0, ritinps = 0, inps4 = 0;
  double lordo = 0;  // the amount the pension-fund contribution was computed on
  FpaRules::Terms terms;
  bool hasTerms = false;
  std::string supplierNumber;
  Date supplierDate;
  std::string headerVatRegime;
  std::vector<SourceRow> rows;
  struct Note {
    std::string number;
    Date date;
  };
  std::vector<Note> deliveryNotes;
  TransportData transport;
  int currentYear = 0;
};

struct FpaSource {
  CompanyData company;
  PartyData party;
  FormData form;
  DocumentData document;
};

}  // namespace kob::fatturapa
