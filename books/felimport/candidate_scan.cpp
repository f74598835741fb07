// The candidate received invoices of a folder.
#include "books/felimport/candidate_scan.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/previous_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "books/felimport/file_amounts.h"
#include "books/felimport/invoice_facts.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/supplier_import.h"
#include "books/invoices/duplicate_check.h"
#include "books/invoices/received_register.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::felimport {

// One invoice file read and parsed in the first pass of run, kept until the second pass decides
// what happens to it.
struct CandidateScan::Loaded {
  std::string name;
  Ref<einvoice::XmlDocument> doc;
  std::optional<std::string> untrustedSigner;  // a signed file whose signer is not trusted
  std::string hash;                            // SHA-256 of the file as received
};

namespace {

// Whether the register (last year's with `previous`) holds a received
// document of that file, under its name or its name without a prefix.
bool inReceivedRegister(Runtime& rt, const std::string& name, bool previous) {
  // The name without a prefix is searched only when it differs, so a plain name costs one register
  // search, not two.
  const std::string plain = MetadataFile::comparisonName(name);
  return einvoice::FelRegister::searchForName(rt, name, "A", previous) ||
         (plain != name && einvoice::FelRegister::searchForName(rt, plain, "A", previous));
}

// Starts with a newline so the exclusion reads as its own line under whatever problem precedes it.
const char* const kLeftOut = "\nIl file viene escluso dalla lista di acquisizione.";

// A file's name in a message: the program's code page, on one line.
std::string shown(const std::string& name) { return einvoice::FileNames::shown(name); }

// The date text of the first body whose date is not a day that exists; "" when all are.
std::string badDate(const InvoiceFacts& facts, const std::vector<xml::Node>& bodies) {
  // The first impossible date stops the loop, so a file with several bad bodies reports only one
  // date.
  for (xml::Node b : bodies) {
    const std::string text = facts.text("DatiGenerali/DatiGeneraliDocumento/Data", b);
    if (!einvoice::xsDate(text)) return text;
  }
  return "";
}

// The comparison ignores case, so "A.P7M" qualifies; the size test refuses a name that is nothing
// but the extension.
bool invoiceName(const std::string& name) {
  const std::string l = lowerAscii(name);
  return l.size() > 4 && (l.ends_with(".xml") || l.ends_with(".p7m"));
}

}  // namespace

// Builds a fixed-width list line: the date as dd/mm/yyyy, the number right-aligned in 20 columns,
// the supplier cut or padded to 40, then the total rounded half away from zero to 2 decimals and
// shaped by the picture.
std::string CandidateScan::displayLine(Runtime& rt, const Candidate& c) {
  int y = 0, m = 0, d = 0;
  c.invoiceDate.ymd(y, m, d);
  char date[16];
  std::snprintf(date, sizeof(date), "%02d/%02d/%04d", d, m, y);
  // Cut to 20 first so the padding below never underflows; e.g. a 7-character number gets 13
  // leading spaces.
  std::string number = trimmed(c.number).substr(0, 20);
  const std::string total =
      stdlib::transformText(rt, Value::number(roundHalfAway(c.total, 2), 12, 2), Picture::parse("@E 999,999,999.99"));
  return std::string(date) + " " + std::string(20 - number.size(), ' ') + number + " " +
         padRight(c.supplier.substr(0, 40), 40) + " " + total;
}

// Deletes the invoice from the import folder and, when a metadata file was paired with it, that
// one too. If the invoice cannot be deleted, a notice is added and the metadata file is left
// alone.
void CandidateScan::exclude(const std::string& name, ScanResult& r) {
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  std::error_code ec;
  if (!fs.eraseIfPresent(s_.folder + name, ec)) {
    r.notices.push_back("Impossibile eliminare il file " + shown(name) + "\n" + files::italianMessage(ec));
    return;
  }
  // Only a deletion that went through is listed in erased.
  r.erased.push_back(name);
  const std::string key = MetadataFile::comparisonName(name);
  if (auto it = metaOf_.find(key); it != metaOf_.end()) {
    if (fs.eraseIfPresent(it->second, ec)) r.erased.push_back(nameOf(it->second));
    // The pairing is dropped so a later exclude under the same comparison name finds no metadata
    // file to erase.
    metaOf_.erase(it);
  }
}

// The file stays in the folder and out of the list; an empty message hides it without a notice.
void CandidateScan::hide(const std::string& name, const std::string& message, ScanResult& r) {
  if (!message.empty()) r.notices.push_back(message);
  r.hidden.push_back(name);
}

