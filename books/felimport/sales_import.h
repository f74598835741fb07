// SalesImport: issued e-invoices of another program brought into the books.
//
// analyse(files) reads each file of the folder (a signed file unwrapped);
// every file refused is kept with its reason (SalesRefusal), for one summary:
//   - a file that cannot be read or parsed is refused and the others go
//     on; one without FatturaElettronicaHeader is left out;
//   - the issuer must be the company (the seller's VAT identifier or fiscal
//     code equal to the company's VAT number, or the seller's fiscal code
//     part of the company's fiscal code), else refused;
//   - a file whose name (less what precedes the first "_" when it holds
//     more than one) is already in the register as an issued document: when
//     its one invoice has that document's number, date and customer
//     (sales_match.h), the record gets the file and, when it has none, the
//     metadata file beside it, both files move to the done folder and it is
//     named among the attached; otherwise it is refused, named with what
//     differs, left where it is, and nothing stored changes; not listed;
//   - an invoice dated outside the company's year: refused;
//   - else one entry per body, the list sorted by date and number.
// import(entries) registers each entry all or nothing through the journal's
// gateway: the entries planned one after the other are written together, up
// to kBatch of them as one posting; a posting so refused before it wrote
// anything is tried again entry by entry, each as a posting of its own, so
// that each entry gets its own outcome. What an entry writes: the journal rows
// (sales_rows.h), the automatic payment numbered under the journal's locks,
// and the register record ("V": date, ProgressivoInvio as key when it fits
// and is free, else the register's next free key, checked under the locks;
// type, number, name, the file, the metadata file as receipt "MT"), and the
// customer it creates (customer_import.h: its codes checked under the locks,
// past those of the customers created by the entries before it in the
// posting; an entry written on its own creates its customer first). The
// gateway refuses an invoice in a frozen month or a closed year, and one
// whose number its type already uses. A document the journal already holds
// gets its register record only. The files of a file move to the done
// folder once each of its chosen bodies is registered. A number that does
// not normalise (sales_number.h) is asked through `stop`: yes stops the
// run, no leaves the entry out; the entries before it are written first.
// Every problem of an entry is a notice, in the order of the entries; the
// run goes on with the next entry. The analysis keeps nothing of a file
// past its entries: the import reads and parses each file again as it
// stands then, and gives it up once its bodies are done, so that what a run
// holds does not grow with the folder. Shows nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "books/common/outcome.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/xml_document.h"
#include "books/felimport/customer_import.h"
#include "books/felimport/done_folder.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/sales_rows.h"
#include "books/journal/journal_gateway.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

struct SalesEntry {
  std::string fileName;
  size_t body = 1, bodies = 1;
  Date date;
  std::string number, customer;
  Cents total;
  std::string display;  // date, number right-aligned in 20, customer in 40, total
};

struct SalesPlace {
  std::string folder;  // ends with "/" or is "mem:"
  std::string done;    // the done folder
  std::string companyVat, companyFiscalCode;
  int year = 0;
};

struct SalesOptions {
  SalesSetup setup;
  std::string prefix, suffix;  // CPREFNUM, CPOSTNUM
};

// A file of the folder not taken: its name, why (a short reason the
// summary counts by) and what exactly.
struct SalesRefusal {
  std::string fileName, reason, detail;
};

struct SalesAnalysis {
  std::vector<SalesEntry> entries;
  std::vector<std::string> attached;  // "<file> al documento <entry>"
  std::vector<SalesRefusal> refused;  // left where they were
  std::vector<std::string> notices;   // what went wrong after a file was taken
  bool metadataAdded = false;
  bool stopped = false;  // the user stopped the analysis
  size_t examined = 0;   // files looked at before the end or the stop
};

// The reasons a file is refused.
inline constexpr const char* kUnreadableFile = "file illeggibile o non valido";
inline constexpr const char* kNotCompanyIssuer = "fornitore diverso dalla ditta corrente";
inline constexpr const char* kOtherYear = "fattura di un altro esercizio";
inline constexpr const char* kNotTheRegistered = "nome gi\xE0 nel registro per un'altra fattura";

struct SalesRun {
  int imported = 0;
  bool stopped = false;
  std::vector<std::string> notices;
  std::vector<std::string> newCustomers;   // codes, for review
  std::vector<std::string> splitWarnings;  // customers whose name must be split
};

class SalesImport {
 public:
  // The most entries written by one posting.
  static constexpr size_t kBatch = 64;

