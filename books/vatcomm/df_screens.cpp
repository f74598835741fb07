// The screens of the invoice-data communication.
#include "books/vatcomm/df_screens.h"

#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/xml_document.h"
#include "books/vat/ivp_front.h"
#include "books/vatcomm/df_amend.h"
#include "books/vatcomm/df_list.h"
#include "books/vatcomm/df_run.h"
#include "books/vatcomm/ivp_register.h"
#include "books/vatcomm/liq_keys.h"
#include "books/vatcomm/receipt_view.h"
#include "books/vatcomm/tax_folders.h"
#include "books/vatcomm/vatcomm_names.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/widgets/browser.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::vatcomm {

using common::MovField;

using common::RowLetter;

namespace {

// Names every table the screens open at once, for the screens that work without an exclusive hold
// on `liq`.
constexpr const char* kTables = "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7liq\xA7mov";

// A text CODAN is read with atoi, so a non-numeric text gives 0; without a text CODAN, the current
// calendar year is used.
int currentYear(Runtime& rt) {
  const Value* y = rt.service<Variables>().find("CODAN");
  return y && y->isText() ? std::atoi(y->textCopy().c_str()) : Date::today().year();
}

// Opens the tables for one screen, and the destructor closes every work area however the screen
// ends, including when opening failed.
struct Tables {
  Runtime& rt;
  bool open;
  // For the exclusive case, `liq` is left out of the list and opened on its own through getArea;
  // `open` turns false if either step fails.
  Tables(Runtime& r, bool exclusiveLiq) : rt(r) {
    open = data::netAprFile(rt, exclusiveLiq ? "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7mov" : kTables);
    if (open && exclusiveLiq) open = data::getArea(rt, "liq", false, true);
  }
  ~Tables() { rt.service<dbf::WorkAreas>().closeAll(); }
};

// Maps the three-way answer to 1 for Yes, 2 for No and 0 for anything else, such as Cancel. The
// lambda holds `rt` by reference, so it must not outlive the runtime.
AskOverwrite yesNoCancel(Runtime& rt) {
  return [&rt](const std::string& q) {
    const int answer = forms::msgYesNoCancel(rt, q, "ATTENZIONE");
    return answer == forms::kResultYes ? 1 : answer == forms::kResultNo ? 2 : 0;
  };
}

// Form "datift" once: the kind and the period; nothing on Esc.
std::optional<std::pair<char, int>> askPeriod(Runtime& rt) {
  // CTIPO and NPERIODO are declared here so that form "datift" edits them; the default kind is "M"
  // for years after 2018, else "T", with period 1.
  PrivateScope scope(rt);
  scope.declare("CTIPO", Value::text(currentYear(rt) > 2018 ? "M" : "T"));
  scope.declare("NPERIODO", Value::number(1, 2, 0));
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("datift")});
  // Esc, or a result that is not a true logical, ends the caller's loop.
  if (!done || !done->isLogical() || !done->asLogical()) return std::nullopt;
  const std::string kind = rt.service<Variables>().text("CTIPO");
  const Value* n = rt.service<Variables>().find("NPERIODO");
  // An empty kind falls back to 'M' and a non-numeric period to 1.
  return std::pair<char, int>{kind.empty() ? 'M' : kind[0], n && n->isNumber() ? static_cast<int>(n->asNumber()) : 1};
}

// One run; once every file of it is written, the user may open them.
bool generateAndOffer(Runtime& rt, DfRequest request) {
  // Keeps generate() from opening the files itself, so they are opened only after the user
  // confirms below.
  request.open = false;
  DfRun run(rt);
  // tell shows the outcome; a refused generation returns false and offers nothing.
  if (!common::tell(rt, run.generate(request, yesNoCancel(rt)))) return false;
  // A successful run that wrote no files returns true without asking to open anything.
  if (run.files().empty()) return true;
  std::string names;
  for (const DfFile& f : run.files()) names += "\n" + f.name + ".xml";
  if (forms::msgYesNo(rt, "File scritti nella cartella 'ivatel':" + names + "\n\nAprirli ora?", "DATI FATTURE"))
    (void)common::tell(rt, run.openWritten());
  return true;
}