// Matches when the company VAT equals the buyer's VAT or fiscal code, or when both fiscal codes
// are non-empty and equal. Empty company values never match.
bool CandidateScan::recipientIsCompany(const Loaded& f) const {
  const InvoiceFacts facts(*f.doc);
  const std::string vat = facts.buyerVat(), cf = facts.buyerFiscalCode();
  const std::string ownVat = trimmed(s_.companyVat), ownCf = trimmed(s_.companyFiscalCode);
  if (!ownVat.empty() && (vat == ownVat || cf == ownVat)) return true;
  return !ownCf.empty() && !cf.empty() && cf == ownCf;
}

// The bodies of a file of several invoices that repeat the number (and
// year) of an earlier body of the same file: only one purchase of a number
// may be registered, so each is named and none of them is offered.
std::set<size_t> CandidateScan::repeatedNumbers(const Loaded& f, const std::vector<xml::Node>& bodies,
                                                ScanResult& r) const {
  // The key joins the trimmed number and the year, e.g. "12|2024". emplace keeps the 1-based index
  // of the first body with that key, so a later body is marked and its notice names the earlier
  // one.
  const InvoiceFacts facts(*f.doc);
  std::map<std::string, size_t> first;
  std::set<size_t> repeated;
  const std::string of = std::to_string(bodies.size());
  // Runs only for files of two or more bodies, since a single body cannot repeat.
  for (size_t b = 0; b < bodies.size() && bodies.size() > 1; ++b) {
    const std::string number = trimmed(facts.number(bodies[b]));
    const auto [at, fresh] = first.emplace(number + "|" + std::to_string(facts.date(bodies[b]).year()), b + 1);
    if (fresh) continue;
    repeated.insert(b + 1);
    r.notices.push_back("Il file " + shown(f.name) + " contiene " + of + " fatture:\nla fattura n. " + shown(number) +
                        " (" + std::to_string(b + 1) + "/" + of + ") ha lo stesso numero della fattura (" +
                        std::to_string(at->second) + "/" + of + ")\ne non pu\xF2 essere registrata: non viene "
                        "proposta.\nIl file resta nella cartella.");
  }
  return repeated;
}

// Returns true when the file needs nothing more (excluded, hidden or attached) and false when
// addInvoice should offer its bodies. For a file of several bodies, it records in registered_ the
// 1-based bodies addInvoice must skip.
bool CandidateScan::registeredByHand(const Loaded& f, const std::vector<xml::Node>& bodies, bool inRegister,
                                     ScanResult& r) {
  const InvoiceFacts facts(*f.doc);
  const std::set<size_t> repeated = repeatedNumbers(f, bodies, r);
  // With no supplier found, no body is looked up, so held stays empty and the single-body path
  // returns false.
  const std::optional<std::string> supplier = SupplierImport(rt_, *f.doc).find();
  std::set<size_t> held;
  std::optional<std::string> holder;
  bool everyOneFiled = true;  // every body held by a purchase whose entry has its file
  for (size_t b = 0; supplier && b < bodies.size(); ++b) {
    if (repeated.count(b + 1)) continue;
    const std::string number = facts.number(bodies[b]);
    std::optional<std::string> doc = invoices::DuplicateCheck::holder(rt_, *supplier, number, facts.date(bodies[b]), 0);
    if (!doc) continue;
    held.insert(b + 1);
    holder = doc;
    // The holder is split as its first two characters and what follows its fourth, e.g. "AB/123"
    // gives "AB" and "123". A holder shorter than 4 gives record 0.
    const uint32_t record =
        doc->size() < 4 ? 0 : einvoice::FelRegister::recordOf(rt_, "A", doc->substr(0, 2), doc->substr(3));
    // One held body without a register record or without a stored file keeps the whole file in the
    // folder later.
    if (record == 0 || !invoices::ReceivedRegister::storedFileName(rt_, record)) everyOneFiled = false;
    // Said only for a file not yet in the register; a registered file's bodies are expected to be
    // held.
    if (bodies.size() > 1 && !inRegister)
      r.notices.push_back("Il file " + shown(f.name) + " contiene " + std::to_string(bodies.size()) +
                          " fatture:\nla fattura n. " + shown(number) + " (" + std::to_string(b + 1) + "/" +
                          std::to_string(bodies.size()) + ") \xE8 gi\xE0 registrata (documento " + *doc +
                          ")\ne non viene proposta.");
  }
  // left is held plus repeated. If some body is in neither, false lets addInvoice offer those,
  // skipping the rest.
  if (bodies.size() > 1) {
    std::set<size_t> left = held;
    left.insert(repeated.begin(), repeated.end());
    registered_[f.name] = left;
    if (left.size() < bodies.size()) return false;
    // Nothing left to offer: the file goes only when each of its invoices
    // was registered from it; otherwise it stays, and is said.
    if (inRegister && repeated.empty() && everyOneFiled)
      exclude(f.name, r);
    else if (inRegister && repeated.empty())
      hide(f.name, "Le fatture del file " + shown(f.name) + " sono gi\xE0 tutte registrate, non tutte con il file:\n"
                   "il file resta nella cartella.", r);
    else
      r.hidden.push_back(f.name);
    return true;
  }
  // Single body: it needs a holder long enough to split as above, and a register record, before
  // anything is done.
  if (held.empty() || !holder || holder->size() < 4) return false;
  const uint32_t record = einvoice::FelRegister::recordOf(rt_, "A", holder->substr(0, 2), holder->substr(3));
  if (record == 0) return false;
  // A purchase that already carries a stored file makes this file a duplicate: it is hidden and
  // listed, and never replaces the stored one.
  if (std::optional<std::string> stored = invoices::ReceivedRegister::storedFileName(rt_, record)) {
    hide(f.name, "Il file " + shown(f.name) + " riguarda la fattura n. " + shown(facts.number(bodies.front())) +
                     "\ngi\xE0 registrata (documento " + *holder + ") con il file " + *stored +
                     ".\nFile duplicato: non sostituisce quello registrato." + kLeftOut, r);
    r.duplicates.push_back(f.name);
    return true;
  }
  // Otherwise the file is attached to the existing purchase, with the exchange identifier and
  // acceptance read from its metadata file. With no metadata entry, the default Candidate's fields
  // are passed.
  const std::string key = MetadataFile::comparisonName(f.name);
  const Candidate& meta = metaData_[key];
  if (common::tell(rt_, invoices::ReceivedRegister::complete(rt_, record, {s_.folder + f.name, meta.sdiId, meta.accepted})))
    r.attached.push_back(f.name);
  else
    r.hidden.push_back(f.name);
  return true;
}

