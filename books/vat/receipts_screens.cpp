// The screens of the daily receipts.
#include "books/vat/receipts_screens.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/invoices/invoices_names.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_save.h"
#include "books/vat/receipts_import.h"
#include "books/vat/receipts_input.h"
#include "books/vat/screen_steps.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::vat {
namespace {

// Table names joined by a separator byte and opened together by netAprFile. The input screen's
// list also includes "*cor", the grid's table.
constexpr const char* kTables = "semnet\xA7" "ana\xA7pdc\xA7mov\xA7tabe";
constexpr const char* kInputTables = "semnet\xA7" "ana\xA7pdc\xA7*cor\xA7mov\xA7tabe";
constexpr const char* kNoReceiptsType =
    "Non trovato nessun tipo di documento\nrelativo all'incasso corrispettivi.\n\nOccorre crearne almeno uno per "
    "eseguire questa funzione\n\n\nVuoi consultare la guida operativa?";
// A cap of 256 MiB, checked before the whole archive is read into memory.
constexpr uintmax_t kMaxArchive = 256u * 1024u * 1024u;

// A size that cannot be read, or is above the cap, is refused before opening. A stream that failed
// without reaching end of file is refused too. `bytes` is set only on success.
common::Outcome readArchive(const std::string& path, std::string& bytes) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxArchive) return common::Outcome::refused("Impossibile leggere il file " + path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) return common::Outcome::refused("Impossibile leggere il file " + path);
  bytes = s.str();
  return common::Outcome::done();
}

// Reads the variables that importForms declares. A missing or non-numeric MESE gives month 0. The
// VAT number is DESCR of code record "A002", trimmed, and empty without one. The VAT account is
// automatic account "005".
ReceiptsSetup setupOf(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  ReceiptsSetup s;
  s.year = sessionYear(rt);
  const Value* month = v.find("MESE");
  s.month = month && month->isNumber() ? static_cast<int>(month->asNumber()) : 0;
  s.vatNumber = trimmed(common::codeRecordField(rt, "A002", "DESCR").value_or(""));
  s.cashAccount = v.text("CCASSA");
  s.customer = v.text("CCODCLI");
  s.salesAccount = v.text("CCODVEND");
  s.vatAccount = journal::DocumentTypes::autoAccount(rt, "005", false);
  s.user = journal::JournalSave::user(rt);
  return s;
}

// One archive of the month: chosen, read in memory and imported; false
// when nothing was chosen.
bool importOnce(Runtime& rt) {
  std::string folder = common::DataPaths(rt).root();
  // Without a data root, the settings' default path, normalized, is where the chooser starts.
  if (folder.empty()) folder = common::DataPaths::normalize(rt.settings().defaultPath);
  const std::optional<std::string> path = forms::chooseFile(rt, {"Seleziona file corrispettivi del mese", folder, "zip"});
  if (!path) return false;
  std::string bytes;
  // Failures return true so that the form loop stays open for another archive; false comes only
  // when no file was chosen.
  if (!common::tell(rt, readArchive(*path, bytes))) return true;
  const ZipRead zip = ZipEntries::read(bytes);
  if (!zip.problem.empty()) {
    common::tell(rt, common::Outcome::refused(zip.problem));
    return true;
  }
  bool natureMissing = false;
  // Nature codes are converted by the registered function when it answers with text. Otherwise
  // "000" is used and a flag is raised, and the message is shown once after the run.
  auto natureCode = [&rt, &natureMissing](const std::string& nature) {
    const std::optional<Value> code = callIfRegistered(rt, invoices::names::kNaturaToCodIva, {Value::text(nature)});
    if (code && code->isText()) return code->textCopy();
    natureMissing = true;
    return std::string("000");
  };
  std::vector<ZipEntry> entries = zip.entries;
  // Entries the zip reader reports as damaged are passed on with the name + ".xml" and no content,
  // so the run sees them among its files.
  for (const std::string& name : zip.damaged) entries.push_back({name + ".xml", {}});
  const ReceiptsResult r = ReceiptsImport(rt, setupOf(rt), natureCode).run(entries);
  if (natureMissing)
    forms::msgInfo(rt, "Conversione della natura in codice IVA: funzione non ancora disponibile.");
  if (!common::tell(rt, r)) return true;
  std::string text = ReceiptsImport::report(r.counts);
  forms::msgInfo(rt, text, "ELABORAZIONE TERMINATA");
  return true;
}

