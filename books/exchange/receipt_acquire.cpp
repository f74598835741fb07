// Acquiring receipts, metadata files and signed invoices into the register.
#include "books/exchange/receipt_acquire.h"

#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/exchange/document_view.h"
#include "books/exchange/receipt_name.h"
#include "books/exchange/receipt_store.h"
#include "books/exchange/register_session.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/bounded_read.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::exchange {

namespace {

constexpr const char* kWarning = "ATTENZIONE!!!!";
constexpr const char* kDone = "OPERAZIONE TERMINATA CON SUCCESSO";
constexpr const char* kNoProtocol = "Protocollo di invio non presente in archivio";
// Receipts, metadata and signed invoices are read within the bound of any
// file from outside.
constexpr uint64_t kMaxReceiptBytes = einvoice::XmlDocument::kMaxFileBytes;

}  // namespace

// The company's sender is upper-cased once; it is compared with each parsed name's sender and
// builds the file masks of massReceipts.
ReceiptAcquirer::ReceiptAcquirer(Runtime& rt, dbf::WorkArea& fel)
    : rt_(rt), fel_(fel), sender_(upperAscii(companySender(rt))) {}

// The progressive must be exactly 5 characters. An exact seek on "V" plus the progressive is
// confirmed against PROTINV, and on success it leaves fel_ on the issued invoice that document()
// and the stores work on.
bool ReceiptAcquirer::seekIssued(const std::string& progressive) {
  if (progressive.size() != 5) return false;
  fel_.setOrder(1);
  return fel_.seek(Value::text("V" + progressive), false, false) && !fel_.eof() &&
         upperAscii(fel_.text("PROTINV")) == progressive;
}

std::string ReceiptAcquirer::document() const {
  return trimmed(fel_.text("CAUS")) + " " + trimmed(fel_.text("NDOC"));
}

// A failed read shows its reason here, and callers take an empty result as failure.
std::optional<std::string> ReceiptAcquirer::read(const std::string& path) {
  files::BoundedRead r = files::readBounded(rt_.service<files::FileSystem>(), path, kMaxReceiptBytes);
  if (!r.ok()) forms::msgStop(rt_, r.reason, "ERRORE");
  return std::move(r.bytes);
}

// RICFTELET step 5 and 6, RICFTELETA step 3.
bool ReceiptAcquirer::storeAsked(const std::string& kind, const std::string& bytes, bool fillSdi) {
  // An existing receipt of the same kind is replaced only after the user answers yes; a no leaves
  // the record untouched. The print question comes after the store, and its answer does not change
  // the true result.
  if (ReceiptStore::holds(fel_, kind) &&
      !forms::msgNoYes(rt_, "Sovrascrivere la ricevuta della fattura " + document() + "?",
                       "ATTENZIONE: RICEVUTA GIA' PRESENTE"))
    return false;
  if (!common::tell(rt_, ReceiptStore::store(rt_, fel_, kind, bytes, fillSdi))) return false;
  forms::msgInfo(rt_, "Acquisita la ricevuta della fattura " + document(), kDone);
  if (forms::msgNoYes(rt_, "Stampo la ricevuta?")) (void)DocumentView(rt_).receipt(bytes, kind);
  return true;
}

// The sender, the protocol and the kind are all checked before the file is read. "MT" belongs to
// received invoices, so it is refused here.
bool ReceiptAcquirer::issuedReceipt(const std::string& path) {
  const ReceiptName name = ReceiptName::parse(path);
  if (name.sender != sender_) {
    forms::msgExclamation(rt_, "Ricevuta non riferita all'azienda corrente", kWarning);
    return false;
  }
  if (!seekIssued(name.progressive)) {
    forms::msgExclamation(rt_, kNoProtocol, kWarning);
    return false;
  }
  if (name.kind == "MT" || ReceiptName::slot(name.kind) == ReceiptSlot::kNone) {
    forms::msgStop(rt_, "Tipo ricevuta non previsto", "ERRORE");
    return false;
  }
  const std::optional<std::string> bytes = read(path);
  return bytes && storeAsked(name.kind, *bytes, true);
}

