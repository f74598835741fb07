// The e-invoice data form: its variables, its run and the values read back.
#include "books/fatturapa/fpa_form.h"

#include "books/common/journal_row.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/nso_order.h"
#include "books/einvoice/xml_paths.h"
#include "books/einvoice/work_folders.h"
#include "books/fatturapa/form_variables.h"
#include "books/fatturapa/fpa_form_fields.h"
#include "books/fatturapa/table_seek.h"
#include "platform/files/bounded_read.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

using common::MovField;

namespace {

// An attachment travels in base64 inside the invoice: its bytes stay within
// the bound that keeps the whole file readable.
constexpr uint64_t kMaxAttachmentBytes = 16u * 1024u * 1024u;

// The link's four items are the type padded to 2, the number padded to 6, the current year as
// text, and an empty date. linkPart and linkDate read these positions, and read() compares item 2
// with today's year.
Value emptyLink() {
  return Value::array({padded("", 2), padded("", 6), Value::text(std::to_string(Date::today().year())), Value::date(Date())});
}

// The result is empty when the value is not an array, is too short, or holds no text at `i`.
// Otherwise the item comes back trimmed.
std::string linkPart(const Value& link, size_t i) {
  const ArrayData* a = link.asArray();
  if (!a || a->items.size() <= i || !a->items[i].isText()) return "";
  return trimmed(a->items[i].textCopy());
}

// The date is taken only from a fourth item that is a date; anything else gives an empty Date.
Date linkDate(const Value& link) {
  const ArrayData* a = link.asArray();
  if (!a || a->items.size() < 4 || !a->items[3].isDate()) return Date();
  return a->items[3].asDate();
}

// The date of a document of this year's journal (its header row, tag mov3).
Date journalDate(Runtime& rt, const std::string& type, const std::string& number) {
  // The key has 8 characters: the type padded to 2, then the number padded to 6. The result is
  // empty when the table does not open or no header row matches.
  Seek mov(rt, "mov");
  if (!mov.open() || !mov.find(3, padRight(type, 2) + padRight(number, 6))) return Date();
  return mov.date(MovField::kDate);
}

// Moves the register to the invoice's record and overwrites what declare() set with the values the
// record keeps. Nothing here restores the register's previous record.
void declareIssued(Runtime& rt, uint32_t issued, bool self) {
  Seek fel(rt, "fel");
  if (!fel.open()) return;
  fel.area().goTo(issued);
  rt.service<Variables>().assign("FEL_NOTE", padded(fel.text("DESCR"), 40));
  rt.service<Variables>().assign("FEL_DETTAGLIO", padded(fel.text("DETTAGLIO"), 100));
  const double stamp = fel.number("BOLLI");
  // A signed BOLLI holds both the kind and the amount. For example, -2 gives "F" with 2.00, 2
  // gives "S" with 2.00, and 0 gives "N".
  rt.service<Variables>().assign("FEL_FBOLLI", Value::text(stamp > 0 ? "S" : stamp < 0 ? "F" : "N"));
  rt.service<Variables>().assign("FEL_IBOLLI", Value::number(stamp < 0 ? -stamp : stamp, 6, 2));
  // PROT_INVIO keeps the number the generation gives: the record's own, or
  // the next free one after a refusal, which is sent today.
  const bool renumbered = trimmed(fel.text("PROTINV")) != trimmedVariable(rt, "PROT_INVIO");
  // The record's own sending date is kept only when there is one and the number is unchanged. For
  // example, PROTINV "00012" against PROT_INVIO "00013" gives today.
  const Date sent = fel.date("DTRASM");
  rt.service<Variables>().assign("FEL_DINVIO", Value::date(sent.empty() || renumbered ? Date::today() : sent));
  (void)callIfRegistered(rt, "FELREADVARS", {Value::logical(self)});
}

// The order reference of an NSO order loaded for the document (ONSO).
void declareOrder(Runtime& rt) {
  // Without an ONSO variable holding an XML document, nothing changes. Each value is cut to its
  // field width before padding, so a long note keeps only its first 200 characters.
  const Value* loaded = rt.service<Variables>().find("ONSO");
  const einvoice::XmlDocument* doc = loaded ? einvoice::XmlDocument::of(*loaded) : nullptr;
  if (!doc) return;
  const einvoice::NsoOrder o(*doc);
  Variables& v = rt.service<Variables>();
  v.assign("FEL_CAUSALE", padded(o.text("cbc:Note").substr(0, 200), 200));
  v.assign("FEL_TIPORD", Value::text("5"));
  v.assign("FEL_DATAORD", Value::date(einvoice::xsDate(o.text("cbc:IssueDate")).value_or(Date())));
  v.assign("FEL_CIG", padded(o.text("cac:OriginatorDocumentReference/cbc:ID").substr(0, 15), 15));
  // The buyer's endpoint gets "0201:" in front, and the joined text is then cut to 100 characters.
  v.assign("FEL_CCC", padded(("0201:" + o.text("cac:BuyerCustomerParty/cac:Party/cbc:EndpointID")).substr(0, 100), 100));
  v.assign("FEL_IDDOC", padded(o.text("cbc:ID").substr(0, 20), 20));
}

}  // namespace