// The import's form until Esc or until no archive is chosen, over the
// tables already open.
bool importForms(Runtime& rt) {
  // The "PX" and "VX" types must exist before the form opens. The scope's defaults last until this
  // function returns, and the loop ends on Esc or when no archive is chosen.
  if (!common::tell(rt, ReceiptsImport::ensureTypes(rt))) return false;
  PrivateScope scope(rt);
  scope.declare("MESE", Value::number(Date::today().month(), 2, 0));
  scope.declare("CAUS", Value::text("PX"));
  scope.declare("CCAUVEND", Value::text("VX"));
  scope.declare("CCODVEND", Value::text("      "));
  scope.declare("CCASSA", Value::text(journal::DocumentTypes::autoAccount(rt, "001", false)));
  scope.declare("CCODCLI", Value::text(journal::DocumentTypes::autoAccount(rt, "015", false)));
  while (formEntered(rt, "xcorri"))
    if (!importOnce(rt)) break;
  return true;
}

// IMPORTCORRI: on its own, or from the grid of the daily amounts (whose
// tables stay open).
bool importScreen(Runtime& rt) {
  // Called from the grid, where "cor" is open, the tables already open are used. Otherwise they
  // are opened here, and closeAll closes them when the function returns.
  if (rt.service<dbf::WorkAreas>().find("cor")) return importForms(rt);
  if (!data::netAprFile(rt, kTables)) return false;
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  return importForms(rt);
}

// The grid's table filled with the month's days.
void fillGrid(dbf::WorkArea& cor, const std::vector<DayAmount>& days) {
  // The table is emptied and one record is added per day, stopping at the first append that fails.
  // The records are then committed and unlocked, and the table returns to its top.
  cor.zap();
  for (const DayAmount& d : days) {
    if (!cor.append(false)) break;
    cor.put(cor.fieldPos("DATA") - 1, Value::date(d.day));
    cor.put(cor.fieldPos("IMPORTO") - 1, Value::number(d.amount.amount(), 16, 2));
  }
  cor.commit();
  cor.unlock(0);
  cor.goTop();
}

std::vector<DayAmount> gridDays(dbf::WorkArea& cor) {
  std::vector<DayAmount> days;
  // Moves the record pointer to the end of the table; callers that need the position must restore
  // it.
  for (cor.goTop(); !cor.eof(); cor.skip(1)) days.push_back({cor.date("DATA"), Cents::of(cor.number("IMPORTO"))});
  return days;
}

Cents gridTotal(dbf::WorkArea& cor) {
  Cents total;
  for (const DayAmount& d : gridDays(cor)) total += d.amount;
  return total;
}

InputSetup inputSetup(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  return {v.text("CAUS"), v.text("CCASSA"), v.text("CCODCLI"), journal::JournalSave::user(rt)};
}

// TCORRI(lStart, nKey): the grid's table current at the start; on F10 the
// days saved and the table emptied.
bool tcorri(Runtime& rt, bool start, int key) {
  // At start the grid's table is pushed as the current area. On F10 the days are saved and the
  // table is emptied even when saving was refused. Other keys do nothing.
  if (start) {
    if (!rt.service<data::AreaStack>().push("cor")) return false;
    if (dbf::WorkArea* cor = rt.service<dbf::WorkAreas>().find("cor")) cor->goTop();
    return true;
  }
  dbf::WorkArea* cor = rt.service<dbf::WorkAreas>().find("cor");
  if (!cor || key != key::kF10) return true;
  const std::vector<DayAmount> days = gridDays(*cor);
  common::tell(rt, ReceiptsInput::save(rt, inputSetup(rt), days));
  cor->zap();
  return true;
}

