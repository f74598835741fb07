// The import of issued e-invoices into the books.
#include "books/felimport/sales_import.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/felimport/candidate_scan.h"
#include "books/felimport/customer_import.h"
#include "books/felimport/deflated_copies.h"
#include "books/felimport/invoice_facts.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/sales_match.h"
#include "books/felimport/sales_number.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::felimport {
namespace {

// The width of the register's PROTINV key: a ProgressivoInvio longer than this is never used as a
// key, and keys made here are zero-padded to it.
constexpr size_t kKeyWidth = 5;  // PROTINV
// Tries at an invoice when other workstations take the register's key first.
constexpr int kKeyAttempts = 3;

// Selects the index order before seeking, so the key is read against that order; true only when
// the seek succeeds and lands on a found record.
bool seekKey(dbf::WorkArea& a, int order, const std::string& key) {
  a.setOrder(order);
  return a.seek(Value::text(key), false, false) && a.found();
}

// Whether the journal holds the head row of the document.
bool inJournal(Runtime& rt, Date date, const std::string& type, const std::string& number) {
  // The key is the date as dtos text, then the type, the number and "A"; a journal table that
  // cannot be opened counts as not holding the document.
  data::TableVisit mov(rt, "mov");
  return mov && seekKey(*mov, journal::Numbering::kByDate, date.dtos() + type + number + "A");
}

// The issued record of a document, 0 when none.
uint32_t issuedRecordOf(Runtime& rt, const std::string& type, const std::string& number) {
  // The document is sought with the issued prefix "V" in the by-document order; 0 also comes back
  // when the register cannot be opened.
  data::TableVisit fel(rt, "fel");
  return fel && seekKey(*fel, einvoice::FelRegister::kByDocument, "V" + type + number) ? fel->recno() : 0;
}

// A key is taken when an issued ("V") record holds it in the by-number order; a register that
// cannot be opened reads as not taken.
bool keyTaken(Runtime& rt, const std::string& key) {
  data::TableVisit fel(rt, "fel");
  return fel && seekKey(*fel, einvoice::FelRegister::kByNumber, "V" + key);
}

// The file's ProgressivoInvio when it fits the key and neither a record nor
// an entry planned before holds it; else the register's next free key, past
// the keys those entries hold.
std::string registerKey(Runtime& rt, const std::string& progressive, const std::set<std::string>& held) {
  // The ProgressivoInvio is trimmed and then right-padded, so " 12 " is tried as "12   "; an empty
  // or over-wide one goes straight to the register's next number.
  const std::string p = trimmed(progressive);
  if (!p.empty() && p.size() <= kKeyWidth) {
    const std::string key = padRight(p, kKeyWidth);
    if (!held.count(key) && !keyTaken(rt, key)) return key;
  }
  const std::string next = einvoice::FelRegister::nextIssuedNumber(rt);
  // With no key held by planned entries, or when the register answers "00000", the register's
  // answer stands unchanged.
  if (next == "00000" || held.empty()) return next;
  // Only held keys of five digits raise the count; padded ProgressivoInvio keys such as "12   "
  // are skipped. Example: next "00041" with held {"00041","00042"} gives highest 40, then 42, so
  // "00043".
  long highest = std::stol(next) - 1;
  for (const std::string& k : held)
    if (k.size() == kKeyWidth && digitsOnly(k)) highest = std::max(highest, std::stol(k));
  return zeroPadded(highest + 1, kKeyWidth);
}

// The postings of several entries as one: their documents, rows and checks
// in their order.
journal::Posting merged(std::vector<journal::Posting>& postings) {
  // `postings` must not be empty, since its front gives the options for all. Each posting's parts
  // are moved out, so the inputs are spent afterwards.
  journal::Posting all;
  all.options = postings.front().options;
  for (journal::Posting& p : postings) {
    std::move(p.documents.begin(), p.documents.end(), std::back_inserter(all.documents));
    all.others.absorb(std::move(p.others));
    std::move(p.checks.begin(), p.checks.end(), std::back_inserter(all.checks));
  }
  return all;
}

// A file that cannot be read gives an empty text, and the reason is dropped.
std::string readText(Runtime& rt, const std::string& path) {
  std::string problem;
  return einvoice::XmlDocument::readFile(rt, path, problem).value_or("");
}

}  // namespace

