// The screens of the bank statement import: IMPORTEC asks the protocol
// ("impcc"), then shows the statement ("vidcc"); its save (MEMIMPEC) keeps
// a new statement with its workbook, imports its rows and opens the grid
// of the rows to book.
#include "books/bank/statement_screens.h"

#include <filesystem>

#include "books/bank/bank_names.h"
#include "books/bank/statement_import.h"
#include "books/bank/statement_store.h"
#include "books/common/outcome_box.h"
#include "books/journal/form_fields.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/files/bounded_read.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::bank {
namespace {

constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7*ecc\xA7*ecr\xA7*ecd\xA7*tecr";
constexpr const char* kColumns[5] = {"MECCOLDATA", "MECCOLDARE", "MECCOLAVERE", "MECCOLCAUS", "MECCOLDESCR"};
// The largest statement workbook read at all.
constexpr uint64_t kMaxWorkbookBytes = 64u * 1024u * 1024u;

Variables& vars(Runtime& rt) { return rt.service<Variables>(); }
std::string var(Runtime& rt, const char* name) { return vars(rt).text(name); }

bool runForm(Runtime& rt, const char* name) {
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(name)});
  return done && done->isLogical() && done->asLogical();
}

// A field of the running form set to `v`, shown at once.
void setField(Runtime& rt, const char* source, const Value& v) {
  vars(rt).assign(source, v);
  if (journal::formField(rt, source)) journal::replaceTyped(rt, source, v);
}

void declareStatement(PrivateScope& scope, const std::optional<StatementHead>& h) {
  const StatementHead e = h.value_or(StatementHead{});
  scope.declare("MECESISTE", Value::logical(h.has_value()));
  scope.declare("MECFILE", Value::text(padRight(e.file, 50)));
  scope.declare("MECCONTO", Value::text(padRight(e.account, 3)));
  scope.declare("MECNOTE", Value::text(padRight(e.note, 40)));
  scope.declare("MECNUMCC", Value::text(padRight(e.numcc, 2)));
  scope.declare("MECRIGA", Value::number(e.startRow, 2, 0));
  const std::string cols = padRight(e.columns, 5);
  for (int i = 0; i < 5; ++i) scope.declare(kColumns[i], Value::text(cols.substr(static_cast<size_t>(i), 1)));
  scope.declare("MECSALDO", Value::number(0, 17, 2));
  scope.declare("MECPATH", Value::text(""));
  scope.declare("MECELIMINATO", Value::logical(false));
}

StatementHead typedHead(Runtime& rt, const std::string& protocol) {
  StatementHead h;
  h.protocol = protocol;
  h.account = var(rt, "MECCONTO");
  h.note = var(rt, "MECNOTE");
  h.file = trimmed(var(rt, "MECFILE"));
  h.numcc = upperAscii(var(rt, "MECNUMCC"));
  h.startRow = static_cast<int>(vars(rt).number("MECRIGA"));
  for (const char* c : kColumns) h.columns += padRight(upperAscii(var(rt, c)), 1).substr(0, 1);
  return h;
}

// The workbook of a new statement: the chosen file, or the name typed in
// the field read in the folder of the last choice (the output folder when
// none); the name never leaves that folder.
std::optional<std::string> workbookBytes(Runtime& rt, std::string& why) {
  namespace fs = std::filesystem;
  const std::string chosen = var(rt, "MECPATH");
  const std::string folder = chosen.empty() ? data::appMember(rt, "cOutPath") : fs::path(chosen).parent_path().string();
  const std::string name = fs::path(trimmed(var(rt, "MECFILE"))).filename().string();
  const std::string path = (fs::path(folder) / name).string();
  files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), path, kMaxWorkbookBytes);
  if (!read.ok()) why = read.reason;
  return std::move(read.bytes);
}

// MEMIMPEC: the statement saved; a new one keeps its workbook and imports
// its rows; the rows still to assign open the grid.
bool memImpEc(Runtime& rt, const std::string& protocol) {
  const bool existing = vars(rt).logical("MECESISTE");
  std::optional<std::string> bytes;
  if (!existing) {
    std::string why;
    bytes = workbookBytes(rt, why);
    if (!bytes) return common::tell(rt, common::Outcome::refused(why));
  }
  if (!common::tell(rt, StatementStore::save(rt, typedHead(rt, protocol), bytes))) return false;
  int imported = 0;
  if (!existing) {
    const StatementImport r = StatementImporter::run(rt, protocol, *bytes, Cents::of(vars(rt).number("MECSALDO")));
    common::tell(rt, r);
    imported = r.count;
    if (r.count > 0) forms::msgInfo(rt, StatementImporter::importedText(rt, r));
  }
  const StatementStore::RowCount n = StatementStore::rows(rt, protocol);
  if (n.rows == 0) {
    if (imported == 0)
      forms::msgStop(rt, "File gi\xE0 importato con altro numero di protocollo\n\no formato del file non supportato.",
                     common::kWarningTitle);
    common::tell(rt, StatementStore::remove(rt, protocol, false));
    return false;
  }
  if (n.waiting == 0) {
    forms::msgInfo(rt, "Importazione del file gi\xE0 completata");
    return true;
  }
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("tabec"), Value::text(std::string(names::kTabEc)), Value::logical(false)});
  return true;
}