// Repeats one generation per accepted form until Esc. It returns false only when the tables cannot
// be opened, and ignores each run's own result.
bool generateScreen(Runtime& rt) {
  Tables t(rt, false);
  if (!t.open) return false;
  while (const auto period = askPeriod(rt)) {
    DfRequest request;
    // The year is read again on each pass, so a change to CODAN between passes is picked up.
    request.year = currentYear(rt);
    request.kind = period->first;
    request.number = period->second;
    (void)generateAndOffer(rt, request);
  }
  return true;
}

// The documents of a side's class in the period not in its first file.
bool supplementaryScreen(Runtime& rt, char side) {
  Tables t(rt, false);
  if (!t.open) return false;
  while (const auto period = askPeriod(rt)) {
    const int year = currentYear(rt);
    // The key of the period's first file for this side: for year 2019, "19", then the period
    // character, then `side`, then "1".
    const std::string first = LiqKeys::twoDigits(year % 100) + *DatiFattura::periodChar(period->first, period->second) + side + "1";
    dbf::WorkArea* liq = rt.service<dbf::WorkAreas>().find("liq");
    liq->setOrder(1);
    // With no first file for the period, the message is shown and the loop goes back to the form.
    if (!liq->seek(Value::text(first), false, false) || !liq->found()) {
      forms::msgStop(rt, "Non trovato il file di trasmissione\nper il periodo richiesto.");
      continue;
    }
    std::set<std::string> sent;
    // Holds the invoice numbers already carried by the first file; only these are excluded below.
    for (const DfInvoiceRef& r : DfAmendments::invoices(liq->text("FILEXML"))) sent.insert(r.number);
    const auto [from, to] = DatiFattura::months(period->first, period->second);
    std::vector<std::string> rows, keys;
    dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
    mov->setOrder(1);
    // An upper bound as a date string. For year 2019 and `to` 3 it is "20190332", so every day up
    // to "20190331" passes and "20190401" stops the scan.
    const std::string last = std::to_string(year) + LiqKeys::twoDigits(to) + "32";
    // The seek places the scan on the first row of month `from`, or the row after it, and the loop
    // runs until end of file or past the bound.
    for ((void)mov->seek(Value::text(std::to_string(year) + LiqKeys::twoDigits(from)), true, false);
         !mov->eof() && mov->date(MovField::kDate).dtos() < last; mov->skip(1)) {
      // Only document head rows count, of class "V" for side 'C' and "A" for the other side.
      if (common::rowLetterAt(*mov) != RowLetter::Head || mov->text(MovField::kClass) != (side == 'C' ? "V" : "A"))
        continue;
      const std::string doc = mov->text(MovField::kType) + mov->text(MovField::kNumber);
      // The match uses the trimmed type and number, while `keys` keeps the untrimmed text for the
      // request.
      if (sent.count(trimmed(doc))) continue;
      rows.push_back(doc + " " + mov->date(MovField::kDate).format("dd/mm/yyyy"));
      keys.push_back(doc);
    }
    if (rows.empty()) {
      forms::msgStop(rt, "Non trovati documenti utili all'invio integrativo");
      continue;
    }
    forms::PickOptions opts;
    opts.header = "Invio integrativo|Selezione documenti";
    opts.rows = 12;
    // One false flag per row, which the pick list sets; `rows` and `keys` share their index.
    Value flags = Value::array(std::vector<Value>(rows.size(), Value::logical(false)));
    // A cancelled list goes back to the period form without generating.
    if (!forms::FlagPickList(rt, rows, flags, opts).run()) continue;
    DfRequest request;
    for (size_t i = 0; i < keys.size(); ++i)
      if (flags.asArray()->items.at(i).isLogical() && flags.asArray()->items.at(i).asLogical())
        request.documents.insert(keys[i]);
    if (request.documents.empty()) continue;  // nothing chosen: back to the form
    request.year = year;
    request.kind = period->first;
    request.number = period->second;
    request.supplementary = true;
    (void)generateAndOffer(rt, request);
  }
  return true;
}

