// The import of a received invoice into the purchase form.
#include "books/felimport/purchase_import.h"

#include <set>

#include "books/common/amount_text.h"
#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_encoding.h"
#include "books/exchange/exchange_names.h"
#include "books/felimport/file_amounts.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/import_values.h"
#include "books/felimport/invoice_facts.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/supplier_import.h"
#include "books/invoices/received_invoice.h"
#include "books/invoices/received_summary.h"
#include "books/journal/form_fields.h"
#include "books/masterdata/codes_vat.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::felimport {
namespace {

constexpr int kViewKey = -8;  // F9
constexpr const char* kUnusable =
    "Il file della fattura elettronica \xE8 illegibile\no il suo formato non \xE8 corretto.\nRiacquisire il documento "
    "dopo aver sostituito\nil file della fattura elettronica.";

Value formAmount(double v) { return Value::number(roundHalfAway(v, 2), 12, 2); }

// A variable and, while the purchase form runs, its field.
void setField(Runtime& rt, const char* variable, const char* source, const Value& v) {
  rt.service<Variables>().assign(variable, v);
  journal::replaceTyped(rt, source, v);
}

std::string listLine(const Candidate& c) {
  // The mark of an earlier year and the body's place come before the file
  // name, whose length varies, so that the list's width never cuts them.
  std::string line = c.display + (c.earlierYear ? " [es.prec.]" : "");
  if (c.bodies > 1) line += " (" + std::to_string(c.body) + "/" + std::to_string(c.bodies) + ")";
  return line + " " + einvoice::FileNames::shown(c.fileName);
}

// The file as text: a signed file unwrapped, what precedes "<?xml" cut.
std::optional<std::string> invoiceText(const std::string& name, const std::string& bytes) {
  const bool p7m = lowerAscii(name).ends_with(".p7m");
  if (bytes.empty()) return std::nullopt;
  // A text in a 16- or 32-bit encoding holds neither marker as ASCII: the
  // parser, which reads it, decides.
  if (!p7m && bytes.find("<?xml") == std::string::npos && bytes.find("FatturaElettronicaHeader") == std::string::npos &&
      !einvoice::XmlEncoding::wide(bytes))
    return std::nullopt;
  std::string xml = bytes;
  if (p7m) {
    std::optional<std::string> inside = einvoice::SignedEnvelope::invoiceXml(bytes);
    if (!inside) return std::nullopt;
    xml = *inside;
  }
  if (const size_t at = xml.find("<?xml"); at != std::string::npos) xml.erase(0, at);
  return xml;
}

// The acceptance date against the registration date; false stops.
bool acceptanceChecked(Runtime& rt, const Candidate& c, int year) {
  if (c.metaPath.empty()) {
    forms::msgExclamation(rt, "File dei metadati non trovato.\nData accoglienza non controllata.", "ATTENZIONE");
    return true;
  }
  if (c.accepted.empty()) return true;
  const Date registration = rt.service<Variables>().value("MDATA").asDate();
  if (year > 0 && c.accepted.year() > year) {
    forms::msgStop(rt, "Data accoglienza non compresa nell'esercizio corrente.\nLa fattura va liquidata nell'esercizio "
                       "successivo.", "ATTENZIONE");
    return false;
  }
  if (registration.empty()) return true;
  if (registration > MetadataFile::settlementLimit(c.accepted, quarterlySettlement(rt)))
    forms::msgExclamation(rt, "Fattura non liquidabile: data di accoglienza SDI " + dmyText(c.accepted) +
                                  "\nincompatibile con data protocollo " + dmyText(registration), "ATTENZIONE");
  if (c.accepted > registration)
    return forms::msgNoYes(rt, "Data di accoglienza SDI " + dmyText(c.accepted) + "\n maggiore della data protocollo " +
                                   dmyText(registration) + "\nE' consigliabile modificare la data protocollo e\nprocedere "
                                   "nuovamente all'importazione.\n\nSi desidera comunque acquisire la fattura?",
                           "ATTENZIONE");
  return true;
}

// A number longer than the journal keeps: refused when its cut form is
// another body's or a registered purchase's of the supplier, else said.
bool longNumberChecked(Runtime& rt, const einvoice::XmlDocument& doc, const std::vector<xml::Node>& bodies,
                       const Candidate& c) {
  const std::string number = InvoiceFacts(doc).number(bodies[c.body - 1]);
  const size_t width = FileAmounts::numberWidth(rt);
  if (number.size() <= width) return true;
  if (const std::string clash = FileAmounts::numberClash(rt, doc, bodies, c.body, c.fileName); !clash.empty()) {
    forms::msgStop(rt, clash, "ATTENZIONE");
    return false;
  }
  forms::msgExclamation(rt, "Il numero della fattura del file " + c.fileName + ",\n" + number + ",\nsupera i " +
                                std::to_string(width) + " caratteri: viene registrato come\n" + number.substr(0, width),
                        "ATTENZIONE");
  return true;
}

// The summary against the lines, rate by rate: a VAT that is not its rate's
// stops; a taxable amount more than 1 euro from the lines is put to the
// user (Yes: the summary's figures are registered; No: the file stays).
bool summaryChecked(Runtime& rt, const einvoice::XmlDocument& doc, xml::Node body, const std::string& name) {
  const std::vector<invoices::RateFigures> figures = invoices::ReceivedSummary::figures(doc, body);
  if (const invoices::RateFigures* f = invoices::ReceivedSummary::vatOff(figures)) {
    forms::msgStop(rt, "Il riepilogo IVA del file " + name + " (" + f->name() + ")\nindica un'imposta di " +
                           common::italianAmount(f->vat) + " su un imponibile di " + common::italianAmount(f->taxable) +
                           ",\nmentre l'aliquota d\xE0 " + common::italianAmount(f->vatByRate()) +
                           ".\nLa fattura non viene acquisita.", "ATTENZIONE");
    return false;
  }
  const std::vector<invoices::RateFigures> gaps = invoices::ReceivedSummary::taxableGaps(figures);
  if (gaps.empty()) return true;
  std::string text = "Nel file " + name + " il riepilogo IVA si discosta\ndi oltre 1 euro dalle righe della fattura:";
  for (const invoices::RateFigures& g : gaps)
    text += "\n" + g.name() + ": imponibile del riepilogo " + common::italianAmount(g.taxable) + ", somma delle righe " +
            common::italianAmount(g.lines);
  text += "\n\nRegistrare la fattura con gli importi del riepilogo?\n(No: il file resta da acquisire)";
  return forms::msgNoYes(rt, text, "ATTENZIONE");
}

// What the body chosen must be before anything is written: a registrable
// invoice, amounts that fit their fields, dated in this year or before, a
// number the journal can tell apart, a summary that agrees with its lines.
bool bodyChecked(Runtime& rt, const einvoice::XmlDocument& doc, const std::vector<xml::Node>& bodies,
                 const Candidate& c, int year) {
  const xml::Node body = bodies[c.body - 1];
  if (const std::string problem = invoices::ReceivedInvoice::problem(doc, body); !problem.empty()) {
    forms::msgStop(rt, "File " + c.fileName + ":\n" + problem, "ATTENZIONE");
    return false;
  }
  if (const std::string wide = FileAmounts::tooWide(rt, doc, body, c.fileName); !wide.empty()) {
    forms::msgStop(rt, wide, "ATTENZIONE");
    return false;
  }
  const Date date = InvoiceFacts(doc).date(body);
  if (year > 0 && !date.empty() && date.year() > year) {
    forms::msgStop(rt, "La fattura n. " + InvoiceFacts(doc).number(body) + " del file " + c.fileName +
                           "\n\xE8 stata emessa nell'esercizio successivo.", "ATTENZIONE");
    return false;
  }
  return longNumberChecked(rt, doc, bodies, c) && summaryChecked(rt, doc, body, c.fileName);
}

// The path to register, or why there is none.
struct FileToRegister : common::Outcome {
  std::string path;
};

FileToRegister fileAt(std::string path) {
  FileToRegister f;
  f.path = std::move(path);
  return f;
}

FileToRegister noFile(const std::string& why) {
  FileToRegister f;
  static_cast<common::Outcome&>(f) = common::Outcome::refused(why);
  return f;
}

constexpr size_t kNameWidth = 50;  // NOMEFILE of the register

// Whether a name other than the file's own is taken for it: by another
// file of the purchases folder, by a registered file, or by an entry of the
// register (this year's or last year's). Its own name is never taken: the
// register holds it already for an earlier invoice of the same file.
bool nameTaken(Runtime& rt, const std::string& purchases, const std::string& own, const std::string& name) {
  if (name == own) return false;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  return fs.exists(purchases + name) || fs.exists(purchases + "acquisite/" + name) ||
         einvoice::FelRegister::seekNameAndType(rt, name, "A", false) ||
         einvoice::FelRegister::seekNameAndType(rt, name, "A", true);
}

// The name the file `name` of the purchases folder is registered under.
std::string storedNameOf(Runtime& rt, const std::string& purchases, const std::string& name) {
  return einvoice::FileNames::storedName(name, kNameWidth,
                                         [&](const std::string& n) { return nameTaken(rt, purchases, name, n); });
}

// A file of "mem:" copied into the purchases folder (with its metadata
// file); the path to register.
FileToRegister onDisk(Runtime& rt, const std::string& folder, Candidate& c) {
  if (!files::FileSystem::isMemoryPath(folder)) {
    std::string path = folder + c.fileName;
    files::FileSystem& fs = rt.service<files::FileSystem>();
    if (!fs.exists(path) && !c.sdiId.empty() && fs.exists(folder + c.sdiId + "_" + c.fileName))
      path = folder + c.sdiId + "_" + c.fileName;
    return fileAt(path);
  }
  std::string problem;
  const std::string purchases = einvoice::WorkFolders(rt).ensure("acquisti/", problem);
  if (purchases.empty()) return noFile(problem);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::string invoiceName;
  for (std::string* from : {&c.fileName, &c.metaPath}) {
    if (from->empty()) continue;
    const std::string source = from == &c.fileName ? folder + *from : *from;
    const std::string name = storedNameOf(rt, purchases, nameOf(source));
    if (from == &c.fileName) invoiceName = name;
    std::error_code ec;
    std::string problem;
    if (!fs.exists(purchases + name)) {
      std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, source, problem);
      if (bytes && !fs.writeAll(purchases + name, *bytes, ec)) problem = files::italianMessage(ec);
      if (!problem.empty())
        return noFile("Impossibile copiare il file " + name + " nella cartella degli acquisti\n" + problem);
    }
    if (from == &c.metaPath) c.metaPath = purchases + name;
  }
  return fileAt(purchases + invoiceName);
}

