// The screen of the import of issued e-invoices.
#include "books/felimport/sales_screen.h"

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/work_folders.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/sales_import.h"
#include "books/felimport/sales_summary.h"
#include "books/felimport/zip_unpack.h"
#include "books/journal/document_types.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_save.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"

namespace kob::felimport {
namespace {

// Lists the tables opened together for the run, with one separator character between names. "mag"
// is appended when the warehouse option is on.
constexpr const char* kTables = "semnet\xA7pdc\xA7" "com\xA7tabe\xA7" "fel\xA7" "ana\xA7mov";

// A missing or non-text argument gives "".
std::string argText(Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : ""; }

// Every table closed and the unpacked files dropped when the run ends.
struct RunEnd {
  Runtime& rt;
  // Runs on every return after the object is created in importSales: it closes all work areas and
  // erases the .xml and .p7m files under "mem:". Returns before its creation skip this cleanup.
  ~RunEnd() {
    rt.service<dbf::WorkAreas>().closeAll();
    files::FileSystem& fs = rt.service<files::FileSystem>();
    fs.eraseMatching("mem:", "*.xml");
    fs.eraseMatching("mem:", "*.p7m");
  }
};

bool accountOfKind(Runtime& rt, const std::string& code, const std::string& kind) {
  data::TableVisit pdc(rt, "pdc");
  if (!pdc) return false;
  pdc->setOrder(1);
  // An empty code never matches. Otherwise the account must be found by order 1 and its trimmed
  // TIPO must equal the kind.
  return !trimmed(code).empty() && pdc->seek(Value::text(code), false, false) && pdc->found() &&
         trimmed(pdc->text("TIPO")) == kind;
}

std::vector<SalesEntry> marked(Runtime& rt, const std::vector<SalesEntry>& entries) {
  std::vector<std::string> labels;
  std::vector<Value> marks;
  for (const SalesEntry& e : entries) {
    std::string line = e.display;
    // A file with several bodies gets its position, e.g. "(2/3)".
    if (e.bodies > 1) line += " (" + std::to_string(e.body) + "/" + std::to_string(e.bodies) + ")";
    labels.push_back(line + " " + e.fileName);
    // Every entry starts marked, so the user unmarks what should not be imported.
    marks.push_back(Value::logical(true));
  }
  Value flags = Value::array(std::move(marks));
  forms::PickOptions opts;
  opts.header = "Selezione fatture da acquisire|     Data    N.fattura Cliente                                         Importo";
  // Leaving the list returns nothing chosen.
  if (!forms::FlagPickList(rt, labels, flags, opts).run()) return {};
  std::vector<SalesEntry> out;
  const ArrayData* a = flags.asArray();
  // Bounded by both sizes, so a flags array of another length cannot index past the entries.
  for (size_t i = 0; a && i < a->items.size() && i < entries.size(); ++i)
    if (a->items[i].isLogical() && a->items[i].asLogical()) out.push_back(entries[i]);
  return out;
}

// The form "impfelv"; nothing when the user leaves it.
std::optional<SalesOptions> askOptions(Runtime& rt, bool& review) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "impfelv");
  if (!form) {
    forms::msgStop(rt, "Maschera impfelv non trovata.", "ERRORE");
    return std::nullopt;
  }
  Variables& vars = rt.service<Variables>();
  // The defaults are declared in a private scope so the form's fields exist before dataEntry. They
  // are read back while the scope still lives.
  PrivateScope scope(rt);
  const std::pair<const char*, std::string> defaults[] = {
      {"MTDOC", "V "}, {"CCODTEMP", journal::DocumentTypes::autoAccount(rt, "006", false)}, {"TIPANA", "C"},
      {"MFILTRO", ""}, {"CPREFNUM", std::string(10, ' ')}, {"CPOSTNUM", std::string(10, ' ')}, {"CPAGA", "N"},
      {"CCONTO", std::string(6, ' ')}, {"CEDIT", "N"}, {"MPDF", ""}};
  for (const auto& [name, value] : defaults) scope.declare(name, Value::text(value));
  if (!forms::dataEntry(rt, *form)) return std::nullopt;
  auto text = [&](const char* name) { const Value v = vars.value(name); return v.isText() ? v.textCopy() : std::string(); };
  SalesOptions o;
  // The type is padded to two characters, e.g. "V" becomes "V ".
  o.setup.type = padRight(text("MTDOC"), 2);
  o.setup.revenue = text("CCODTEMP");
  // The VAT account is always automatic account 005; it is not a form field.
  o.setup.vatAccount = journal::DocumentTypes::autoAccount(rt, "005", false);
  o.setup.user = journal::JournalSave::user(rt);
  // The payment account is set only when CPAGA is "S". Otherwise it stays empty.
  if (text("CPAGA") == "S") o.setup.paymentAccount = text("CCONTO");
  o.prefix = text("CPREFNUM");
  o.suffix = text("CPOSTNUM");
  review = text("CEDIT") == "S";
  return o;
}