  SalesImport(Runtime& rt, SalesPlace place) : rt_(rt), p_(std::move(place)) {}

  // `stop` is asked before each file; true ends the analysis there.
  SalesAnalysis analyse(const std::vector<std::string>& files, const std::function<bool()>& stop = {});
  SalesRun import(const std::vector<SalesEntry>& entries, const SalesOptions& options, const common::Confirm& stop);

  static std::string displayLine(Runtime& rt, const SalesEntry& e);
  // The VAT code of a Natura in the code table; "000" when none has it.
  static std::string natureCode(Runtime& rt, const std::string& nature);

 private:
  struct Loaded {
    std::string bytes;
    Ref<einvoice::XmlDocument> doc;
  };
  // The file of the folder read and parsed.
  bool load(const std::string& name, Loaded& out, std::string& problem) const;
  // `bytes`, the file `name`, parsed (a signed file unwrapped first).
  static bool parse(const std::string& name, std::string bytes, Loaded& out, std::string& problem);
  // The folder's metadata files, read on the pass' first question.
  const MetadataIndex& metadata();
  bool issuerIsCompany(const einvoice::XmlDocument& doc) const;
  // The file given to the register record `fel` stands on, when it is that
  // record's invoice; else refused and nothing changes.
  void attachToRegistered(const std::string& name, const Loaded& f, SalesAnalysis& a);
  // What an entry's write is planned on: the journal's number, the
  // customer (none when the journal holds the document), whether the
  // register and the journal hold it already.
  // A customer the entry creates (`newCustomer`) is written with it: its
  // record and the check of its codes are in its posting.
  struct SalesPlan {
    std::string number, customer;
    bool registered = false, already = false;
    bool newCustomer = false;
    masterdata::PartyRecord customerRecord;
    std::string splitWarning;
  };
  // The state of one import() (defined with it).
  struct Pass;
  // The plan of an entry, its customer found or created; refused when the
  // customer is neither. With `pass`, a new customer is planned to be
  // written with the entry, not created at once.
  common::Outcome planOne(const SalesEntry& e, const Loaded& f, const std::string& type, const std::string& number,
                          SalesRun& run, SalesPlan& plan, Pass* pass = nullptr);
  // An entry planned and written on its own, as one posting.
  common::Outcome importOne(const SalesEntry& e, const Loaded& f, const SalesOptions& o, const std::string& number,
                            SalesRun& run);
  // The entries planned and not yet written, written; each one's outcome
  // given, in order, to its file.
  void writeBatch(Pass& pass);
  NewCustomer customerFor(const SalesEntry& e, const Loaded& f, SalesRun& run, Pass* pass, SalesPlan& plan);
  // The entry's posting: the invoice and its payment (numbered under the
  // journal's locks), the warehouse rows and the register record under
  // `key`, the register's key chosen past the keys `held` by the entries
  // planned before it; `keyLost` set when the key was taken meanwhile.
  journal::Posting posting(const SalesEntry& e, const Loaded& f, const SalesOptions& o, const SalesPlan& plan,
                           bool& keyLost, const std::set<std::string>& held, std::string& key);
  // The file `name` (its `bytes` as read, or nullptr) and its metadata file
  // moved to the done folder.
  common::Outcome moveFiles(const std::string& name, const std::string* bytes);
  // The register's memo of the file `name` as read: made from the stream
  // of its zip entry when it was unpacked into memory as it stands
  // (deflated_copies.h), else compressed.
  std::string memoOf(const std::string& name, const std::string& bytes);
  data::FieldValues registerRecord(const SalesEntry& e, const Loaded& f, const std::string& type,
                                   const std::string& number, const std::string& key);

  Runtime& rt_;
  SalesPlace p_;
  // The folder's metadata files, read when a pass first asks for one (none
  // of the pass' files has moved before), and the done folder's names, read
  // at the start of a pass.
  std::optional<MetadataIndex> meta_;
  std::optional<DoneFolder> done_;
  // The register's memos, compressed one after the other.
  einvoice::MemoPacker packer_;
  // The customers found in the parties table during one import(), by the
  // buyer's VAT identifier and fiscal code as the file gives them: a party
  // found stays the one found for the rest of the pass, so its seeks are
  // made once per buyer.
  std::map<std::pair<std::string, std::string>, std::string> customers_;
};

}  // namespace kob::felimport