// Builds a Candidate, with the customer in the supplier's place, so sales lines use the same
// layout as the candidate list.
std::string SalesImport::displayLine(Runtime& rt, const SalesEntry& e) {
  Candidate c;
  c.invoiceDate = e.date;
  c.number = e.number;
  c.supplier = e.customer;
  c.total = e.total.amount();
  return CandidateScan::displayLine(rt, c);
}

// Walks the "I" records of order 1 from the first one until TIPO changes. A record matches when
// FILLER's five characters after the sixth, trimmed, equal the Natura. For example, a FILLER whose
// characters seven to eleven are "N4   " matches "N4". The first three characters of its CODICE
// are returned. An empty Natura is never looked up.
std::string SalesImport::natureCode(Runtime& rt, const std::string& nature) {
  const std::string wanted = trimmed(nature);
  data::TableVisit tabe(rt, "tabe");
  if (!wanted.empty() && tabe) {
    tabe->setOrder(1);
    for (tabe->seek(Value::text("I"), true, false); !tabe->eof() && tabe->text("TIPO") == "I"; tabe->skip(1)) {
      const std::string filler = tabe->text("FILLER");
      if (filler.size() > 6 && trimmed(filler.substr(6, 5)) == wanted) return tabe->text("CODICE").substr(0, 3);
    }
  }
  return "000";
}

// The path is the folder joined to the name, as `folder` ends with "/" or is "mem:". `problem`
// comes from whichever of the read or the parse fails.
bool SalesImport::load(const std::string& name, Loaded& out, std::string& problem) const {
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt_, p_.folder + name, problem);
  return bytes && parse(name, std::move(*bytes), out, problem);
}

// `bytes` keeps the file as read, the signed envelope included, because the register's memo and
// the move to the done folder use those bytes. The ".p7m" test ignores case.
bool SalesImport::parse(const std::string& name, std::string bytes, Loaded& out, std::string& problem) {
  out.bytes = std::move(bytes);
  out.doc = makeRef<einvoice::XmlDocument>();
  if (!lowerAscii(name).ends_with(".p7m")) return out.doc->parse(out.bytes, problem);
  std::optional<std::string> inside = einvoice::SignedEnvelope::invoiceXml(out.bytes);
  if (!inside) {
    problem = einvoice::kNoXmlInEnvelope;
    return false;
  }
  return out.doc->parse(*inside, problem);
}

// The index is built on the first call after analyse() or import() resets it, and reused by every
// later file of the same pass.
const MetadataIndex& SalesImport::metadata() {
  if (!meta_) meta_.emplace(rt_, p_.folder);
  return *meta_;
}

// A match on the company's VAT number accepts either the seller's VAT identifier or its fiscal
// code. Otherwise the seller's fiscal code only has to occur inside the company's fiscal code. An
// empty company value, or an empty seller fiscal code, turns its test off.
bool SalesImport::issuerIsCompany(const einvoice::XmlDocument& doc) const {
  const InvoiceFacts f(doc);
  xml::Node s = f.supplier();
  const std::string vat = f.text("DatiAnagrafici/IdFiscaleIVA/IdCodice", s);
  const std::string cf = f.text("DatiAnagrafici/CodiceFiscale", s);
  const std::string ownVat = trimmed(p_.companyVat), ownCf = trimmed(p_.companyFiscalCode);
  if (!ownVat.empty() && (vat == ownVat || cf == ownVat)) return true;
  return !ownCf.empty() && !cf.empty() && ownCf.find(cf) != std::string::npos;
}