// DISPCORRMESE: the month's total on the bottom line of the grid, the row
// being typed counted with its typed amount.
bool dispCorrMese(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  const Value* init = v.find("_INIT");
  // While the form is initializing (_INIT true) nothing is computed.
  if (init && init->isLogical() && init->asLogical()) return true;
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  dbf::WorkArea* cor = rt.service<dbf::WorkAreas>().find("cor");
  if (!form || !form->active() || !cor) return true;
  const uint32_t here = cor->recno();
  // The current row's stored amount is replaced by the typed one. Example: rows of 100.00 and
  // 50.00, the second being edited to 70.00: 150.00 - 50.00 + 70.00 = 170.00.
  Cents total = gridTotal(*cor);
  // Restores the record that gridTotal moved away from.
  cor->goTo(here);
  if (!cor->eof()) total -= Cents::of(cor->number("IMPORTO"));
  const Value* typed = v.find("_VAR");
  if (typed && typed->isNumber()) total += Cents::of(typed->asNumber());
  v.assign("NTOTMESE", Value::number(total.amount(), 16, 2));
  std::string shown;
  // Shown as Italian text 21 wide when it fits, otherwise in full, on the line below the form at
  // the active field's column.
  if (!total.appendItalian(shown, 21)) shown = total.italian();
  rt.service<Console>().screen().write(form->top() + form->rows() + 1, form->active()->col(), shown,
                                       form->standardColour());
  return true;
}

// INPCORRI: the month's daily amounts of a receipts type.
bool inputScreen(Runtime& rt) {
  if (!data::netAprFile(rt, kInputTables)) return false;
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  // Without any receipts type the screen stops, after offering the guide.
  if (!ReceiptsInput::anyReceiptsType(rt)) {
    if (forms::msgYesNo(rt, kNoReceiptsType)) forms::msgInfo(rt, "Guida operativa: funzione non ancora disponibile.");
    return false;
  }
  PrivateScope scope(rt);
  scope.declare("MESE", Value::number(Date::today().month(), 2, 0));
  scope.declare("CAUS", Value::text("  "));
  scope.declare("CCASSA", Value::text(journal::DocumentTypes::autoAccount(rt, "001", false)));
  scope.declare("CCODCLI", Value::text(journal::DocumentTypes::autoAccount(rt, "015", false)));
  scope.declare("NTOTMESE", Value::number(0, 16, 2));
  // Each time the form is entered, the grid is refilled with the chosen month of type CAUS and the
  // "tcorri" tab entry runs over it.
  while (formEntered(rt, "icorri")) {
    dbf::WorkArea* cor = rt.service<dbf::WorkAreas>().find("cor");
    const Value* month = rt.service<Variables>().find("MESE");
    if (!cor || !month || !month->isNumber()) break;
    const std::vector<DayAmount> days =
        ReceiptsInput::month(rt, rt.service<Variables>().text("CAUS"), sessionYear(rt), static_cast<int>(month->asNumber()));
    fillGrid(*cor, days);
    callIfRegistered(rt, forms::names::kTabEntry, {Value::text("tcorri"), Value::text("TCORRI"), Value::logical(false)});
  }
  return true;
}

}  // namespace

void registerReceiptsScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("IMPORTCORRI", [](Runtime& rt, Args&) { return Value::logical(importScreen(rt)); });
  f.add("INPCORRI", [](Runtime& rt, Args&) { return Value::logical(inputScreen(rt)); });
  f.add("TCORRI", [](Runtime& rt, Args& a) {
    // A missing or non-logical first argument means not the start; a missing or non-numeric second
    // argument means key 0.
    const bool start = a.size() > 0 && a[0].isLogical() && a[0].asLogical();
    return Value::logical(tcorri(rt, start, a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0));
  });
  f.add("DISPCORRMESE", [](Runtime& rt, Args&) { return Value::logical(dispCorrMese(rt)); });
  f.add("TIPOCORRI", [](Runtime& rt, Args& a) {
    // A missing or non-text argument is checked as an empty type, which receiptsType rejects.
    const std::string type = a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string();
    if (ReceiptsInput::receiptsType(rt, type)) return Value::logical(true);
    forms::msgStop(rt, "Il tipo di documento non \xE8 un tipo per l'incasso dei corrispettivi.");
    return Value::logical(false);
  });
}

}  // namespace kob::vat