// The `liq` work area, or null when it is not open.
dbf::WorkArea* dfLiq(Runtime& rt) { return rt.service<dbf::WorkAreas>().find("liq"); }

// Only a TableBrowser is redrawn; any other object, or null, is left alone.
void redrawList(Object* list) {
  if (auto* b = dynamic_cast<widgets::TableBrowser*>(list)) b->stabilize();
}

// The fiscal identifier used in every file name of the register.
std::string declarant(Runtime& rt) { return vat::ivpFront(rt).fiscalId; }

// The agency's identifier of the current file: from its receipt, else typed.
std::optional<std::string> fileIdOf(Runtime& rt, const LiqRecord& r) {
  // The identifier comes from the stored receipt when one is there and yields an id; otherwise,
  // including when the receipt yields none, the user types it.
  if (!r.receipt.empty())
    if (std::optional<std::string> id = DfAmendments::fileId(r.receipt)) return id;
  PrivateScope scope(rt);
  // Fifteen blanks make the field width of the form "iddfxml".
  scope.declare("CIDFILE", Value::text(std::string(15, ' ')));
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("iddfxml")});
  if (!done || !done->isLogical() || !done->asLogical()) return std::nullopt;
  const std::string id = trimmed(rt.service<Variables>().text("CIDFILE"));
  // A blank entry counts as no identifier, and the caller then stops.
  return id.empty() ? std::nullopt : std::optional(id);
}

// Appends one `liq` record dated today in a single write. Only if that write succeeds is the file
// written and shown under the name "IT" + declarant + "_DF_" + key.
common::Outcome store(Runtime& rt, const std::string& key, const std::string& xml) {
  const std::string name = "IT" + declarant(rt) + "_DF_" + key;
  data::Document doc;
  doc.append("liq", {{"DTRASM", Value::date(Date::today())},
                     {"PROTINV", Value::text(key)},
                     {"NOMEFILE", Value::text(name)},
                     {"FILEXML", Value::text(xml)}});
  const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
  if (!out.ok()) return common::Outcome::of(out).endWith("File non memorizzato.");
  TaxFolders folders(rt);
  // A key whose fourth character is 'F' has its invoice numbers removed in the file on disk, while
  // the stored record keeps the full XML.
  return folders.show(folders.base() + name + ".xml", key.size() > 3 && key[3] == 'F' ? DatiFattura::withoutNumbers(xml) : xml);
}

// The key of the next file of the period and side `four`; nothing, with
// the refusal shown, past the fifteenth.
std::optional<std::string> nextKey(Runtime& rt, const std::string& four, int& next) {
  // The progressive becomes a single character through hexDigit, so at most 15 files fit one
  // period and side. For example, a last progressive of 3 gives next 4 and the key `four` +
  // hexDigit(4).
  next = DfJournal(rt).lastProgressive(four) + 1;
  if (next <= 15) return four + DatiFattura::hexDigit(next);
  forms::msgStop(rt, "Superato il numero massimo di invii\n ammessi nel periodo!\n\nIl file non pu\xF2 essere generato");
  return std::nullopt;
}

// Total annulment: the identifier first, then the next key with the same first four characters as
// the current record, then an annulment built with position 0, stored and shown.
void annulTotal(Runtime& rt, const LiqRecord& r) {
  const std::optional<std::string> id = fileIdOf(rt, r);
  if (!id) return;
  int next = 0;
  const std::optional<std::string> nextFile = nextKey(rt, r.key.substr(0, 4), next);
  if (!nextFile) return;
  const std::string& key = *nextFile;
  (void)common::tell(rt, store(rt, key, DfAmendments::annulment(key, *id, 0)));
}