// The file at `path` under the name it is registered under: a name that is
// not the exchange system's is replaced, and the user told. The path to
// register, or why there is none.
FileToRegister underStoredName(Runtime& rt, const std::string& path) {
  const std::string folder = folderOf(path), name = nameOf(path);
  if (files::FileSystem::isMemoryPath(folder)) return fileAt(path);
  const std::string stored = storedNameOf(rt, folder, name);
  if (stored == name) return fileAt(path);
  std::error_code ec;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (fs.exists(folder + stored) || !fs.rename(path, folder + stored, ec))
    return noFile("Impossibile rinominare il file " + einvoice::FileNames::shown(name) + " in " + stored + "\n" +
                  (ec ? files::italianMessage(ec) : std::string("Un file con quel nome esiste gi\xE0.")));
  forms::msgInfo(rt, "Il nome del file " + einvoice::FileNames::shown(name) +
                         "\nnon \xE8 quello del Sistema di Interscambio o non \xE8 registrabile:\nla fattura viene "
                         "registrata con il file " + stored + ".", "ATTENZIONE");
  return fileAt(folder + stored);
}

// "" when the file at `path` is the one its metadata file speaks of (or
// the metadata carry no hash); else why not.
std::string metadataDisagrees(Runtime& rt, const std::string& path, const std::string& metaPath) {
  if (metaPath.empty()) return "";
  std::string problem;
  std::optional<std::string> meta = einvoice::XmlDocument::readFile(rt, metaPath, problem);
  std::optional<Metadata> m = meta ? MetadataFile::parse(*meta) : std::nullopt;
  if (!m || m->hash.empty()) return "";
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, path, problem);
  if (!bytes) return problem;
  return MetadataFile::hashMismatch(*m, nameOf(metaPath), nameOf(path), einvoice::sha256Hex(*bytes));
}