bool ReceiptAcquirer::massReceipts() {
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt_).ensure("ricevute/", problem);
  if (folder.empty()) {
    forms::msgStop(rt_, problem, "ERRORE");
    return false;
  }
  std::vector<uint32_t> waiting;
  fel_.setOrder(1);
  // A record is waiting when either its delivery receipt or its outcome receipt is empty. Record
  // numbers are gathered first, and each record is then reached again with goTo.
  for (bool ok = fel_.seek(Value::text("V"), true, false); ok && !fel_.eof() && fel_.text("TIPO") == "V";
       ok = fel_.skip(1))
    if (fel_.text("RICINV").empty() || fel_.text("RICESITO").empty()) waiting.push_back(fel_.recno());
  // With nothing waiting, or when the user answers no, the result is true and nothing is read.
  if (waiting.empty() || !forms::msgYesNo(rt_, "Procedo con l'acquisizione delle ricevute?")) return true;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  for (uint32_t rec : waiting) {
    fel_.goTo(rec);
    const std::string mask = sender_ + "_" + fel_.text("PROTINV") + "_??_*";
    for (const files::DirEntry& e : fs.list(folder, mask)) {
      if (e.isDir) continue;
      const ReceiptName name = ReceiptName::parse(e.name);
      // One unrecognised file stops the whole run with false; receipts stored before it stay
      // stored.
      if (name.kind == "MT" || ReceiptName::slot(name.kind) == ReceiptSlot::kNone) {
        forms::msgStop(rt_,
                       "File non riconosciuto come ricevuta:\n\n" + e.name +
                           "\n\neliminare il file dalla cartella ricevute\nper continuare l'acquisizione",
                       "ERRORE");
        return false;
      }
      // The record is positioned again before each file, since the previous store worked on fel_.
      fel_.goTo(rec);
      const bool kindBlank =
          trimmed(fel_.text(ReceiptName::slot(name.kind) == ReceiptSlot::kOutcome ? "TIPESI" : "TIPINV")).empty();
      // A receipt already held is skipped only when its type field is filled; a held slot with a
      // blank type is stored again.
      if (ReceiptStore::holds(fel_, name.kind) && !kindBlank) continue;
      const files::BoundedRead read = files::readBounded(fs, folder + e.name, kMaxReceiptBytes);
      if (!read.ok()) {
        forms::msgStop(rt_, read.reason, "ERRORE");
        continue;
      }
      // A failed read or store moves on to the next file, so the run still ends with true. A
      // failed store is shown only when it has not been shown already.
      if (common::Outcome out = ReceiptStore::store(rt_, fel_, name.kind, *read.bytes, true); !out.ok() && out.untold())
        forms::msgStop(rt_, e.name + ":\n" + out.message, "ERRORE");
    }
  }
  return true;
}

// A signed file replaces the stored invoice only when its signature verifies
// over the stored invoice itself; an untrusted signer is taken after the
// question (the register's line says it is not verified).
bool ReceiptAcquirer::signatureTaken(const std::string& base, const std::string& bytes,
                                     const std::optional<std::string>& stored) {
  // The checks run in this order: a broken signature is refused, then a file with no readable
  // invoice, then one whose invoice differs from the stored one (also refused when nothing is
  // stored). An untrusted signer is taken only when the user accepts it.
  const einvoice::Signature sig =
      einvoice::SignedEnvelope::verify(bytes, einvoice::SignedEnvelope::trustFile(rt_));
  if (sig.state == einvoice::Signature::State::Invalid) {
    forms::msgStop(rt_, "La firma del file " + base +
                            " non \xE8 valida:\nil contenuto \xE8 stato alterato o la firma \xE8 danneggiata.", "ERRORE");
    return false;
  }
  if (!sig.signedContent() || !einvoice::SignedEnvelope::invoiceXml(bytes)) {
    forms::msgStop(rt_, "Il file " + base + "\nnon contiene una fattura firmata leggibile", "ERRORE");
    return false;
  }
  const std::optional<std::string> storedXml = stored ? einvoice::SignedEnvelope::invoiceXml(*stored) : std::nullopt;
  if (!storedXml || !einvoice::SignedEnvelope::holdsInvoice(bytes, *storedXml)) {
    forms::msgStop(rt_, "Il file " + base + "\nnon contiene la fattura " + document() +
                            " memorizzata nel registro:\nla fattura firmata non viene acquisita.", "ERRORE");
    return false;
  }
  return sig.state != einvoice::Signature::State::Untrusted ||
         einvoice::SignedEnvelope::acceptUntrusted(rt_, base, sig.signer);
}