// The positions chosen among the file's invoices (one per choice here).
std::optional<DfInvoiceRef> chooseInvoice(Runtime& rt, const LiqRecord& r, const char* title) {
  // The invoices listed by the stored XML; an empty list refuses the selection.
  const std::vector<DfInvoiceRef> list = DfAmendments::invoices(r.xml);
  if (list.empty()) {
    forms::msgStop(rt, "Il file non contiene trasmissione di fatture");
    return std::nullopt;
  }
  std::vector<std::string> rows;
  for (const DfInvoiceRef& i : list) rows.push_back(i.line());
  forms::PickOptions opts;
  opts.header = std::string(title) + "|Selezione documenti";
  opts.rows = 12;
  const int n = forms::ArrayPickList(rt, rows, opts).run();
  // The pick list returns a 1-based position; 0, a negative value or one past the list means no
  // choice.
  if (n <= 0 || static_cast<size_t>(n) > list.size()) return std::nullopt;
  return list[static_cast<size_t>(n - 1)];
}

// The key is reserved only after the identifier and the invoice are chosen, so the limit message
// appears only when a file would really be made.
void amend(Runtime& rt, const LiqRecord& r, bool rectify) {
  const std::optional<std::string> id = fileIdOf(rt, r);
  if (!id) return;
  const std::optional<DfInvoiceRef> chosen = chooseInvoice(rt, r, rectify ? "Rettifica dati fatture" : "Annullamento selettivo");
  if (!chosen) return;
  int next = 0;
  const std::optional<std::string> nextFile = nextKey(rt, r.key.substr(0, 4), next);
  if (!nextFile) return;
  const std::string& key = *nextFile;
  if (!rectify) {
    (void)common::tell(rt, store(rt, key, DfAmendments::annulment(key, *id, chosen->position)));
    return;
  }
  // The rectifying document: the chosen type and number in the journal.
  const int year = 2000 + std::atoi(r.key.substr(0, 2).c_str());
  std::set<std::string> docs{chosen->number};
  DfJournal journal(rt);
  // Looks up the chosen number over months 1 to 12 of that year; no row refuses the rectification.
  const std::vector<DftRow> rows = journal.rows(year, 1, 12, docs);
  if (rows.empty()) {
    forms::msgStop(rt, "Non trovato il documento che rettifica quello selezionato.\n\nIl file non pu\xF2 essere generato");
    return;
  }
  DfSources sources = journal.sources(year, r.key[2], true, {});
  // Forces the built file's progressive to match the reserved key.
  sources.firstProgressive = [next](char) { return next; };
  const DfResult built = DatiFattura::rectify(rows, journal.company(), year, r.key[2], sources, {*id, chosen->position});
  // A refused build, or one without files, stores nothing; only the first built file is stored.
  if (!common::tell(rt, built) || built.files.empty()) return;
  (void)common::tell(rt, store(rt, key, built.files[0].xml));
}