// Returns the invoice XML: the bytes themselves for a plain file, the envelope's content for a
// .p7m. Each failure hides the file and gives nullopt.
std::optional<std::string> CandidateScan::invoiceText(const std::string& name, std::optional<std::string>& signer,
                                                      std::string& hash, ScanResult& r) {
  std::string problem;
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt_, s_.folder + name, problem);
  if (!bytes) {
    hide(name, problem + kLeftOut, r);
    return std::nullopt;
  }
  if (bytes->empty()) {
    hide(name, "Il file " + shown(name) + " \xE8 vuoto." + kLeftOut, r);
    return std::nullopt;
  }
  // Hashed as received, before unwrapping, so it can later be compared with what the metadata file
  // declares.
  hash = einvoice::sha256Hex(*bytes);
  // The extension decides, not the content: a .xml name is returned as read.
  if (!lowerAscii(name).ends_with(".p7m")) return bytes;
  const einvoice::Signature sig = einvoice::SignedEnvelope::verify(*bytes, einvoice::SignedEnvelope::trustFile(rt_));
  // Invalid stops the file. Untrusted goes on but records the signer so run can ask about it
  // later; other states pass.
  if (sig.state == einvoice::Signature::State::Invalid) {
    hide(name, "La firma del file " + shown(name) + " non \xE8 valida:\nil contenuto \xE8 stato alterato o la firma \xE8 danneggiata." +
                   kLeftOut, r);
    return std::nullopt;
  }
  if (sig.state == einvoice::Signature::State::Untrusted) signer = sig.signer;
  std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(*bytes);
  if (!xml) hide(name, "Errore in lettura del file " + shown(name) + ":\n" + einvoice::kNoXmlInEnvelope + kLeftOut, r);
  return xml;
}

// A year of 0 or less means no working year, and an empty date is never later. Used per body, so
// only that body is dropped while the others are still offered.
bool CandidateScan::laterYearSaid(const std::string& name, const InvoiceFacts& facts,
                                  const std::vector<xml::Node>& bodies, size_t b, ScanResult& r) {
  const Date date = facts.date(bodies[b]);
  if (date.empty() || s_.year <= 0 || date.year() <= s_.year) return false;
  r.notices.push_back("Il file " + shown(name) + " contiene " + std::to_string(bodies.size()) + " fatture:\nla fattura n. " +
                      shown(facts.number(bodies[b])) + " (" + std::to_string(b + 1) + "/" + std::to_string(bodies.size()) +
                      ") \xE8 stata emessa nell'esercizio successivo\ne non viene proposta.");
  return true;
}

