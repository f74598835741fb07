// CandidateScan: the received invoices of a folder offered to the purchase
// registration, one entry per invoice body (a file holding several invoices
// gives one entry each), with what the exchange system's metadata files say
// of them. Files are taken in name order; every exclusion keeps the scan
// going (what is left out is said in the result's notices, for the caller
// to show):
//   - a file that cannot be read or parsed (with the reason: too large,
//     truncated, a DTD, an encoding not handled), a signed file whose
//     signature does not verify or without an invoice inside, a file
//     without FatturaElettronicaHeader, an invoice with a date that is not
//     a day, an invoice dated in a later year: said by name and left out of
//     the list; the file stays where it is;
//   - a signed file whose signer's certificate is not trusted: the user is
//     asked, naming the signer, whether to take it all the same;
//   - an invoice whose recipient is not the company (the buyer's VAT
//     identifier or fiscal code equal to the company's VAT number, or the
//     buyer's fiscal code equal to the company's fiscal code): from a
//     package the whole package is refused; otherwise the user is asked
//     whether to erase it with its metadata file (No leaves it in place);
//   - an invoice already in this year's register as a received document, or
//     of an earlier year in last year's register: a duplicate, erased with
//     its metadata file;
//   - a body dated in a later year (of a file whose first body is not):
//     said and not offered;
//   - a number longer than the journal keeps that is alike, so cut, to
//     another body's or to a registered purchase's of the supplier: said
//     naming both and left out, never taken for the same invoice;
//   - an invoice the journal already holds as the supplier's purchase (by
//     the supplier's VAT identifier, invoice number and year) whose entry
//     is in the register: an entry without a file gets this one
//     (ReceivedRegister), which moves among the registered ones; an entry
//     that has its file keeps it, and this file is a duplicate, said with
//     both names and left in place.
// A file holding several invoices gives one entry per body not yet in the
// journal, each body left out being said; a body repeating the number of
// an earlier body of the file can never be registered and is said every
// time. Such a file is erased only when each of its bodies was registered
// from it; otherwise it stays in the folder (a file of last year's
// register too). An invoice of an earlier year is listed marked as such.
// A metadata file is not a candidate: its identifier, acceptance date and
// path go to the entry of the invoice it names; when it carries the hash of
// the file and that is not the file's, the file is said with both hashes
// and left out, in place. Names in the notices are shown on one line in
// the program's code page.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "books/felimport/metadata_file.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::felimport {

class InvoiceFacts;

struct Candidate {
  std::string fileName;  // in the scanned folder
  size_t body = 1;       // 1-based FatturaElettronicaBody
  size_t bodies = 1;
  std::string metaPath;  // "" when none
  std::string sdiId;
  Date accepted;
  Date invoiceDate;
  std::string number;
  std::string supplier;
  double total = 0;
  std::string display;  // the list's line before the file name
  bool earlierYear = false;  // dated in a year before the company's
};

struct ScanSettings {
  std::string folder;  // ends with "/" or is "mem:"
  std::string companyVat;
  std::string companyFiscalCode;
  int year = 0;
  bool fromPackage = false;  // the files came out of the package zip
  bool service = false;      // entries given by the intermediary stay as they are
  std::vector<Candidate> given;
  // Whether to erase an invoice of another recipient; unset: the user is asked.
  std::function<bool(const std::string& name)> eraseForeign;
  // Whether to take a signed file whose signer is not trusted; unset: the user is asked.
  std::function<bool(const std::string& name, const std::string& signer)> acceptSigner;
};

struct ScanResult {
  std::vector<Candidate> entries;      // sorted by invoice date
  std::vector<std::string> hidden;     // names left out and left in place
  std::vector<std::string> erased;     // names erased from the folder
  std::vector<std::string> attached;   // given to purchases registered by hand
  std::vector<std::string> duplicates; // of a purchase whose entry has its file: left in place
  std::vector<std::string> notices;    // what was left out and why, in Italian, in order
  bool packageRefused = false;
};

class CandidateScan {
 public:
  explicit CandidateScan(Runtime& rt, ScanSettings settings) : rt_(rt), s_(std::move(settings)) {}
  ScanResult run(const std::vector<std::string>& fileNames);

  // The list's line of an entry: date, number right-aligned in 20, supplier
  // padded to 40 and the total.
  static std::string displayLine(Runtime& rt, const Candidate& c);

 private:
  struct Loaded;
  bool recipientIsCompany(const Loaded& f) const;
  void exclude(const std::string& name, ScanResult& r);
  void hide(const std::string& name, const std::string& message, ScanResult& r);
  void addInvoice(const Loaded& f, ScanResult& r);
  std::optional<std::string> invoiceText(const std::string& name, std::optional<std::string>& signer, std::string& hash,
                                         ScanResult& r);
  bool signerAccepted(const std::string& name, const std::string& signer);
  // A body dated in a later year is said and not offered.
  bool laterYearSaid(const std::string& name, const InvoiceFacts& facts, const std::vector<xml::Node>& bodies,
                     size_t b, ScanResult& r);
  // A number cut alike to another's is said and the file left out.
  bool numberClashSaid(const Loaded& f, const std::vector<xml::Node>& bodies, ScanResult& r);
  std::set<size_t> repeatedNumbers(const Loaded& f, const std::vector<xml::Node>& bodies, ScanResult& r) const;
  bool registeredByHand(const Loaded& f, const std::vector<xml::Node>& bodies, bool inRegister, ScanResult& r);

  Runtime& rt_;
  ScanSettings s_;
  std::map<std::string, std::string> metaOf_;  // invoice name -> metadata path
  std::map<std::string, Candidate> metaData_;  // invoice name -> what its metadata says
  std::map<std::string, std::pair<std::string, Metadata>> metaFile_;  // invoice name -> its metadata file and content
  std::map<std::string, std::set<size_t>> registered_;  // bodies already in the journal
};

}  // namespace kob::felimport
