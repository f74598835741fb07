// The registers of issued and received e-invoices and their keys.
#include "books/exchange/register_browse.h"

#include "books/deletion/deletion_names.h"
#include "books/einvoice/einvoice_names.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/exchange/document_view.h"
#include "books/exchange/exchange_lent.h"
#include "books/exchange/record_files.h"
#include "books/exchange/register_lines.h"
#include "books/exchange/register_session.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/widgets/browser.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"
#include "vorlan/report/report_functions.h"

namespace kob::exchange {

namespace {

constexpr const char* kSuccess = "OPERAZIONE RIUSCITA";
constexpr const char* kNotAvailable = "Funzione non ancora disponibile in questa versione del programma";

// The shifted and Ctrl function keys get computed codes, which the key lists below embed as
// numbers.
const int kShiftF5 = key::functionKey(5, key::kShift), kCtrlF5 = key::functionKey(5, key::kCtrl);
const int kShiftF6 = key::functionKey(6, key::kShift);

// Each entry is a key code, "#" and a label, and the entries are joined by a separator byte. The
// labels have to stay in step with what key() does for the matching keys.
std::string salesKeys() {
  return "-2#Elimina fattura\xA7-4#Fattura (SDI)\xA7" + std::to_string(kShiftF5) +
         "#Fattura (ASSOSOFTWARE)\xA7-5#Documento firmato\xA7" + std::to_string(kShiftF6) +
         "#Documento XML\xA7-6#Ricevuta d'invio\xA7-7#Ricevuta d'esito\xA7-8#Stampa registro";
}

// Unlike the sales list, this one adds Ctrl+F5 for the attachment, which key() handles only when
// sales_ is false.
std::string purchaseKeys() {
  return "-2#Elimina fattura\xA7-4#Fattura (SDI)\xA7" + std::to_string(kShiftF5) + "#Fattura (ASSOSOFTWARE)\xA7" +
         std::to_string(kCtrlF5) + "#Vedi allegato\xA7-5#Documento firmato\xA7" + std::to_string(kShiftF6) +
         "#Fattura XML\xA7-6#Acquisisci ricevuta\xA7-7#Vedi ricevuta d'invio\xA7-8#Stampa registro";
}

// Looked up on every call, so each handler works on whatever area named "fel" is open when it
// runs.
dbf::WorkArea* felArea(Runtime& rt) { return rt.service<dbf::WorkAreas>().find("fel"); }

// Only a TableBrowser is stabilized; any other object, or null, is ignored.
void redraw(Object* list) {
  if (auto* b = dynamic_cast<widgets::TableBrowser*>(list)) b->stabilize();
}

}  // namespace

bool RegisterBrowse::run() {
  std::string problem;
  // The "ricevute/" work folder has to exist before the register is opened; if it cannot be made,
  // the run ends with false after the message.
  if (einvoice::WorkFolders(rt_).ensure("ricevute/", problem).empty()) {
    forms::msgStop(rt_, problem, "ERRORE");
    return false;
  }
  RegisterSession session(rt_);
  if (!session.open()) return false;
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  // "mov" and "ana" are opened only when not already open; if either cannot be opened, the run
  // returns false.
  for (const char* shared : {"mov", "ana"})
    if (!areas.find(shared) && !data::getArea(rt_, shared, false, false)) return false;
  // Offered only for the sales register, only when the first six characters of company setting
  // "058" are not blank, and only after confirmation. If the routine is not available, a message
  // is shown and the browse still opens.
  if (sales_ && !trimmed(companySetting(rt_, "058").substr(0, 6)).empty() &&
      forms::msgYesNo(rt_, "Confermi la sincronizzazione col canale SDI?")) {
    if (!callLent(rt_, rt_.service<ExchangeLent>().registerSync)) forms::msgExclamation(rt_, kNotAvailable);
  }
  dbf::WorkArea& fel = session.fel();
  forms::TablePickSpec pick;
  pick.table = Value::text("fel");
  pick.order = Value::integer(2);
  // The start value and both scope limits are the type letter, so under order 2 only records of
  // that type are listed; each row is drawn by FTELREGCOL.
  pick.line = Value::text(sales_ ? "FTELREGCOL('V')" : "FTELREGCOL('A')");
  pick.start = Value::text(sales_ ? "V" : "A");
  pick.scopeTop = pick.start;
  pick.scopeBottom = pick.start;
  pick.rows = 15;
  forms::PickOptions opts;
  opts.top = 4;
  opts.rows = 15;
  opts.header = sales_ ? "Registro fatture elettroniche di vendita|Documento    Data    Cliente                  "
                         "       Data SdI     Prot. SdI Status"
                       : "Registro fatture elettroniche di acquisto|Documento Fornitore                       Data "
                         "SdI     Prot. SdI Status";
  opts.keyFunction = sales_ ? "GESREGFTEL" : "GESREGFTELA";
  opts.keys = sales_ ? salesKeys() : purchaseKeys();
  if (sales_) {
    opts.colours = forms::pickColours(rt_, {}, false);
    // resize makes the base colours exactly six, padding or cutting as needed, so the two colours
    // added next are always entries seven and eight for the colour function to choose from.
    opts.colours.resize(6, 0x1F);
    opts.colours.push_back(0x4E);
    opts.colours.push_back(0xE4);
    opts.colourFunction = evaluate(rt_, "{|| FTELREGCOL('COLORE')}");
  }
  fel.setOrder(2);
  (void)forms::TablePickList(rt_, pick, opts).run();
  // The working files are erased once the list closes; key() erases them on Esc as well.
  eraseWorkingFiles();
  return true;
}

void RegisterBrowse::eraseWorkingFiles() {
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  const std::string folder = einvoice::WorkFolders(rt_).company();
  // Each file is erased only if present; a failure is reported for that file and the loop goes on
  // with the rest.
  for (const char* name : {"fattura.xml", "fattura.xml.html", "ricevute/ricevuta.xml", "ricevute/ricevuta.xml.html"}) {
    std::error_code ec;
    if (!fs.eraseIfPresent(folder + name, ec))
      forms::msgStop(rt_, "Impossibile cancellare il file " + folder + name + ": " + files::italianMessage(ec), "ERRORE");
  }
}

// Returns 0 to stay on the list. It returns -1, the same value key() gives for Esc, when after the
// deletion the next record is past the end or belongs to the other register.
int RegisterBrowse::remove(Object* list) {
  dbf::WorkArea* fel = felArea(rt_);
  if (!fel || fel->eof()) return 0;
  if (!forms::msgNoYes(rt_, "Confermi l'eliminazione della fattura elettronica\ne di tutti i documenti allegati?"))
    return 0;
  // The deletion routine is called by name. If it is not registered, a message is shown; if it
  // does not return .T., nothing is deleted; only .T. marks the record.
  const std::optional<Value> back = callIfRegistered(rt_, deletion::names::kRisuscitaXml);
  if (!back) {
    forms::msgExclamation(rt_, kNotAvailable);
    return 0;
  }
  if (!back->isLogical() || !back->asLogical()) return 0;
  fel->setDeleted(true);
  if (!fel->commit()) {
    forms::msgStop(rt_, "Impossibile eliminare la fattura elettronica dal registro", "ERRORE");
    return 0;
  }
  // Moves off the deleted record before deciding whether the list can be redrawn.
  fel->skip(1);
  if (fel->eof() || fel->text("TIPO") != (sales_ ? "V" : "A")) return -1;
  redraw(list);
  return 0;
}

void RegisterBrowse::saveSigned() {
  dbf::WorkArea* fel = felArea(rt_);
  std::string problem;
  // A failure to make the folder or to write the file leaves its text in `problem` for the message
  // below.
  const std::string folder = einvoice::WorkFolders(rt_).ensure("", problem);
  const std::optional<std::string> path =
      fel && !folder.empty() ? RecordFiles(rt_, *fel).signedFile(folder, false, problem) : std::nullopt;
  if (!path) {
    forms::msgExclamation(rt_, problem);
    return;
  }
  // Only the base name of the written path is shown to the user.
  forms::msgInfo(rt_,
                 "La fattura firmata \xE8 disponibile nella cartella 'ftel'\ncol nome '" +
                     einvoice::FileNames::baseName(*path) + "'",
                 kSuccess);
}

void RegisterBrowse::saveXml() {
  dbf::WorkArea* fel = felArea(rt_);
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt_).ensure("", problem);
  const std::optional<std::string> path =
      fel && !folder.empty() ? RecordFiles(rt_, *fel).xmlFile(folder, false, problem) : std::nullopt;
  if (!path) {
    forms::msgStop(rt_, problem, "ERRORE");
    return;
  }
  forms::msgInfo(rt_,
                 "La fattura in formato XML \xE8 disponibile nella cartella 'ftel'\ncol nome '" +
                     einvoice::FileNames::baseName(*path) + "'",
                 kSuccess);
}