void reviewCustomers(Runtime& rt, const SalesRun& run, bool review) {
  // Split warnings are always shown. Customer cards are opened only when review was asked for or
  // there were warnings.
  for (const std::string& w : run.splitWarnings) forms::msgExclamation(rt, w, "ATTENZIONE");
  if (!review && run.splitWarnings.empty()) return;
  for (const std::string& code : run.newCustomers) {
    // _VAR holds each new customer's code before its card is called.
    rt.service<Variables>().assign("_VAR", Value::text(code));
    // The first call that finds no registered function stops the loop after one message.
    if (!callIfRegistered(rt, masterdata::names::kTgstArcConto, {Value::text("C"), Value::text(code)})) {
      forms::msgInfo(rt, "Anagrafica clienti: funzione non ancora disponibile.", "ATTENZIONE");
      return;
    }
  }
}

// Where the files not taken stay, for the summary.
std::string keptAt(const SalesAnalysis& a, const SalesRun* run, bool fromPackage, const std::string& folder,
                   const std::string& zip) {
  // Files are left over when the analysis refused any, gave notices or stopped, or when the import
  // gave notices or stopped.
  const bool left = !a.refused.empty() || !a.notices.empty() || a.stopped || (run && (!run->notices.empty() || run->stopped));
  if (!left) return "";
  // A package is kept whole in every left-over case. The folder message appears only when files
  // were refused.
  if (fromPackage) return "Il pacchetto " + zip + " non viene eliminato:\nne restano i file non acquisiti";
  return a.refused.empty() ? "" : "I file non acquisiti restano nella cartella " + folder;
}

void importSales(Runtime& rt) {
  einvoice::WorkFolders folders(rt);
  std::string problem;
  const std::string sales = folders.ensure("vendite/", problem);
  // The done folder is tried only after the sales folder succeeded, so `problem` holds the first
  // failure.
  const std::string done = sales.empty() ? "" : folders.ensure("vendite/acquisite/", problem);
  if (done.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return;
  }
  const std::string zip = sales + kPackageName;
  const Selection sel = FileSelection::select(rt, "vendita", sales, done, zip, false);
  // An empty selection ends the run before any table is opened.
  if (sel.files.empty()) return;
  // Created after the selection, so its cleanup covers every return below.
  RunEnd end{rt};
  const bool warehouse = rt.service<Variables>().logical("MAGA");
  if (!data::netAprFile(rt, std::string(kTables) + (warehouse ? "\xA7mag" : ""))) return;
  // Holds the source folder, the done folder, the trimmed DESCR and FILLER of code record A002,
  // and the current year.
  SalesPlace place{sel.folder, done, trimmed(common::codeRecordField(rt, "A002", "DESCR").value_or("")),
                   trimmed(common::codeRecordField(rt, "A002", "FILLER").value_or("")), journal::DocumentTypes::currentYear(rt)};
  SalesImport importer(rt, place);
  forms::WaitWindow progress(rt, "Analisi file XML in corso...\xA7(Esc per interrompere)");
  // Esc interrupts the analysis; the result's `stopped` then ends the run below.
  const SalesAnalysis a = importer.analyse(sel.files, escapePoll(rt));
  progress.close();
  // A memory path means the files came from an unpacked package.
  const bool fromPackage = files::FileSystem::isMemoryPath(sel.folder);
  // The one box that ends the run.
  auto finish = [&](const SalesRun* run) {
    // The summary box appears only when the summary text is not empty.
    const std::string text =
        SalesSummary::text({&a, run, sel.files.size(), keptAt(a, run, fromPackage, sel.folder, zip)});
    if (!text.empty()) forms::msgInfo(rt, text, "ELABORAZIONE TERMINATA");
  };
  if (a.metadataAdded)
    forms::msgInfo(rt, "Sono stati acquisiti i file metadato\xA7" "che non erano gi\xE0 presenti nel registro", "AVVISO");
  if (a.entries.empty() || a.stopped) {
    std::error_code ec;
    // The package is erased only when nothing is left over. A failed erase is reported with its
    // reason.
    if (fromPackage && keptAt(a, nullptr, true, sel.folder, zip).empty() &&
        !rt.service<files::FileSystem>().eraseIfPresent(zip, ec))
      forms::msgStop(rt, "Impossibile eliminare il file " + zip + "\n" + files::italianMessage(ec), "ERRORE");
    finish(nullptr);
    return;
  }
  const std::vector<SalesEntry> chosen = marked(rt, a.entries);
  bool review = false;
  // The options form is asked only when something was marked; it also sets `review`.
  std::optional<SalesOptions> options = chosen.empty() ? std::nullopt : askOptions(rt, review);
  if (!options) {
    // Leaving without options still shows the summary when the analysis refused or attached files.
    if (!a.refused.empty() || !a.attached.empty()) finish(nullptr);
    return;
  }
  // The warehouse flag comes from MAGA, not from the form.
  options->setup.warehouse = warehouse;
  progress.show("Importazione in corso....\xA7\xA7                  Acquisizione del documento:                  \xA7");
  // Each question the import asks is put to the user in a No/Yes box.
  const SalesRun run = importer.import(chosen, *options, [&](const std::string& q) { return forms::msgNoYes(rt, q, "ATTENZIONE"); });
  progress.close();
  // Customers are reviewed before the closing summary.
  reviewCustomers(rt, run, review);
  finish(&run);
}