// The body index is 1-based, as numberClash takes it; the first clash hides the whole file.
bool CandidateScan::numberClashSaid(const Loaded& f, const std::vector<xml::Node>& bodies, ScanResult& r) {
  for (size_t b = 1; b <= bodies.size(); ++b)
    if (const std::string clash = FileAmounts::numberClash(rt_, *f.doc, bodies, b, f.name); !clash.empty()) {
      hide(f.name, clash + kLeftOut, r);
      return true;
    }
  return false;
}

// A hook in the settings, when set, answers instead of SignedEnvelope::acceptUntrusted.
bool CandidateScan::signerAccepted(const std::string& name, const std::string& signer) {
  if (s_.acceptSigner) return s_.acceptSigner(name, signer);
  return einvoice::SignedEnvelope::acceptUntrusted(rt_, name, signer);
}

// Adds one candidate for each body that is neither held nor of a later year. For a single-body
// file registered_ gives an empty set, so its body is offered.
void CandidateScan::addInvoice(const Loaded& f, ScanResult& r) {
  const InvoiceFacts facts(*f.doc);
  const std::vector<xml::Node> bodies = facts.bodies();
  const std::set<size_t>& held = registered_[f.name];
  for (size_t b = 0; b < bodies.size(); ++b) {
    if (held.count(b + 1)) continue;
    if (laterYearSaid(f.name, facts, bodies, b, r)) continue;
    Candidate c;
    const std::string key = MetadataFile::comparisonName(f.name);
    // Metadata values come first; a candidate given in the settings for the same file replaces
    // them whole. The per-body fields below are always overwritten.
    if (auto it = metaData_.find(key); it != metaData_.end()) c = it->second;
    if (auto it = std::find_if(s_.given.begin(), s_.given.end(), [&](const Candidate& g) { return g.fileName == f.name; });
        it != s_.given.end())
      c = *it;
    c.fileName = f.name;
    c.body = b + 1;
    c.bodies = bodies.size();
    c.invoiceDate = facts.date(bodies[b]);
    c.number = facts.number(bodies[b]);
    c.total = facts.total(bodies[b]);
    c.supplier = facts.supplierName();
    // Marks an invoice dated before the working year; with no year set it is false.
    c.earlierYear = s_.year > 0 && !c.invoiceDate.empty() && c.invoiceDate.year() < s_.year;
    c.display = displayLine(rt_, c);
    r.entries.push_back(c);
  }
}