void RegisterBrowse::showReceipt(const char* memo, const char* kind, const char* missing) {
  dbf::WorkArea* fel = felArea(rt_);
  if (!fel || fel->eof()) return;
  const std::string k = fel->text(kind);
  // A kind of "I " counts as no receipt, even when the memo holds text.
  if (fel->text(memo).empty() || k == "I ") {
    forms::msgExclamation(rt_, missing);
    return;
  }
  const std::string stored = fel->text(memo);
  // A memo may hold compressed or plain bytes: plain text is used as it is, and a failed expansion
  // stops with the error below.
  const std::optional<std::string> bytes =
      einvoice::StoredMemo::compressed(stored) ? einvoice::StoredMemo::expand(stored) : std::optional(stored);
  if (!bytes) {
    forms::msgStop(rt_, "La ricevuta presente nel registro risulta illeggibile", "ERRORE");
    return;
  }
  (void)DocumentView(rt_).receipt(*bytes, sales_ ? k : "MT");
}

// Returns -1 when "fel" is not open and 0 when there is no record of the type; otherwise it
// returns the print status. The record, the order and the selected area are restored in every case
// once "fel" is found.
int RegisterBrowse::printRegister(Runtime& rt, bool sales, const Value& device, const std::string& file) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* fel = areas.find("fel");
  if (!fel) return -1;
  const uint32_t rec = fel->recno();
  const int order = fel->order();
  const int selected = areas.currentNumber();
  int status = 0;
  fel->setOrder(2);
  // The TIPO test makes sure the seek stopped on a record of the requested type before anything is
  // printed.
  if (fel->seek(Value::text(sales ? "V" : "A"), true, false) && !fel->eof() &&
      fel->text("TIPO") == (sales ? "V" : "A")) {
    areas.select(fel->number());
    report::PrintRequest request;
    request.layout = sales ? "regftel" : "regftac";
    request.device = device;
    request.file = file;
    request.message = "Stampa registro fatture elettroniche";
    status = report::dataPrint(rt, request);
  }
  // The earlier area is reselected only if it still exists.
  if (areas.area(selected)) areas.select(selected);
  fel->setOrder(order);
  fel->goTo(rec);
  return status;
}

