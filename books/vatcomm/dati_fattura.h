// DatiFattura: the invoice-data communication of a period built from the
// VAT-analysis rows of the journal, totalled per counterpart, document and
// VAT code (the work table `dft`, in its key order), into files of the
// agency's invoice-data schema 2.0: one file per side ("DTE" sales, "DTR"
// purchases), a new one after 1,000 counterparts, 1,000 invoices of one
// counterpart or about 4.9 MB. Amounts with a point and two decimals.
//
// Left out: counterparts in Italy from 2019, counterparts excluded from the
// communication, sales on reverse-charge codes ("R"), sales of class "V" on
// codes with "E", rows whose sub-account is "NNNNNN", VAT codes marked "B".
// A nature is written as its class (N2.2 as N2: the schema knows N1-N7);
// a VAT code without one stops the build naming the code. Names are cut to
// the schema's lengths, characters outside Latin-1 transliterated.
//
// The progressive of a file (1-F hexadecimal, 15 per period and side at
// most) comes from the caller for a side's first file (0: build it without
// keeping it), then grows by one; a 16th is refused.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::vatcomm {

inline constexpr const char* kDatiFatturaNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0";

// One totalled row of `dft`.
struct DftRow {
  std::string party;     // the first 7 characters of DESCR: side ("C"/"F") + code
  std::string sconto;    // SCONTO
  Date date;             // registration date
  std::string type, number;  // CAUS, NDOC
  std::string code;      // ALIQUO
  char cls = ' ';        // CDOC
  std::string account;   // CODICE
  Cents taxable, tax;    // DARE + AVERE, IVA
  Date documentDate;     // DDOCUM of the document's head row
  char side() const { return party.empty() ? ' ' : party[0]; }
};

struct DfAddress {
  std::string street, cap, town, province, country = "IT";
};

struct DfParty {
  std::string kind, code;  // TIPO, CODICE
  std::string vatNumber, fiscalCode, nation = "IT", countryCode;  // PARIVA, CODFIS, NAZION, CODNAZ of its com
  std::string name, nameMore, person;  // RAGSOC, ULTRAG, PERSON
  DfAddress address;       // INDIRI, CAP, com's COMUNE and PROVINCIA (LOCALITA abroad)
  std::string excluded;    // COMIVA
  std::string sconto;      // "R": has a fiscal representative
  std::string regime;      // ALIQUO 1-4
};

struct DfCompany {
  std::string vatNumber, fiscalCode, declarant;  // A002 DESCR, FILLER; the declarant's identifier
  bool person = false;                            // A003 FILLER 1 = "F"
  std::string name, nameMore;                     // A000 DESCR, FILLER
  DfAddress address;
};

struct DfFile {
  char side = 'C';
  int progressive = 1;
  std::string key, name;   // liq key; "IT" + declarant + "_DF_" + key
  std::string xml;         // as stored in the register (the real numbers)
  bool keep = true;        // false: built, neither stored nor written
  // The text for the agency: purchase files with every "Numero" 0.
  std::string sent() const;
};

struct DfSources {
  std::function<std::optional<DfParty>(const std::string& kindAndCode)> party;
  // The fiscal representative of a supplier.
  std::function<std::optional<DfParty>(const std::string& code)> representative;
  // FILLER position 7 of the code's record is "B".
  std::function<bool(const std::string& code)> leftOut;
  // FELNATURA(regime, code); nothing when the code has no nature.
  std::function<std::optional<std::string>(const std::string& regime, const std::string& code)> nature;
  // The progressive of a side's first file; 0: build without keeping.
  std::function<int(char side)> firstProgressive;
};

// A rectification of an invoice already sent: the file at the agency and
// the invoice's position in it.
struct DfAmend {
  std::string idFile;
  int position = 0;
};

struct DfResult : common::Outcome {
  std::vector<DfFile> files;
  std::vector<std::string> notes;  // missing fiscal representatives
  // The documents (type + number) left out, by the reason.
  std::map<std::string, std::set<std::string>> leftOut;
};

class DatiFattura {
 public:
  // `period`: the period character of the key; `year`: the communication's year.
  static DfResult build(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                        const DfSources& sources);
  // The rectification file of one document's rows: no "Deducibile", the
  // purchase number "0", "Rettifica" last.
  static DfResult rectify(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                          const DfSources& sources, const DfAmend& amend);
  // Every "Numero" of a text set to "0" (CANCELLANUMEROACQUISTI).
  static std::string withoutNumbers(const std::string& xml);
  // The period character of a kind ("M", "T", "S") and number: month 1-C,
  // quarter n as n + 2, semester n as n; nothing when out of range.
  static std::optional<char> periodChar(char kind, int number);
  // The months the period covers.
  static std::pair<int, int> months(char kind, int number);
  // The hexadecimal digit of a progressive 1-15.
  static char hexDigit(int progressive);
  // The nature as the schema knows it: its class ("N2.2" -> "N2").
  static std::string natureClass(const std::string& nature);
};

}  // namespace kob::vatcomm