// The invoice shown by the register's viewer with the alternative style
// sheet, the program's window refocused (FTELDISPLAY).
void showInvoice(Runtime& rt, const Ref<einvoice::XmlDocument>& doc) {
  if (!callIfRegistered(rt, exchange::names::kFtelDisplay,
                        {Value::object(doc), Value::logical(false), Value::logical(true)}))
    forms::msgInfo(rt, "Visualizzazione della fattura: funzione non ancora disponibile.", "ATTENZIONE");
}

// The invoice document of a file; nothing when it is unusable.
Ref<einvoice::XmlDocument> loadInvoice(Runtime& rt, const std::string& path) {
  std::string problem;
  std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, path, problem);
  std::optional<std::string> xml = bytes ? invoiceText(path, *bytes) : std::nullopt;
  auto doc = makeRef<einvoice::XmlDocument>();
  if (!xml || !doc->parse(*xml, problem)) return Ref<einvoice::XmlDocument>();
  return doc;
}

// The supplier's code; "" when it could not be had (the reason was shown).
std::string supplierOf(Runtime& rt, const einvoice::XmlDocument& doc, const std::string& path) {
  SupplierImport suppliers(rt, doc);
  if (std::optional<std::string> code = suppliers.find()) return *code;
  NewSupplier made = suppliers.create();
  if (!made.ok()) {
    forms::msgStop(rt, made.message + "\nImpossibile acquisire la fattura relativa al file\n" + path, "ATTENZIONE");
    return "";
  }
  if (!made.skipped.empty()) {
    std::string text = "Dati della fattura non riportati nell'anagrafica del fornitore:";
    for (const std::string& s : made.skipped) text += "\n" + s;
    forms::msgInfo(rt, text, "ATTENZIONE");
  }
  // The supplier's card opens for review on the code of the field being
  // typed, which is the new supplier's.
  rt.service<Variables>().assign("_VAR", Value::text(made.code));
  if (!callIfRegistered(rt, masterdata::names::kTgstArcConto, {Value::text("F"), Value::text(made.code)}))
    forms::msgInfo(rt, "Anagrafica fornitori: funzione non ancora disponibile.", "ATTENZIONE");
  return made.code;
}