bool ReceiptAcquirer::signedInvoice(const std::string& path) {
  const std::string base = einvoice::FileNames::baseName(path);
  const ReceiptName name = ReceiptName::parse(base);
  if (name.sender != sender_) {
    forms::msgExclamation(rt_, "Fattura non riferita all'azienda corrente", kWarning);
    return false;
  }
  // Only the first 5 characters of the name's progressive are used to find the issued invoice.
  if (!seekIssued(name.progressive.substr(0, 5))) {
    forms::msgExclamation(rt_, kNoProtocol, kWarning);
    return false;
  }
  const std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel_);
  // The overwrite question is asked only when the stored file is already signed.
  if (stored && einvoice::SignedEnvelope::isSigned(*stored) &&
      !forms::msgNoYes(rt_, "Sovrascrivere il file della fattura " + document() + "?",
                       "ATTENZIONE: FATTURA FIRMATA GIA' PRESENTE"))
    return false;
  const std::optional<std::string> bytes = read(path);
  if (!bytes || !signatureTaken(base, *bytes, stored)) return false;
  if (!common::tell(rt_, ReceiptStore::storeSigned(rt_, fel_, base, *bytes))) return false;
  forms::msgInfo(rt_, "Acquisita la fattura firmata " + document(), kDone);
  return true;
}

// This works on the register's current record without a seek. The file name must start with
// NOMEFILE up to its first dot, so an empty NOMEFILE always refuses.
bool ReceiptAcquirer::receivedMetadata(const std::string& path) {
  const std::string stored = trimmed(fel_.text("NOMEFILE"));
  const std::string invoiceBase = stored.substr(0, stored.find('.'));
  const ReceiptName name = ReceiptName::parse(path);
  if (invoiceBase.empty() || !ReceiptName::startsWith(name.base, invoiceBase)) {
    forms::msgExclamation(rt_, "Ricevuta non riferita alla fattura corrente", kWarning);
    return false;
  }
  if (name.kind != "MT") {
    forms::msgStop(rt_, "Tipo ricevuta non previsto", "ERRORE");
    return false;
  }
  const std::optional<std::string> bytes = read(path);
  // Metadata are stored with fillSdi false, unlike the receipts of issued invoices.
  return bytes && storeAsked("MT", *bytes, false);
}

namespace {

// The work subfolder is created when it is missing. If that fails, the problem is shown and
// nothing is offered to choose.
std::optional<std::string> choose(Runtime& rt, const char* title, const char* sub, const char* extension) {
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt).ensure(sub, problem);
  if (folder.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return std::nullopt;
  }
  return forms::chooseFile(rt, {title, folder, extension});
}

}  // namespace

void registerReceiptAcquisition(Runtime& rt) {
  rt.functions().add("RICFTELET", [](Runtime& rt, Args&) {
    RegisterSession s(rt);
    if (!s.open()) return Value::logical(false);
    const std::optional<std::string> path = choose(rt, "Seleziona ricevuta", "ricevute/", "xml");
    return Value::logical(path && ReceiptAcquirer(rt, s.fel()).issuedReceipt(*path));
  });
  rt.functions().add("FTELACQMASRIC", [](Runtime& rt, Args&) {
    RegisterSession s(rt);
    return Value::logical(s.open() && ReceiptAcquirer(rt, s.fel()).massReceipts());
  });
  rt.functions().add("FTELFIRMATA", [](Runtime& rt, Args&) {
    RegisterSession s(rt);
    if (!s.open()) return Value::logical(false);
    bool any = false;
    // Files are asked for until the chooser returns nothing, and each one gets a new acquirer on
    // the same open register. The result is true when at least one file was taken.
    while (const std::optional<std::string> path = choose(rt, "Seleziona fattura firmata", "", "p7m"))
      any |= ReceiptAcquirer(rt, s.fel()).signedInvoice(*path);
    return Value::logical(any);
  });
  // The purchase register's key: works on the current record of the open register.
  rt.functions().add("RICFTELETA", [](Runtime& rt, Args&) {
    // No session is opened here; the register must already be open and positioned on a record.
    dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
    if (!fel || fel->eof()) return Value::logical(false);
    const std::optional<std::string> path = choose(rt, "Seleziona ricevuta", "ricevute/", "xml");
    return Value::logical(path && ReceiptAcquirer(rt, *fel).receivedMetadata(*path));
  });
}

}  // namespace kob::exchange