void statementOnce(Runtime& rt, const std::string& protocol) {
  PrivateScope scope(rt);
  declareStatement(scope, StatementStore::find(rt, protocol));
  scope.declare("MECPROT", Value::text(protocol));
  if (!runForm(rt, "vidcc") || vars(rt).logical("MECELIMINATO")) return;
  memImpEc(rt, protocol);
}

bool protocolOnce(Runtime& rt) {
  PrivateScope scope(rt);
  Value& protocol = scope.declare("MPROTEC", Value::text(StatementStore::nextProtocol(rt)));
  if (!runForm(rt, "impcc")) return false;
  const std::string code = zeroPadded(std::atoi(trimmed(protocol.textCopy()).c_str()), 3);
  if (code == "000") return true;
  statementOnce(rt, code);
  return true;
}

Value fnImportEc(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kTables)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  while (protocolOnce(rt)) {
  }
  return Value();
}

Value fnMemImpEc(Runtime& rt, Args&) {
  return Value::logical(memImpEc(rt, var(rt, "MECPROT")));
}

// LKPEC: the statements kept, the chosen protocol into the field.
Value fnLkpEc(Runtime& rt, Args&) {
  std::vector<std::string> lines, codes;
  {
    data::TableVisit ecd(rt, "ecd");
    if (!ecd) return Value::logical(false);
    ecd->setOrder(1);
    for (ecd->goTop(); !ecd->eof(); ecd->skip(1)) {
      lines.push_back(ecd->text("CODICE") + "  " + padRight(bankAccount(rt, ecd->text("CODCC")).iban, 27) + " " +
                      trimmed(ecd->text("NOTE")));
      codes.push_back(ecd->text("CODICE"));
    }
  }
  forms::PickOptions opts;
  opts.header = "Selezione estratto conto|Prot. IBAN                        Note";
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  if (chosen <= 0) return Value::logical(false);
  setField(rt, "mProtEc", Value::text(codes[static_cast<size_t>(chosen - 1)]));
  return Value::logical(false);
}

Value fnNextProtEc(Runtime& rt, Args&) { return Value::text(StatementStore::nextProtocol(rt)); }

// SCEGLIEC: the workbook chosen; its name fills the field and the file is
// opened with the desktop's program so that the user can read its columns.
void chooseWorkbook(Runtime& rt) {
  const std::string start = var(rt, "MECPATH").empty() ? data::appMember(rt, "cOutPath")
                                                      : std::filesystem::path(var(rt, "MECPATH")).parent_path().string();
  std::optional<std::string> path = forms::chooseFile(rt, {"Seleziona file XLSX del c/c da importare", start, "xlsx"});
  if (!path) return;
  vars(rt).assign("MECPATH", Value::text(*path));
  setField(rt, "mEcFile", Value::text(padRight(std::filesystem::path(*path).filename().string(), 50).substr(0, 50)));
  os::Desktop& desktop = rt.service<os::Desktop>();
  std::string why;
  if (desktop.graphic() && !desktop.open(*path, why)) forms::msgStop(rt, why, common::kWarningTitle);
  rt.service<Console>().queue().push(key::kEnter);
}

Value fnSceglieEc(Runtime& rt, Args&) {
  chooseWorkbook(rt);
  return Value::logical(false);
}

// FORZASCELTAXLSX (WHEN of the file name): a new statement without a file
// opens the choice as soon as the cursor reaches the field; an existing one
// keeps its file. While the form is still being drawn (`_INIT`) the choice
// waits: it would run over a form not yet on view.
Value fnForzaSceltaXlsx(Runtime& rt, Args&) {
  if (vars(rt).logical("MECESISTE")) return Value::logical(false);
  if (vars(rt).logical("_INIT")) return Value::logical(true);
  if (trimmed(var(rt, "MECFILE")).empty() && var(rt, "MECPATH").empty()) {
    chooseWorkbook(rt);
  }
  return Value::logical(true);
}