void setValues(Runtime& rt, const ImportValues& v, const std::string& supplier) {
  rt.service<Variables>().assign("CONTIP", Value::text("F"));
  setField(rt, "MCODICE", "mCodice", Value::text(padRight(supplier, 6)));
  setField(rt, "MDDOCUM", "mDDocum", Value::date(v.date));
  setField(rt, "CNUMFAT", "cNumFat", Value::text(v.number));
  setField(rt, "MTOTFT", "mTotFt", formAmount(v.total));
  setField(rt, "DOCRIT", "DocRit", Value::text(v.docRit));
  rt.service<Variables>().assign("CODRIT", Value::text(v.codRit));
  const std::pair<const char*, double> amounts[] = {
      {"RITACC", v.ritacc}, {"MALRIT", v.malrit}, {"RITINPS", v.ritinps}, {"LORDO", v.lordo},
      {"RIMB2", v.rimb2},   {"INPS4", v.inps4},   {"RIMBDOCUM", v.rimbdocum}, {"PERCIRPEF", v.percirpef},
      {"MALIQ", v.maliq},   {"MIVA", v.miva}};
  for (const auto& [name, value] : amounts) rt.service<Variables>().assign(name, formAmount(value));
  rt.service<Variables>().assign("LSEMPLI", Value::logical(v.simplified));
}

// The files of an unpacked package that no entry of the list needs leave "mem:".
void releaseOthers(Runtime& rt, const std::string& folder, const std::vector<Candidate>& entries) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::set<std::string> kept;
  for (const Candidate& c : entries) {
    kept.insert(lowerAscii(c.fileName));
    if (!c.metaPath.empty()) kept.insert(lowerAscii(nameOf(c.metaPath)));
  }
  for (const files::DirEntry& e : fs.list(folder, "*")) {
    std::error_code ec;
    if (!e.isDir && !kept.count(lowerAscii(e.name)) && !fs.eraseIfPresent(folder + e.name, ec))
      forms::msgStop(rt, "Impossibile eliminare il file " + e.name + "\n" + files::italianMessage(ec), "ERRORE");
  }
}