// Returns -1 to close the list (on Esc, or after deleting the last record) and 0 to keep it.
// Arguments are the list object and the key code.
int dfRegisterKey(Runtime& rt, Args& a) {
  Object* list = a.size() > 0 ? a[0].asObject() : nullptr;
  const int code = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  dbf::WorkArea* liq = dfLiq(rt);
  if (code == key::kEsc) return -1;
  if (!liq || liq->eof()) return 0;
  const LiqRecord r = LiqKeys::read(*liq);
  TaxFolders folders(rt);
  // The path prefix shared by the XML file (F5) and the signed file (F6).
  const std::string base = folders.base() + "IT" + declarant(rt) + "_DF_" + r.key;
  if (code == key::kF3) {
    if (!forms::msgNoYes(rt, "Confermi l'eliminazione del file di trasmissione?")) return 0;
    data::Document doc;
    doc.erase("liq", r.recno);
    if (!common::tell(rt, common::Outcome::of(data::DocumentWriter(rt).write(doc)))) return 0;
    // Moves off the erased record; reaching end of file closes the list rather than drawing it
    // empty.
    liq->skip(1);
    if (liq->eof()) return -1;
    redrawList(list);
  } else if (code == key::kF4 || code == key::kF9) {
    // F4 makes a selective annulment and F9 a rectification, through the same path.
    amend(rt, r, code == key::kF9);
    redrawList(list);
  } else if (code == key::functionKey(4, key::kShift)) {
    annulTotal(rt, r);
    redrawList(list);
  } else if (code == key::kF5) {
    (void)common::tell(rt, folders.show(base + ".xml", r.key.size() > 3 && r.key[3] == 'F' ? DatiFattura::withoutNumbers(r.xml) : r.xml));
  } else if (code == key::kF6) {
    if (r.signedFile.empty()) {
      forms::msgExclamation(rt, "File firmato non presente");
    } else if (common::tell(rt, folders.write(base + ".p7m", r.signedFile))) {
      forms::msgInfo(rt, "Il file firmato \xE8 disponibile nella cartella 'ivatel'\ncol nome '" + base + ".p7m'",
                     "OPERAZIONE RIUSCITA");
    }
  } else if (code == key::kF7) {
    if (r.receipt.empty())
      forms::msgExclamation(rt, "Ricevuta d'invio non presente\nper questo documento");
    else
      (void)common::tell(rt, ReceiptView(rt).show(ReceiptKind::InvoiceData, r.receipt));
  } else if (code == key::kF8) {
    // The print moves nothing of `liq`, but the list is drawn again over it.
    (void)common::tell(rt, DfList(rt).show(r));
    // The list is drawn again after the print's screen covers it.
    redrawList(list);
  }
  return 0;
}

bool dfRegisterScreen(Runtime& rt) {
  // The tax folders must exist before `liq` is opened for exclusive use.
  if (!common::tell(rt, TaxFolders(rt).ensure())) return false;
  Tables t(rt, true);
  if (!t.open) return false;
  forms::TablePickSpec pick;
  pick.table = Value::text("liq");
  pick.order = Value::integer(1);
  // A list-language expression for each line; "F" marks a signed file and "I" a receipt.
  pick.line = Value::text("PROTINV + '     ' + DToC(DTRASM) + ' ' + NOMEFILE + ' ' + if(Empty(FILEP7M), ' ', 'F') + if(Empty(RICINV), ' ', 'I')");
  pick.start = Value::text("00000");
  // Shows only the records whose fourth key character is 'C' or 'F', the invoice-data files of
  // both sides.
  pick.filter = "SubStr(PROTINV,4,1) $ 'CF'";
  pick.rows = 15;
  forms::PickOptions opts;
  opts.top = 4;
  opts.rows = 15;
  opts.header = "Registro liquidazioni IVA|Prot.     Data     Nome file                     Note";
  // Each key is sent to GESREGDATIFT, registered below, which answers through dfRegisterKey.
  opts.keyFunction = "GESREGDATIFT";
  // Each entry pairs a key code with its label; the Shift+F4 code is computed because it has no
  // constant here.
  opts.keys = "-2#Elimina file dal registro\xA7-3#Annullamento selettivo\xA7" + std::to_string(key::functionKey(4, key::kShift)) +
              "#Annullamento totale\xA7-4#Visualizza file XML\xA7-5#Documento firmato\xA7-6#Ricevuta d'invio\xA7-7#Elenco fatture\xA7"
              "-8#Rettifica fatture";
  (void)forms::TablePickList(rt, pick, opts).run();
  return true;
}