// The register area is taken as searchForName in analyse() left it, so recno() is the record found
// by the file's name and the match is checked against that record.
void SalesImport::attachToRegistered(const std::string& name, const Loaded& f, SalesAnalysis& a) {
  dbf::WorkArea* fel = data::openArea(rt_, "fel");
  if (!fel) {
    a.refused.push_back({name, kUnreadableFile, "registro delle fatture elettroniche non disponibile"});
    return;
  }
  const uint32_t record = fel->recno();
  const SalesMatchResult match = SalesMatch::compare(rt_, *fel, *f.doc);
  if (!match.same) {
    a.refused.push_back({name, kNotTheRegistered, match.reason});
    return;
  }
  data::FieldValues values = {{"FILEXML", Value::text(memoOf(name, f.bytes))},
                              {"NOMEFILE", Value::text(MetadataFile::comparisonName(name))}};
  const std::string meta = metadata().find(name);
  bool metaAdded = false;
  // The metadata file is added only when the record is not already marked "MT".
  if (!meta.empty() && trimmed(fel->text("TIPINV")) != "MT") {
    const std::string text = readText(rt_, meta);
    std::optional<Metadata> m = MetadataFile::parse(text);
    values.push_back({"PROTSDI", Value::text(m ? m->sdiId : "")});
    values.push_back({"RICINV", Value::text(packer_.pack(text))});
    values.push_back({"TIPINV", Value::text("MT")});
    metaAdded = true;
  }
  data::Document doc;
  // Only the FILEXML and NOMEFILE fields of that one record change, plus the metadata fields when
  // added. With askOnLock false, a locked record makes the write fail instead of waiting on the
  // user.
  doc.replace("fel", record, values);
  data::WriterOptions options;
  options.askOnLock = false;
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt_, options).write(doc));
  // A failed write is a notice, not a refusal. Nothing is marked attached and the files stay where
  // they are.
  if (!out.ok()) {
    a.notices.push_back("Registro delle fatture elettroniche non aggiornato per il file " + name + "\n" + out.message);
    return;
  }
  // The file counts as attached once the record is written. A failed move afterwards is only a
  // notice, and the record keeps the file.
  a.attached.push_back(name + " al documento " + match.entry);
  a.metadataAdded = a.metadataAdded || metaAdded;
  if (common::Outcome moved = moveFiles(name, &f.bytes); !moved.ok()) a.notices.push_back(moved.message);
}

// Each call re-reads the done folder and drops the metadata index. `examined` counts only the
// files reached before a stop, skipped headerless files included.
SalesAnalysis SalesImport::analyse(const std::vector<std::string>& files, const std::function<bool()>& stop) {
  SalesAnalysis a;
  meta_.reset();
  done_.emplace(rt_, p_.done);
  for (const std::string& name : files) {
    if (stop && stop()) {
      a.stopped = true;
      break;
    }
    ++a.examined;
    Loaded f;
    std::string problem;
    if (!load(name, f, problem)) {
      a.refused.push_back({name, kUnreadableFile, problem});
      continue;
    }
    // A file without FatturaElettronicaHeader is counted as examined but is neither refused nor
    // listed.
    if (!f.doc->first("FatturaElettronicaHeader")) continue;
    if (!issuerIsCompany(*f.doc)) {
      a.refused.push_back({name, kNotCompanyIssuer, "il fornitore della fattura non coincide con la ditta corrente"});
      continue;
    }
    const InvoiceFacts facts(*f.doc);
    const std::vector<xml::Node> bodies = facts.bodies();
    // Only a file with at most one body goes to the registered record. A multi-body file whose
    // name is registered goes on as new entries.
    if (bodies.size() <= 1 && einvoice::FelRegister::searchForName(rt_, MetadataFile::comparisonName(name), "V", false)) {
      attachToRegistered(name, f, a);
      continue;
    }
    // The year is judged on the first body's date alone. An undated file is refused as another
    // year, and a `year` of 0 turns off the year check.
    const Date first = bodies.empty() ? Date() : facts.date(bodies.front());
    if (first.empty() || (p_.year > 0 && first.year() != p_.year)) {
      a.refused.push_back({name, kOtherYear, "l'anno di emissione non coincide con l'esercizio corrente"});
      continue;
    }
    xml::Node buyer = f.doc->first("CessionarioCommittente");
    std::string customer = upperText(facts.text("DatiAnagrafici/Anagrafica/Denominazione", buyer));
    // Without a Denominazione, the name is "Nome Cognome" trimmed; it is empty when both are
    // missing.
    if (customer.empty())
      customer = upperText(trimmed(facts.text("DatiAnagrafici/Anagrafica/Nome", buyer) + " " +
                                   facts.text("DatiAnagrafici/Anagrafica/Cognome", buyer)));
    for (size_t b = 0; b < bodies.size(); ++b) {
      SalesEntry e;
      e.fileName = name;
      // Body numbers start at 1. posting() reads bodies()[body - 1], so `body` must stay within
      // `bodies`.
      e.body = b + 1;
      e.bodies = bodies.size();
      e.date = facts.date(bodies[b]);
      e.number = facts.number(bodies[b]);
      e.customer = customer;
      e.total = Cents::of(facts.total(bodies[b]));
      e.display = displayLine(rt_, e);
      a.entries.push_back(e);
    }
  }
  // The sort is by date, then by trimmed number, shorter first: "9" comes before "10", which comes
  // before "9A". Because the sort is stable, equal keys keep the file's order.
  std::stable_sort(a.entries.begin(), a.entries.end(), [](const SalesEntry& x, const SalesEntry& y) {
    if (x.date != y.date) return x.date < y.date;
    const std::string nx = trimmed(x.number), ny = trimmed(y.number);
    return nx.size() != ny.size() ? nx.size() < ny.size() : nx < ny;
  });
  return a;
}