// This must run before run(), because the form edits these variables. Each text is padded to its
// field width; for example, PROT_INVIO "12" becomes 5 characters. The last step overrides some of
// them from an already issued invoice, or else from a loaded NSO order, which replaces FEL_CAUSALE
// even when the source had a reason.
void FpaForm::declare(Runtime& rt, PrivateScope& scope, const FpaSource& s, uint32_t issued) {
  const FormData& f = s.form;
  const DocumentData& d = s.document;
  scope.declare("MTDOC", padded(trimmed(d.type), 2));
  scope.declare("MNDOC", padded(d.number, 6));
  scope.declare("MDATA", Value::date(d.date));
  scope.declare("MTOTFT", Value::number(d.total, 12, 2));
  scope.declare("FEL_PERSONA", Value::text(s.party.kind));
  scope.declare("FEL_TIPFT", padded(f.idKind, 1));
  scope.declare("FEL_TIPDOC", padded(f.docType, 4));
  scope.declare("PROT_INVIO", padded(f.progressive, 5));
  scope.declare("FEL_DINVIO", Value::date(Date::today()));
  scope.declare("FROMDOC", padded("", 8));
  scope.declare("FEL_NOTE", padded("", 40));
  scope.declare("FEL_RIFAMM", padded(f.adminRef, 20));
  scope.declare("FEL_DETTAGLIO", padded(f.detail, 100));
  scope.declare("FEL_CPAG", padded(f.conditions, 4));
  scope.declare("FEL_PAG", padded(f.method, 4));
  scope.declare("FEL_IMPORTO", Value::number(f.amount, 12, 2));
  scope.declare("FEL_IBAN", padded(f.iban, 27));
  scope.declare("FEL_BIC", padded(f.bic, 11));
  scope.declare("FEL_FBOLLI", padded(f.stampKind, 1));
  scope.declare("FEL_IBOLLI", Value::number(f.stampAmount, 6, 2));
  scope.declare("FEL_CAUSALE", padded(f.reason, 200));
  scope.declare("FEL_DOCLINK", emptyLink());
  scope.declare("FEL_TIPORD", padded(f.orderKind, 1));
  scope.declare("FEL_IDDOC", padded(f.orderId, 20));
  scope.declare("FEL_DATAORD", Value::date(f.orderDate));
  scope.declare("FEL_CIG", padded(f.cig, 15));
  scope.declare("FEL_CUP", padded(f.cup, 15));
  scope.declare("FEL_CCC", padded(f.orderJob, 100));
  scope.declare("FEL_AFN", padded(f.attachmentName, 60));
  scope.declare("FEL_ADF", padded(f.attachmentDescription, 100));
  if (issued > 0) declareIssued(rt, issued, d.selfInvoice);
  else declareOrder(rt);
}

// When the catalog has no spec under kName, the user is told and false comes back. Otherwise the
// result is dataEntry's, called with 3 and 5.
bool FpaForm::run(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, kName);
  if (!form) {
    forms::msgStop(rt, "Maschera dei dati della fattura elettronica non disponibile.", "ERRORE");
    return false;
  }
  return forms::dataEntry(rt, *form, Value::number(3), Value::number(5));
}