bool receiptScreen(Runtime& rt) {
  if (!common::tell(rt, TaxFolders(rt).ensure())) return false;
  Tables t(rt, true);
  if (!t.open) return false;
  // A cancelled file choice returns false with nothing acquired.
  const std::optional<std::string> path = forms::chooseFile(rt, {"Seleziona ricevuta", TaxFolders(rt).receipts(), "xml"});
  if (!path) return false;
  // The callback asks, with No as the default, whether to go on when the receipt is already
  // present.
  return common::tell(rt, IvpRegister(rt).acquire(IvpRegister::Kind::Receipt, *path, [&rt](const std::string& q) {
    return forms::msgNoYes(rt, q, "ATTENZIONE: RICEVUTA GIA' PRESENTE");
  }));
}

// Returns a filter expression as text. An unknown period gives ".F.", so no row passes. A third
// argument, when passed, receives the period character by reference.
Value fnFiltraDatiFt(Runtime&, Args& a) {
  const std::string kind = a.size() > 0 && a[0].isText() ? a[0].textCopy() : "M";
  const int number = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 1;
  const std::optional<char> c = DatiFattura::periodChar(kind.empty() ? 'M' : kind[0], number);
  if (!c) return Value::text(".F.");
  if (a.size() > 2) a.assign(2, Value::text(std::string(1, *c)));
  const auto [from, to] = DatiFattura::months(kind[0], number);
  return Value::text("Month(data) >= " + std::to_string(from) + " .and. Month(data) <= " + std::to_string(to));
}

// GENERAXMLDATIFT takes kind, number and a supplementary flag; it chooses no documents, and the
// result is that of generateAndOffer.
Value fnGeneraXmlDatiFt(Runtime& rt, Args& a) {
  DfRequest request;
  request.year = currentYear(rt);
  const std::string kind = a.size() > 0 && a[0].isText() ? a[0].textCopy() : "M";
  request.kind = kind.empty() ? 'M' : kind[0];
  request.number = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 1;
  request.supplementary = a.size() > 2 && a[2].isLogical() && a[2].asLogical();
  return Value::logical(generateAndOffer(rt, request));
}

Value fnCancellaNumeroAcquisti(Runtime&, Args& a) {
  if (a.size() == 0) return Value::text("");
  // A text has its numbers removed by withoutNumbers. An XML document object has every Numero
  // element set to "0" in place and is returned as is; any other value gives an empty text.
  if (a[0].isText()) return Value::text(DatiFattura::withoutNumbers(a[0].textCopy()));
  if (einvoice::XmlDocument* doc = einvoice::XmlDocument::of(a[0])) {
    for (xml::XPathNode n : doc->node().select_nodes("//Numero")) n.node().text().set("0");
    return a[0];
  }
  return Value::text("");
}

}  // namespace

// Registers each entry point under the name the forms and menus call.
void registerDfScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("FILEDATIFT", [](Runtime& rt, Args&) { return Value::logical(generateScreen(rt)); });
  f.add("INTEGRADATIFT", [](Runtime& rt, Args& a) {
    const std::string side = a.size() > 0 && a[0].isText() ? a[0].textCopy() : "C";
    return Value::logical(supplementaryScreen(rt, side == "F" ? 'F' : 'C'));
  });
  f.add(names::kRegDatiFt, [](Runtime& rt, Args&) { return Value::logical(dfRegisterScreen(rt)); });
  f.add("GESREGDATIFT", [](Runtime& rt, Args& a) { return Value::integer(dfRegisterKey(rt, a)); });
  f.add("RICDATIFT", [](Runtime& rt, Args&) { return Value::logical(receiptScreen(rt)); });
  f.add("FILTRADATIFT", fnFiltraDatiFt);
  f.add("GENERAXMLDATIFT", fnGeneraXmlDatiFt);
  f.add("CANCELLANUMEROACQUISTI", fnCancellaNumeroAcquisti);
}

}  // namespace kob::vatcomm