// NOMEFILE is cut to 50 characters and PROTSDI to 12. A metadata file that does not parse still
// gives RICINV and TIPINV, with an empty PROTSDI.
data::FieldValues SalesImport::registerRecord(const SalesEntry& e, const Loaded& f, const std::string& type,
                                              const std::string& number, const std::string& key) {
  data::FieldValues v = {{"TIPO", Value::text("V")},
                         {"DTRASM", Value::date(e.date)},
                         {"PROTINV", Value::text(key)},
                         {"CAUS", Value::text(type)},
                         {"NDOC", Value::text(number)},
                         {"NOMEFILE", Value::text(MetadataFile::comparisonName(e.fileName).substr(0, 50))},
                         {"FILEXML", Value::text(memoOf(e.fileName, f.bytes))}};
  if (const std::string meta = metadata().find(e.fileName); !meta.empty()) {
    const std::string text = readText(rt_, meta);
    std::optional<Metadata> m = MetadataFile::parse(text);
    v.push_back({"PROTSDI", Value::text(m ? m->sdiId.substr(0, 12) : "")});
    v.push_back({"RICINV", Value::text(packer_.pack(text))});
    v.push_back({"TIPINV", Value::text("MT")});
  }
  return v;
}

// The files of the entries being imported, the entries planned and not yet
// written with the journal numbers and register keys they hold, and what
// each file has come to.
struct SalesImport::Pass {
  // `entry` points into the vector passed to import(), which must outlive the pass.
  struct Planned {
    const SalesEntry* entry;
    SalesPlan plan;
    journal::Posting posting;
  };
  const SalesOptions& options;
  SalesRun& run;
  // Each file is loaded once per pass, for all its bodies, and erased by `finish` after its last
  // chosen body.
  std::map<std::string, Loaded> files;
  std::unordered_map<std::string, int> pending;  // chosen bodies of a file not yet done
  std::unordered_set<std::string> failed;        // files with a body not registered
  std::vector<Planned> planned;
  // These are the journal numbers and register keys held by unwritten planned entries. writeBatch
  // clears them with each batch.
  std::set<std::string> numbers, keys;
  PlannedCustomers customers;  // created by the entries planned
  bool keyLost = false;  // a refused batch is tried again entry by entry: its checks only need somewhere to say it
  // Called once for each chosen entry that is settled, whether written, refused or skipped, so
  // that `pending` can reach zero.
  std::function<void(const std::string&)> finish;
};

// The order is: the pass's cache, then the parties table with the planned customers, then a new
// customer, then one more plain lookup. Only customers already written are cached, because a
// planned one may never be written.
NewCustomer SalesImport::customerFor(const SalesEntry& e, const Loaded& f, SalesRun& run, Pass* pass,
                                     SalesPlan& plan) {
  CustomerImport customers(rt_, *f.doc);
  NewCustomer out;
  const std::pair<std::string, std::string> buyer = customers.identity();
  if (auto known = customers_.find(buyer); known != customers_.end()) {
    out.code = known->second;
    return out;
  }
  bool planned = false;
  if (std::optional<std::string> found = customers.find(pass ? &pass->customers : nullptr, &planned)) {
    if (!planned) customers_.emplace(buyer, *found);  // a planned one is not written yet
    out.code = *found;
    return out;
  }
  NewCustomer made;
  if (pass) {
    masterdata::PartyData party;
    std::optional<NewCustomer> next = customers.plan(pass->customers, party, plan.customerRecord);
    if (!next) {
      // No code free past the planned ones: those are written first.
      writeBatch(*pass);
      next = customers.plan(pass->customers, party, plan.customerRecord);
    }
    if (next) made = *next;
    else static_cast<common::Outcome&>(made) = common::Outcome::refused(kCustomerCodesExhausted);
    if (made.ok()) {
      pass->customers.add(party);
      plan.newCustomer = true;
      plan.splitWarning = made.splitWarning;
      return made;
    }
  } else {
    // Outside a pass the customer is written at once and reported in the run here; writeBatch's
    // outcomeOf therefore skips it, as counted.
    made = customers.create();
    if (made.ok()) {
      run.newCustomers.push_back(made.code);
      if (!made.splitWarning.empty()) run.splitWarnings.push_back(made.splitWarning);
      return made;
    }
  }
  if (std::optional<std::string> found = customers.find()) {  // made by another workstation meanwhile
    out.code = *found;
    return out;
  }
  static_cast<common::Outcome&>(out) =
      common::Outcome::refused(made.message + "\nImpossibile acquisire la fattura relativa al file\n" + e.fileName);
  return out;
}