// A self-invoice or integration of the reverse charge (TD16 to TD19) is
// not an ordinary purchase: the user chooses its document type.
void reverseChargeNotice(Runtime& rt, const std::string& type) {
  if (type.size() != 4 || type < "TD16" || type > "TD19") return;
  forms::msgExclamation(rt, "Documento di tipo " + type + ": integrazione o autofattura in inversione contabile.\n"
                            "Non \xE8 un acquisto ordinario: scegliere il tipo documento\ndel reverse charge e i codici "
                            "IVA con inversione contabile.", "ATTENZIONE");
}

int companyYear(Runtime& rt) {
  const std::string y = common::DataPaths::variableText(rt, "CODAN");
  return y.size() == 4 && digitsOnly(y) ? std::stoi(y) : 0;
}

Value fnImportFelA(Runtime& rt, Args&) {
  PurchaseImport(rt).run();
  return Value::logical(false);
}

Value fnDispFat(Runtime& rt, Args& a) {
  const int key = a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  rt.service<Variables>().assign(kListKey, Value::number(key));
  return Value::number(-1);
}

}  // namespace

std::vector<Candidate> PurchaseImport::given(const Selection& sel) const {
  std::vector<Candidate> out;
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  for (const FetchedItem& item : sel.fetched) {
    if (item.fileName.empty()) continue;
    Candidate c;
    c.fileName = item.fileName;
    const std::string meta = sel.folder + item.fileName + "_metadato.xml";
    if (fs.exists(meta)) c.metaPath = meta;
    c.sdiId = item.sdiId;
    c.accepted = item.received;
    out.push_back(c);
  }
  return out;
}

ScanSettings PurchaseImport::settings(const std::string& folder) const {
  ScanSettings s;
  s.folder = folder;
  s.companyVat = trimmed(common::codeRecordField(rt_, "A002", "DESCR").value_or(""));
  s.companyFiscalCode = trimmed(common::codeRecordField(rt_, "A002", "FILLER").value_or(""));
  s.year = companyYear(rt_);
  s.service = !trimmed(common::codeRecordField(rt_, "A058", "DESCR").value_or("").substr(0, 6)).empty();
  return s;
}

std::optional<Gathered> PurchaseImport::gather() {
  einvoice::WorkFolders folders(rt_);
  std::string problem;
  const std::string purchases = folders.ensure("acquisti/", problem);
  const std::string done = purchases.empty() ? "" : folders.ensure("acquisti/acquisite/", problem);
  if (done.empty()) {
    forms::msgStop(rt_, problem, "ERRORE");
    return std::nullopt;
  }
  const std::string zip = purchases + kPackageName;
  ScanSettings s = settings(purchases);
  Selection sel = FileSelection::select(rt_, "acquisto", purchases, done, zip, s.service);
  s.folder = sel.folder;
  s.given = given(sel);
  s.fromPackage = files::FileSystem::isMemoryPath(sel.folder) && rt_.service<files::FileSystem>().exists(zip);
  if (sel.files.empty()) return std::nullopt;
  ScanResult r;
  {
    forms::WaitWindow progress(
        rt_, "Importazione in corso....\xA7\xA7                  Acquisizione del documento:                  \xA7");
    r = CandidateScan(rt_, s).run(sel.files);
  }
  for (const std::string& notice : r.notices) forms::msgExclamation(rt_, notice, "ATTENZIONE");
  if (r.entries.empty()) {
    // Nothing of an unpacked package is kept for the next import.
    if (files::FileSystem::isMemoryPath(sel.folder)) {
      rt_.service<files::FileSystem>().eraseMatching(sel.folder, "*.xml");
      rt_.service<files::FileSystem>().eraseMatching(sel.folder, "*.p7m");
    }
    std::error_code ec;
    if (s.fromPackage && !rt_.service<files::FileSystem>().eraseIfPresent(zip, ec))
      forms::msgStop(rt_, "Impossibile eliminare il file " + zip + "\n" + files::italianMessage(ec), "ERRORE");
    forms::msgInfo(rt_, "Non trovati documenti idonei all'acquisizione", "ATTENZIONE");
    return std::nullopt;
  }
  if (files::FileSystem::isMemoryPath(sel.folder)) releaseOthers(rt_, sel.folder, r.entries);
  return Gathered{sel.folder, r.entries};
}