// SETMODEC: a new statement whose date column is empty takes the cell, the
// first row and the columns of the last statement of its bank account.
void setModEc(Runtime& rt, const std::string& account) {
  if (vars(rt).logical("MECESISTE") || !trimmed(var(rt, "MECCOLDATA")).empty()) return;
  const std::optional<StatementHead> last = StatementStore::lastOf(rt, account);
  if (!last) return;
  setField(rt, "mEcNumCc", Value::text(padRight(last->numcc, 2)));
  setField(rt, "mEcRiga", Value::number(last->startRow, 2, 0));
  const std::string cols = padRight(last->columns, 5);
  const char* sources[5] = {"mEcColData", "mEcColDare", "mEcColAvere", "mEcColCaus", "mEcColDescr"};
  for (size_t i = 0; i < 5; ++i) setField(rt, sources[i], Value::text(cols.substr(i, 1)));
}

Value fnSetModEc(Runtime& rt, Args& a) {
  setModEc(rt, a.has(0) ? a[0].textCopy() : var(rt, "MECCONTO"));
  return Value::logical(true);
}

// CTRLCONTOEC (VALID of the bank account): an existing company bank
// account; then SETMODEC.
Value fnCtrlContoEc(Runtime& rt, Args& a) {
  if (vars(rt).logical("MECESISTE")) return Value::logical(true);
  const std::string code = zeroPadded(std::atoi(trimmed(a[0].textCopy()).c_str()), 3);
  if (bankAccount(rt, code).iban.empty()) {
    forms::msgStop(rt, "Conto corrente aziendale inesistente.", common::kWarningTitle);
    return Value::logical(false);
  }
  if (code != a[0].textCopy()) setField(rt, "mEcConto", Value::text(code));
  setModEc(rt, code);
  return Value::logical(true);
}

// ECIBAN (decode of the bank account): its IBAN beside the field.
Value fnEcIban(Runtime& rt, Args& a) {
  forms::FormEngine* f = rt.service<forms::CurrentForm>().form.get();
  const forms::VrlGet* g = f ? f->active() : nullptr;
  if (!g || g->hidden()) return Value::logical(true);
  const std::string code = a[0].isText() ? a[0].textCopy() : std::string();
  rt.service<Console>().screen().write(g->row(), g->col() + 5, padRight(bankAccount(rt, code).iban, 27),
                                       f->standardColour());
  return Value::logical(true);
}

// CTRLCOLEC(n): a blank only for the debits and the description; a letter
// given to another column refused.
Value fnCtrlColEc(Runtime& rt, Args& a) {
  const int n = static_cast<int>(a[0].asNumber());
  const Value* typed = vars(rt).find("_VAR");
  const std::string letter = trimmed(typed && typed->isText() ? typed->textCopy() : std::string());
  if (letter.empty()) return Value::logical(n == 2 || n == 5);
  for (int i = 1; i <= 5; ++i)
    if (i != n && upperAscii(trimmed(var(rt, kColumns[i - 1]))) == upperAscii(letter)) {
      forms::msgStop(rt, "Colonna gi\xE0 assegnata.", common::kWarningTitle);
      return Value::logical(false);
    }
  return Value::logical(true);
}

// ELIMINAEC (F3 of an existing statement): its rows deleted and, when the
// user says so, the documents booked from them; the form is left.
Value fnEliminaEc(Runtime& rt, Args&) {
  const bool documents = forms::msgNoYes(rt,
      "Si vogliono eliminare anche tutti i documenti\ngenerati in fase di acquisizione\ndi questo estratto conto?");
  if (!common::tell(rt, StatementStore::remove(rt, var(rt, "MECPROT"), documents))) return Value::logical(false);
  vars(rt).assign("MECELIMINATO", Value::logical(true));
  callIfRegistered(rt, forms::names::kSaveGets, {Value::logical(true)});
  return Value::logical(true);
}

}  // namespace

void registerStatementScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kImportEc, fnImportEc);
  f.add(names::kMemImpEc, fnMemImpEc);
  f.add("LKPEC", fnLkpEc);
  f.add("NEXTPROTEC", fnNextProtEc);
  f.add(names::kSceglieEc, fnSceglieEc);
  f.add("FORZASCELTAXLSX", fnForzaSceltaXlsx);
  f.add("SETMODEC", fnSetModEc);
  f.add("CTRLCONTOEC", fnCtrlContoEc);
  f.add("ECIBAN", fnEcIban);
  f.add("CTRLCOLEC", fnCtrlColEc);
  f.add("ELIMINAEC", fnEliminaEc);
}

}  // namespace kob::bank