// Two passes: first every file is read, so metadata files are known before the invoices they name
// are judged; then each invoice goes through the checks in order, and the first that applies
// decides the file.
ScanResult CandidateScan::run(const std::vector<std::string>& fileNames) {
  ScanResult r;
  std::vector<std::string> names;
  // Sorted so files are read, and notices added, in name order.
  for (const std::string& n : fileNames)
    if (invoiceName(n)) names.push_back(n);
  std::sort(names.begin(), names.end());

  // Read everything first: the metadata files say which invoice they belong to.
  std::vector<Loaded> invoices;
  for (const std::string& name : names) {
    std::optional<std::string> signer;
    std::string hash;
    std::optional<std::string> xml = invoiceText(name, signer, hash, r);
    if (!xml) continue;
    auto doc = makeRef<einvoice::XmlDocument>();
    std::string problem;
    if (!doc->parse(*xml, problem)) {
      hide(name, "Errore in lettura del file " + shown(name) + ":\n" + problem + kLeftOut, r);
      continue;
    }
    // A parsed file without an invoice header is taken as a metadata file. Its data are keyed by
    // the comparison name of the invoice it names, so that invoice meets them under a prefixed or
    // plain name.
    if (!doc->first("FatturaElettronicaHeader")) {
      std::optional<Metadata> m = MetadataFile::parse(*xml);
      // Anything else without a header is refused as badly formed.
      if (m && m->form != Metadata::Form::None) {
        const std::string invoice = MetadataFile::comparisonName(m->fileName);
        metaOf_[invoice] = s_.folder + name;
        Candidate& c = metaData_[invoice];
        c.metaPath = s_.folder + name;
        c.sdiId = m->sdiId;
        c.accepted = m->accepted;
        metaFile_[invoice] = {name, *m};
        continue;
      }
      hide(name, "Formato del file " + shown(name) + " non corretto." + kLeftOut, r);
      continue;
    }
    invoices.push_back({name, doc, signer, hash});
  }

  // A package holding an invoice of another recipient is refused whole,
  // before anything is asked about its files.
  if (s_.fromPackage) {
    // From a package, one invoice for another recipient refuses all of it; notices and hidden
    // files from the first pass stay in the result.
    auto foreign = std::find_if(invoices.begin(), invoices.end(), [&](const Loaded& f) { return !recipientIsCompany(f); });
    if (foreign != invoices.end()) {
      r.entries.clear();
      r.packageRefused = true;
      r.notices.push_back("Il destinatario della fattura " + shown(foreign->name) +
                          "\nnon coincide con la ditta corrente:\nil pacchetto non viene acquisito.");
      return r;
    }
  }
  einvoice::PreviousRegister previous(rt_);
  for (const Loaded& f : invoices) {
    const InvoiceFacts facts(*f.doc);
    // A file that is not the one its metadata file speaks of is not taken
    // under the identifier the metadata give.
    if (auto meta = metaFile_.find(MetadataFile::comparisonName(f.name)); meta != metaFile_.end()) {
      // Gives the reason text when the file's name or hash is not what the metadata file declares,
      // or an empty text when it is.
      const std::string why = MetadataFile::hashMismatch(meta->second.second, meta->second.first, f.name, f.hash);
      if (!why.empty()) {
        hide(f.name, why + kLeftOut, r);
        continue;
      }
    }
    // Outside a package a foreign invoice is asked about one by one: erase it with its metadata
    // file, or leave it in the folder.
    if (!recipientIsCompany(f)) {
      const bool erase = s_.eraseForeign ? s_.eraseForeign(f.name)
                                         : forms::msgYesNo(rt_,
                                                           "Il destinatario della fattura " + shown(f.name) +
                                                               "\nnon coincide con la ditta corrente.\n\n\nEliminare "
                                                               "il file, e l'eventuale file metadati associato,\ndalla "
                                                               "cartella di importazione?",
                                                           "ATTENZIONE");
      if (erase)
        exclude(f.name, r);
      else
        r.hidden.push_back(f.name);
      continue;
    }
    if (f.untrustedSigner && !signerAccepted(f.name, *f.untrustedSigner)) {
      hide(f.name, "Firma del file " + shown(f.name) + " non verificata: il file non viene acquisito." + kLeftOut, r);
      continue;
    }
    const std::vector<xml::Node> bodies = facts.bodies();
    if (const std::string bad = badDate(facts, bodies); !bad.empty()) {
      hide(f.name, "La data della fattura nel file " + shown(f.name) + " ('" + shown(bad) + "') non \xE8 valida." + kLeftOut, r);
      continue;
    }
    // A single-body file already in this year's register is deleted from the folder without a
    // notice.
    const bool inRegister = inReceivedRegister(rt_, f.name, false);
    if (bodies.size() <= 1 && inRegister) {
      exclude(f.name, r);
      continue;
    }
    // The first body's date alone decides the year checks for the whole file.
    const Date date = bodies.empty() ? Date() : facts.date(bodies.front());
    if (!date.empty() && s_.year > 0 && date.year() > s_.year) {
      hide(f.name, "La fattura relativa al file " + shown(f.name) + "\n\xE8 stata emessa nell'esercizio successivo." + kLeftOut, r);
      continue;
    }
    // An earlier-year file already in last year's register is handled here and goes no further.
    if (!date.empty() && s_.year > 0 && date.year() < s_.year && inReceivedRegister(rt_, f.name, true)) {
      // A file of several invoices stays: which of them were registered
      // last year is not known here.
      if (bodies.size() <= 1)
        exclude(f.name, r);
      else
        hide(f.name, "Il file " + shown(f.name) + " contiene " + std::to_string(bodies.size()) +
                         " fatture ed \xE8 gi\xE0 nel registro dell'esercizio precedente:\nnon viene proposto e "
                         "resta nella cartella.", r);
      continue;
    }
    // The number clash is checked before the register look-up, and only a file that passes both
    // reaches addInvoice.
    if (numberClashSaid(f, bodies, r)) continue;
    if (registeredByHand(f, bodies, inRegister, r)) continue;
    addInvoice(f, r);
  }
  // stable_sort keeps name and body order among invoices of the same date.
  std::stable_sort(r.entries.begin(), r.entries.end(),
                   [](const Candidate& a, const Candidate& b) { return a.invoiceDate < b.invoiceDate; });
  return r;
}

}  // namespace kob::felimport