std::optional<Candidate> PurchaseImport::choose(const Gathered& g) {
  std::vector<std::string> lines;
  for (const Candidate& c : g.entries) lines.push_back(listLine(c));
  PrivateScope scope(rt_);
  scope.declare(kListKey, Value::number(0));
  for (;;) {
    rt_.service<Variables>().assign(kListKey, Value::number(0));
    forms::PickOptions opts;
    opts.top = 4;
    opts.left = 4;
    opts.header = "Selezione fatture da acquisire|   Data               N.fattura Fornitore                                "
                  "       Importo File";
    opts.keyFunction = "DISPFAT";
    opts.keys = std::to_string(kViewKey) + "#Visualizza";
    const int chosen = forms::ArrayPickList(rt_, lines, opts).run();
    if (chosen <= 0) return std::nullopt;
    const Candidate& c = g.entries[static_cast<size_t>(chosen - 1)];
    if (rt_.service<Variables>().value(kListKey).asNumber() != kViewKey) return c;
    if (Ref<einvoice::XmlDocument> doc = loadInvoice(rt_, g.folder + c.fileName))
      showInvoice(rt_, doc);
    else
      forms::msgStop(rt_, kUnusable, "ATTENZIONE");
  }
}

bool PurchaseImport::fill(const std::string& folder, const Candidate& chosen) {
  Candidate c = chosen;
  const FileToRegister file = onDisk(rt_, folder, c);
  if (!common::tell(rt_, file)) return false;
  if (const std::string why = metadataDisagrees(rt_, file.path, c.metaPath); !why.empty()) {
    forms::msgStop(rt_, why + "\nLa fattura non viene acquisita.", "ATTENZIONE");
    return false;
  }
  Ref<einvoice::XmlDocument> doc = loadInvoice(rt_, file.path);
  if (!doc) {
    forms::msgStop(rt_, kUnusable, "ATTENZIONE");
    return false;
  }
  std::vector<xml::Node> bodies = invoices::ReceivedInvoice::bodies(*doc);
  if (c.body < 1 || c.body > bodies.size()) {
    forms::msgStop(rt_, kUnusable, "ATTENZIONE");
    return false;
  }
  if (!bodyChecked(rt_, *doc, bodies, c, companyYear(rt_))) return false;
  if (!acceptanceChecked(rt_, c, companyYear(rt_))) return false;
  const FileToRegister named = underStoredName(rt_, file.path);
  if (!common::tell(rt_, named)) return false;
  const std::string& path = named.path;
  showInvoice(rt_, doc);
  const std::string supplier = supplierOf(rt_, *doc, path);
  if (supplier.empty()) return false;
  const ImportValues v = ImportValues::of(*doc, bodies[c.body - 1], [&](const std::string& nature) {
    return static_cast<double>(masterdata::vatCodeNumber(invoices::ReceivedInvoice::natureToVatCode(rt_, nature)));
  });
  setValues(rt_, v, supplier);
  reverseChargeNotice(rt_, InvoiceFacts(*doc).type(bodies[c.body - 1]));
  rt_.service<Variables>().assign("OFEL", Value::object(doc));
  rt_.service<Variables>().assign("CFELXML", Value::text(path));
  rt_.service<Variables>().assign("MPROTSDI", Value::text(c.sdiId));
  rt_.service<Variables>().assign("MDACCO", Value::date(c.accepted.empty() ? rt_.service<Variables>().value("MDACCO").asDate() : c.accepted));
  rt_.service<Variables>().assign("NCORPOFEL", Value::number(static_cast<double>(c.body)));
  return true;
}

void PurchaseImport::run() {
  std::optional<Gathered> g = gather();
  if (!g) return;
  std::optional<Candidate> c = choose(*g);
  if (c) fill(g->folder, *c);
}

void registerPurchaseImport(Runtime& rt) {
  rt.functions().add("IMPORTFELA", fnImportFelA);
  rt.functions().add("DISPFAT", fnDispFat);
}

}  // namespace kob::felimport