// askOnLock false with lockSeconds 10 makes a locked journal fail the post after waiting, without
// asking the user. A document the journal already holds gets no rows here, only its register
// record.
journal::Posting SalesImport::posting(const SalesEntry& e, const Loaded& f, const SalesOptions& o, const SalesPlan& plan,
                                      bool& keyLost, const std::set<std::string>& held, std::string& key) {
  journal::Posting p;
  p.options.askOnLock = false;
  p.options.lockSeconds = 10;
  const std::string& type = o.setup.type;
  if (!plan.already) {
    const SalesRows rows(*f.doc, InvoiceFacts(*f.doc).bodies()[e.body - 1],
                         [&](const std::string& n) { return natureCode(rt_, n); });
    if (plan.newCustomer) {
      p.others.append("ana", plan.customerRecord.values);
      p.checks.push_back(plan.customerRecord.check);
    }
    // The invoice comes first in `documents`, and the payment, when there is one, follows it in
    // the same posting.
    p.documents.emplace_back();
    p.documents.back().added = rows.invoice(o.setup, e.date, plan.number, plan.customer);
    if (o.setup.warehouse)
      for (data::FieldValues& v : rows.warehouse(o.setup, e.date, plan.number, plan.customer))
        p.others.append("mag", std::move(v));
    if (!o.setup.paymentAccount.empty()) {
      // Its number is taken under the journal's locks; the one planned
      // names it in a refusal.
      journal::PostedDocument paid;
      paid.takeNumber = true;
      // The number from Numbering::next is only the planned one. takeNumber has the gateway take
      // the real number under its locks.
      paid.added = rows.payment(o.setup, e.date, plan.number,
                                journal::Numbering::next(rt_, o.setup.paymentType, e.date), plan.customer);
      p.documents.push_back(std::move(paid));
    }
  }
  // Registered but not in the journal: only the rows are posted, with no second register record.
  if (plan.registered) return p;
  const std::string progressive = InvoiceFacts(*f.doc).text("FatturaElettronicaHeader/DatiTrasmissione/ProgressivoInvio");
  key = registerKey(rt_, progressive, held);
  p.others.append("fel", registerRecord(e, f, type, plan.number, key));
  // `keyLost` is captured by reference and must outlive the post. The check returns "" when the
  // entry may be written. A taken key sets `keyLost`, which lets importOne try again. An already
  // registered document does not set it.
  p.checks.push_back([type, number = plan.number, key, &keyLost](Runtime& rt) -> std::string {
    if (issuedRecordOf(rt, type, number))
      return "La fattura " + type + " " + number + " \xE8 gi\xE0 nel registro delle fatture elettroniche.";
    if (!keyTaken(rt, key)) return "";
    keyLost = true;
    return "Il protocollo " + key + " del registro delle fatture elettroniche \xE8 gi\xE0 usato.";
  });
  return p;
}

common::Outcome SalesImport::planOne(const SalesEntry& e, const Loaded& f, const std::string& type,
                                     const std::string& number, SalesRun& run, SalesPlan& plan, Pass* pass) {
  plan.number = number;
  // Both lookups are made now, so a document written meanwhile by another workstation is caught
  // before planning.
  plan.registered = issuedRecordOf(rt_, type, number) != 0;
  plan.already = inJournal(rt_, e.date, type, number);
  if (plan.registered && plan.already) return common::Outcome::done();  // registered by another run
  // A customer is needed only for journal rows. When the journal already holds the document,
  // `customer` stays empty.
  if (!plan.already) {
    const NewCustomer customer = customerFor(e, f, run, pass, plan);
    if (!customer.ok()) return customer;
    plan.customer = customer.code;
  }
  return common::Outcome::done();
}