// A pick list whose choice goes into the field `source`.
Value pickInto(Runtime& rt, const std::string& source, const std::string& header, const std::vector<std::string>& codes,
               const std::vector<std::string>& items) {
  forms::PickOptions opts;
  opts.header = header;
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  // The choice is 1-based into `codes`; zero or less means nothing was chosen. The function
  // returns false in every case.
  if (chosen <= 0) return Value::logical(false);
  journal::replaceTyped(rt, source, Value::text(codes[static_cast<size_t>(chosen - 1)]));
  // Enter is queued after the field text is replaced, so the form moves on with the new value.
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

Value fnImportFelV(Runtime& rt, Args&) {
  importSales(rt);
  return Value::nil();
}

Value fnTipDoc(Runtime& rt, Args&) {
  std::vector<std::string> codes, items;
  {
    data::TableVisit tabe(rt, "tabe");
    if (!tabe) return Value::logical(false);
    tabe->setOrder(1);
    // Walks the "C" rows from the seek and keeps those whose FILLER starts with "V". The first two
    // characters of CODICE are the code.
    for (tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
      if (tabe->text("FILLER").substr(0, 1) != "V") continue;
      codes.push_back(tabe->text("CODICE").substr(0, 2));
      items.push_back(tabe->text("CODICE").substr(0, 2) + " " + tabe->text("DESCR"));
    }
  }
  // The closing brace ends the table visit's scope before the pick list opens.
  return pickInto(rt, "MTDOC", "Tipo Documento|Cod. Descrizione", codes, items);
}

Value fnConti(Runtime& rt, Args& a) {
  // The first argument is the account kind, the second the name of the field that receives the
  // choice.
  const std::string kind = trimmed(argText(a, 0)), source = argText(a, 1);
  std::vector<std::string> codes, items;
  {
    data::TableVisit pdc(rt, "pdc");
    if (!pdc) return Value::logical(false);
    pdc->setOrder(1);
    for (pdc->goTop(); !pdc->eof(); pdc->skip(1))
      if (trimmed(pdc->text("TIPO")) == kind && trimmed(pdc->text("CODICE")).size() == 6) {
        codes.push_back(pdc->text("CODICE"));
        items.push_back(pdc->text("CODICE") + " " + pdc->text("DENOMI"));
      }
  }
  return pickInto(rt, source, "Selezione conti|Codice Descrizione", codes, items);
}

Value fnCtrlTipo(Runtime& rt, Args& a) {
  // The typed code is padded to two characters. Only a type of class 'V' is accepted; anything
  // else shows a message and returns false.
  const std::optional<journal::TypeInfo> t = journal::DocumentTypes::find(rt, padRight(argText(a, 0), 2));
  if (t && t->cls == 'V') return Value::logical(true);
  forms::msgStop(rt, "Tipo documento inesistente o non di vendita", "ERRORE");
  return Value::logical(false);
}

Value fnCtrlConto(Runtime& rt, Args& a) {
  const std::string kind = trimmed(argText(a, 1));
  if (accountOfKind(rt, argText(a, 0), kind)) return Value::logical(true);
  // Kind "4" asks for a revenue account; any other kind asks for a financial account.
  forms::msgStop(rt, kind == "4" ? "Indicare un conto di ricavo" : "Indicare un conto finanziario", "ERRORE");
  return Value::logical(false);
}

}  // namespace

void registerSalesImport(Runtime& rt) {
  // These names are what forms and menus call the functions by.
  rt.functions().add("IMPORTFELV", fnImportFelV);
  rt.functions().add("FELVTIPDOC", fnTipDoc);
  rt.functions().add("FELVCONTI", fnConti);
  rt.functions().add("FELVCTRLTIPO", fnCtrlTipo);
  rt.functions().add("FELVCTRLCONTO", fnCtrlConto);
}

}  // namespace kob::felimport