void RegisterBrowse::print(Object* list) {
  (void)printRegister(rt_, sales_, Value::text("*"), "");
  redraw(list);
}

// Every key returns 0 except F3, which returns what remove() gives, and Esc, which returns -1
// after the working files are erased.
int RegisterBrowse::key(Object* list, int code) {
  DocumentView view(rt_);
  if (code == key::kF3) return remove(list);
  // Plain F5 passes true and Shift+F5 false, matching the SDI and ASSOSOFTWARE labels in the key
  // lists.
  if (code == key::kF5 || code == kShiftF5) (void)view.currentInvoice(code == key::kF5);
  else if (code == kCtrlF5 && !sales_) {
    auto doc = makeRef<einvoice::XmlDocument>();
    std::string problem;
    const std::string xml = einvoice::FelRegister::invoiceXml(rt_);
    // Empty XML does nothing and shows nothing; XML that fails to parse shows the parser's reason;
    // a parsed document is passed as an object to the attachment routine, if that routine is
    // registered.
    if (!xml.empty() && doc->parse(xml, problem))
      (void)callIfRegistered(rt_, einvoice::names::kXmlEstraiAllegato, {Value::object(doc)});
    else if (!xml.empty()) forms::msgStop(rt_, problem, "ERRORE");
  } else if (code == key::kF6) saveSigned();
  else if (code == kShiftF6) saveXml();
  else if (code == key::kF7 && sales_)
    showReceipt("RICINV", "TIPINV", "Ricevuta d'invio non presente\nper questo documento");
  else if (code == key::kF7) {
    (void)callIfRegistered(rt_, "RICFTELETA");
    // Redrawn after the acquisition routine runs, so any change it wrote to the record shows in
    // the list.
    redraw(list);
  } else if (code == key::kF8 && sales_)
    showReceipt("RICESITO", "TIPESI", "Ricevuta d'esito non presente\nper questo documento");
  else if (code == key::kF8) showReceipt("RICINV", "TIPINV", "Ricevuta d'invio non presente\nper questo documento");
  else if (code == key::kF9) print(list);
  else if (code == key::kEsc) {
    eraseWorkingFiles();
    return -1;
  }
  return 0;
}

namespace {

// The list object comes first and the key code second; a missing or non-numeric code reads as 0,
// which matches no key and returns 0.
int registerKey(Runtime& rt, Args& a, bool sales) {
  Object* list = a.size() > 0 ? a[0].asObject() : nullptr;
  const int code = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  return RegisterBrowse(rt, sales).key(list, code);
}

}  // namespace

// REGFTELET opens the sales register and REGFTELETA the purchase one; GESREGFTEL and GESREGFTELA
// are the key functions that run() names in opts.keyFunction.
void registerRegisterBrowse(Runtime& rt) {
  rt.functions().add("REGFTELET", [](Runtime& rt, Args&) { return Value::logical(RegisterBrowse(rt, true).run()); });
  rt.functions().add("REGFTELETA", [](Runtime& rt, Args&) { return Value::logical(RegisterBrowse(rt, false).run()); });
  rt.functions().add("GESREGFTEL", [](Runtime& rt, Args& a) { return Value::integer(registerKey(rt, a, true)); });
  rt.functions().add("GESREGFTELA", [](Runtime& rt, Args& a) { return Value::integer(registerKey(rt, a, false)); });
}

}  // namespace kob::exchange