// Reads the form back. Empty fields take defaults: identification "B", stamp "N" with amount 0,
// and order kind "1". With kind "1", the order fields are cleared rather than read. Only an
// attachment problem returns false, with the text in `problem`.
bool FpaForm::read(Runtime& rt, FpaSource& s, FormExtras& extra, std::string& problem) {
  FormData& f = s.form;
  const std::string idKind = trimmedVariable(rt, "FEL_TIPFT");
  f.idKind = idKind.empty() ? "B" : idKind;
  f.docType = trimmedVariable(rt, "FEL_TIPDOC");
  f.progressive = trimmedVariable(rt, "PROT_INVIO");
  f.adminRef = trimmedVariable(rt, "FEL_RIFAMM");
  f.detail = trimmedVariable(rt, "FEL_DETTAGLIO");
  f.conditions = trimmedVariable(rt, "FEL_CPAG");
  f.method = trimmedVariable(rt, "FEL_PAG");
  f.amount = rt.service<Variables>().number("FEL_IMPORTO");
  f.iban = trimmedVariable(rt, "FEL_IBAN");
  f.bic = trimmedVariable(rt, "FEL_BIC");
  f.stampKind = trimmedVariable(rt, "FEL_FBOLLI");
  if (f.stampKind.empty()) f.stampKind = "N";
  f.stampAmount = f.stampKind == "N" ? 0 : rt.service<Variables>().number("FEL_IBOLLI");
  f.reason = trimmedVariable(rt, "FEL_CAUSALE");
  const std::string orderKind = trimmedVariable(rt, "FEL_TIPORD");
  f.orderKind = orderKind.empty() ? "1" : orderKind;
  const bool order = f.orderKind != "1";
  f.orderId = order ? trimmedVariable(rt, "FEL_IDDOC") : "";
  f.orderDate = order ? rt.service<Variables>().date("FEL_DATAORD") : Date();
  f.cig = order ? trimmedVariable(rt, "FEL_CIG") : "";
  f.cup = order ? trimmedVariable(rt, "FEL_CUP") : "";
  f.orderJob = order ? trimmedVariable(rt, "FEL_CCC") : "";
  const Value link = rt.service<Variables>().value("FEL_DOCLINK");
  f.linkType = linkPart(link, 0);
  f.linkNumber = linkPart(link, 1);
  f.linkDate = linkDate(link);
  // When type and number are given and the year item is the current year, the date comes from this
  // year's journal. It replaces the typed date and is empty when no document matches.
  if (!f.linkType.empty() && !f.linkNumber.empty() && linkPart(link, 2) == std::to_string(Date::today().year()))
    f.linkDate = journalDate(rt, f.linkType, f.linkNumber);
  f.attachmentName = trimmedVariable(rt, "FEL_AFN");
  f.attachmentDescription = trimmedVariable(rt, "FEL_ADF");
  // The bytes are cleared before the early return, so a source read again does not keep an earlier
  // attachment.
  f.attachmentBytes.clear();
  extra.note = trimmedVariable(rt, "FEL_NOTE");
  extra.sentDate = rt.service<Variables>().date("FEL_DINVIO");
  if (f.attachmentName.empty()) return true;
  const std::string folder = attachmentsFolder(rt, problem);
  if (folder.empty()) return false;
  // Only the base name is kept, so a typed path cannot point outside the attachments folder.
  const std::string name = einvoice::FileNames::baseName(f.attachmentName);
  if (name.empty()) {
    problem = "Impossibile leggere il file da allegare " + folder;
    return false;
  }
  // Files over kMaxAttachmentBytes (16 MiB) are refused, and the reader's reason is added to
  // `problem`.
  files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), folder + name, kMaxAttachmentBytes);
  if (!read.ok()) {
    problem = "Impossibile allegare il file " + folder + name + ":\n" + read.reason;
    return false;
  }
  f.attachmentName = name;
  f.attachmentBytes = std::move(*read.bytes);
  return true;
}

// The folder is created when needed. An empty result means failure, with the reason in `problem`,
// and read() relies on that.
std::string FpaForm::attachmentsFolder(Runtime& rt, std::string& problem) {
  return einvoice::WorkFolders(rt).ensure(kAttachments, problem);
}

// Registers the form's field definitions with the runtime; the form itself is looked up later by
// run().
void registerFpaForm(Runtime& rt) { registerFpaFormFields(rt); }

}  // namespace kob::fatturapa