common::Outcome SalesImport::importOne(const SalesEntry& e, const Loaded& f, const SalesOptions& o,
                                       const std::string& number, SalesRun& run) {
  const std::string& type = o.setup.type;
  SalesPlan plan;
  if (common::Outcome planned = planOne(e, f, type, number, run, plan); !planned.ok()) return planned;
  // planOne returns done for a document that both tables already hold, so that case must be caught
  // again here.
  if (plan.registered && plan.already) return common::Outcome::done();
  // The register's key is checked under the journal's locks; when another
  // workstation took it meanwhile, the next free one is tried.
  common::Outcome out;
  // Each attempt builds the posting again, so registerKey asks the register afresh. For example,
  // if "00043" is taken on attempt 1, keyLost is set and attempt 2 gets the register's new next
  // key. Any other failure ends the loop at once.
  for (int attempt = 1; attempt <= kKeyAttempts; ++attempt) {
    bool keyLost = false;
    std::string key;
    journal::Posting p = posting(e, f, o, plan, keyLost, {}, key);
    out = journal::JournalGateway::post(rt_, p);
    if (out.ok() || !keyLost) break;
  }
  if (!out.ok() && issuedRecordOf(rt_, type, number) && inJournal(rt_, e.date, type, number))
    return common::Outcome::done();  // registered by another workstation meanwhile
  // An entry counts as imported only when it wrote journal rows; a register record alone does not
  // count.
  if (out.ok() && !plan.already) ++run.imported;
  return out;
}

// The DeflatedCopies service is used when it is registered and holds a memo for this path;
// otherwise the bytes are compressed by the shared packer.
std::string SalesImport::memoOf(const std::string& name, const std::string& bytes) {
  if (const DeflatedCopies* copies = rt_.findService<DeflatedCopies>())
    if (std::optional<std::string> memo = copies->memo(p_.folder + name, bytes)) return std::move(*memo);
  return packer_.pack(bytes);
}

common::Outcome SalesImport::moveFiles(const std::string& name, const std::string* bytes) {
  // The metadata file is looked up before the invoice moves. A failed invoice move returns before
  // the metadata file is touched, so it stays beside the invoice.
  const std::string meta = metadata().find(name);
  if (std::string why = done_->moveIn(p_.folder + name, bytes); !why.empty()) return common::Outcome::refused(why);
  if (DeflatedCopies* copies = rt_.findService<DeflatedCopies>()) copies->release(p_.folder + name);
  if (std::string why = meta.empty() ? "" : done_->moveIn(meta); !why.empty()) return common::Outcome::refused(why);
  return common::Outcome::done();
}

void SalesImport::writeBatch(Pass& pass) {
  // The planned state is taken and cleared before any writing, so the entry-by-entry retries below
  // start with no held numbers, keys or customers.
  std::vector<Pass::Planned> planned = std::move(pass.planned);
  pass.planned.clear();
  pass.numbers.clear();
  pass.keys.clear();
  pass.customers.clear();
  if (planned.empty()) return;
  // `counted`: the entry's import is counted already.
  auto outcomeOf = [&](const Pass::Planned& p, const common::Outcome& out, bool counted) {
    if (out.ok() && !p.plan.already && !counted) ++pass.run.imported;
    if (out.ok() && !counted && p.plan.newCustomer) {
      pass.run.newCustomers.push_back(p.plan.customer);
      if (!p.plan.splitWarning.empty()) pass.run.splitWarnings.push_back(p.plan.splitWarning);
    }
    if (!out.ok()) {
      pass.failed.insert(p.entry->fileName);
      pass.run.notices.push_back("Fattura n. " + trimmed(p.entry->number) + " del file " + p.entry->fileName +
                                 " non acquisita:\n" + out.message);
    }
    pass.finish(p.entry->fileName);
  };
  journal::PostResult result;
  // The outcome starts as refused, so a lone planned entry skips the merged post and goes through
  // importOne.
  common::Outcome out = common::Outcome::refused("");
  if (planned.size() > 1) {
    std::vector<journal::Posting> postings;
    for (Pass::Planned& p : planned) postings.push_back(std::move(p.posting));
    journal::Posting all = merged(postings);
    out = journal::JournalGateway::post(rt_, all, &result);
  }
  for (const Pass::Planned& p : planned) {
    // Once the merged post has written anything, every entry shares its outcome. Only a batch
    // refused before writing is retried one by one.
    if (out.ok() || result.written > 0) {
      // Written together; a failure while writing leaves each entry refused.
      outcomeOf(p, out, false);
      continue;
    }
    // `counted` is true here because importOne already counts the import, and a customer it
    // created was reported by customerFor.
    outcomeOf(p, importOne(*p.entry, pass.files.at(p.entry->fileName), pass.options, p.plan.number, pass.run), true);
  }
}

SalesRun SalesImport::import(const std::vector<SalesEntry>& entries, const SalesOptions& o, const common::Confirm& stop) {
  SalesRun run;
  customers_.clear();
  meta_.reset();
  done_.emplace(rt_, p_.done);
  // Each call starts with an empty customer cache and metadata index, and re-reads the done
  // folder.
  Pass pass{o, run, {}, {}, {}, {}, {}, {}, {}, false, {}};
  for (const SalesEntry& e : entries) ++pass.pending[e.fileName];
  // Once each chosen body of a file is done: its files move when all were
  // registered, and its document is released.
  pass.finish = [&](const std::string& name) {
    // A file moves only when all its chosen bodies are settled and none failed. A failed file
    // stays in the folder, though its loaded copy is still released.
    if (--pass.pending[name] > 0) return;
    auto held = pass.files.find(name);
    if (!pass.failed.count(name))
      if (common::Outcome moved = moveFiles(name, held == pass.files.end() ? nullptr : &held->second.bytes); !moved.ok())
        run.notices.push_back(moved.message);
    if (held != pass.files.end()) pass.files.erase(held);
  };
  const std::string& type = o.setup.type;
  for (const SalesEntry& e : entries) {
    auto it = pass.files.find(e.fileName);
    if (it == pass.files.end()) {
      Loaded f;
      std::string problem;
      // The batch is flushed before the notice so that notices keep the order of the entries. The
      // file is not kept, so its later entries try to read it again.
      if (!load(e.fileName, f, problem)) {
        writeBatch(pass);
        run.notices.push_back("Errore in lettura del file " + e.fileName + "\n" + problem);
        pass.failed.insert(e.fileName);
        continue;
      }
      it = pass.files.emplace(e.fileName, std::move(f)).first;
    }
    const std::optional<std::string> number = journalNumber(e.number, o.prefix, o.suffix);
    if (!number) {
      // This entry is out, but the entries before it are written before the user is asked. On yes
      // the loop ends, with nothing left planned.
      writeBatch(pass);
      pass.failed.insert(e.fileName);
      if (stop && stop("Rilevato numero fattura (" + trimmed(e.number) + ") incongruente nel file\n" + e.fileName +
                       "\n\nRivedere le regole di eliminazione dei caratteri\ndal numero fattura.\n\nSi vuole "
                       "interrompere l'acquisizione?")) {
        run.stopped = true;
        break;
      }
      pass.finish(e.fileName);
      continue;
    }
    // An entry never shares its number with one planned before it unwritten.
    if (pass.numbers.count(*number)) writeBatch(pass);
    SalesPlan plan;
    if (common::Outcome planned = planOne(e, it->second, type, *number, run, plan, &pass); !planned.ok()) {
      writeBatch(pass);
      pass.failed.insert(e.fileName);
      run.notices.push_back("Fattura n. " + trimmed(e.number) + " del file " + e.fileName + " non acquisita:\n" +
                            planned.message);
      pass.finish(e.fileName);
      continue;
    }
    if (plan.registered && plan.already) {
      pass.finish(e.fileName);
      continue;
    }
    std::string key;
    journal::Posting p = posting(e, it->second, o, plan, pass.keyLost, pass.keys, key);
    // A key is held only when a register record is planned for it.
    if (!plan.registered) pass.keys.insert(key);
    pass.numbers.insert(*number);
    pass.planned.push_back({&e, std::move(plan), std::move(p)});
    // A batch is written as soon as it reaches kBatch (64) entries.
    if (pass.planned.size() >= kBatch) writeBatch(pass);
  }
  // Writes whatever is still planned after the last entry or a stop.
  writeBatch(pass);
  return run;
}

}  // namespace kob::felimport
