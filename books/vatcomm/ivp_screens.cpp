// The register of the settlement communications and its acquisitions.
#include "books/vatcomm/ivp_screens.h"

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/vat/ivp_file.h"
#include "books/vat/ivp_front.h"
#include "books/vat/liq_period.h"
#include "books/vatcomm/ivp_change.h"
#include "books/vatcomm/ivp_print.h"
#include "books/vatcomm/ivp_register.h"
#include "books/vatcomm/receipt_view.h"
#include "books/vatcomm/liq_keys.h"
#include "books/vatcomm/tax_folders.h"
#include "books/vatcomm/vatcomm_names.h"
#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/widgets/browser.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::vatcomm {
namespace {

// The first character of FILLER in code record A102 is checked: 'T' means a quarterly taxpayer.
// That hides the merge and feeds the default period of periodName.
bool quarterly(Runtime& rt) { return common::codeRecordChar(rt, "A102", "FILLER", 1) == 'T'; }

common::Confirm noYes(Runtime& rt, const char* title = "ATTENZIONE") {
  // The returned Confirm holds rt by reference and title by pointer, so it must not outlive
  // either. The callers pass literals.
  return [&rt, title](const std::string& q) { return forms::msgNoYes(rt, q, title); };
}

// The tables of the register, `liq` exclusively; closed when it ends.
struct Session {
  Runtime& rt;
  bool open = false;
  explicit Session(Runtime& r) : rt(r) {
    // When this open fails, `open` stays false and both screens return false. The destructor still
    // closes every area.
    if (!data::netAprFile(rt, "semnet\xA7studio\xA7tabe")) return;
    // An already open `liq` is closed so that getArea opens it anew, in the mode the register
    // needs.
    if (dbf::WorkArea* l = rt.service<dbf::WorkAreas>().find("liq")) rt.service<dbf::WorkAreas>().close(l->number());
    open = data::getArea(rt, "liq", false, true);
  }
  // This closes every work area, not only `liq`, on every exit from the screen.
  ~Session() { rt.service<dbf::WorkAreas>().closeAll(); }
};

dbf::WorkArea* screenLiq(Runtime& rt) { return rt.service<dbf::WorkAreas>().find("liq"); }

// The period of a record: its key, and its text for a key of the earlier
// codes; the taxpayer's regime when neither says.
std::string periodName(const LiqRecord& r, bool q) {
  // A period that cannot be read is named as period 0 under the taxpayer's regime.
  return vat::liqPeriodName(vat::liqPeriodOf(r.key, r.xml).value_or(vat::LiqPeriod{0, q}));
}

// RIGAREGIVP7(): the list's line of the current record.
Value lineOf(Runtime& rt, Args&) {
  // The line is built as: period name, four spaces, "15/07/24" or eight spaces, the name padded or
  // cut to 30 characters, then 'F' when a signed file is stored and 'I' when a receipt is, under
  // the header's columns.
  dbf::WorkArea* liq = screenLiq(rt);
  if (!liq || liq->eof()) return Value::text("");
  const LiqRecord r = LiqKeys::read(*liq);
  // fieldPos is 1-based while get takes a 0-based index.
  const Value d = liq->get(liq->fieldPos("DTRASM") - 1);
  std::string name = r.name;
  name.resize(30, ' ');
  return Value::text(periodName(r, quarterly(rt)) + "    " + (d.isDate() ? d.asDate().format("dd/mm/yy") : "        ") +
                     " " + name + " " + (r.signedFile.empty() ? " " : "F") + (r.receipt.empty() ? " " : "I"));
}

void redraw(Object* list) {
  if (auto* b = dynamic_cast<widgets::TableBrowser*>(list)) b->stabilize();
}

// The return value tells the list what to do: -1 closes it and 0 keeps it. After the erase the
// area moves one record so the list shows the next one; ending at end of file closes the list.
int removeKey(Runtime& rt, Object* list) {
  dbf::WorkArea* liq = screenLiq(rt);
  if (!liq || liq->eof()) return 0;
  if (!forms::msgNoYes(rt, "Confermi l'eliminazione della liquidazione\ne di tutti i documenti allegati?")) return 0;
  if (!common::tell(rt, IvpRegister(rt).remove(liq->recno()))) return 0;
  liq->skip(1);
  if (liq->eof()) return -1;
  redraw(list);
  return 0;
}

// F5 shows the stored XML as base + name + ".xml". F6 writes the signed file as base + name +
// ".p7m" and reports that path.
void exportKey(Runtime& rt, bool signedFile) {
  dbf::WorkArea* liq = screenLiq(rt);
  if (!liq || liq->eof()) return;
  const LiqRecord r = LiqKeys::read(*liq);
  TaxFolders folders(rt);
  if (!signedFile) {
    (void)common::tell(rt, folders.show(folders.base() + r.name + ".xml", r.xml));
    return;
  }
  if (r.signedFile.empty()) {
    forms::msgExclamation(rt, "Liquidazione firmata non presente");
    return;
  }
  const std::string path = folders.base() + r.name + ".p7m";
  if (common::tell(rt, folders.write(path, r.signedFile)))
    forms::msgInfo(rt, "La liquidazione firmata \xE8 disponibile nella cartella 'ivatel'\ncol nome '" + path + "'",
                   "OPERAZIONE RIUSCITA");
}

void receiptKey(Runtime& rt) {
  dbf::WorkArea* liq = screenLiq(rt);
  if (!liq || liq->eof()) return;
  const LiqRecord r = LiqKeys::read(*liq);
  if (r.receipt.empty()) {
    forms::msgExclamation(rt, "Ricevuta d'invio non presente\nper questo documento");
    return;
  }
  (void)common::tell(rt, ReceiptView(rt).show(ReceiptKind::Settlement, r.receipt));
}

// F8: the model of the current record; F9: the register. The list stays on
// its record whatever the print did to the table's position.
void printKey(Runtime& rt, bool model) {
  dbf::WorkArea* liq = screenLiq(rt);
  if (!liq || liq->eof()) return;
  const uint32_t here = liq->recno();
  if (model) {
    const LiqRecord r = LiqKeys::read(*liq);
    const common::Outcome o = IvpPrint(rt).model(r);
    (void)liq->goTo(here);
    (void)common::tell(rt, o);
    return;
  }
  const std::vector<LiqRecord> records = LiqKeys::all(*liq, [](const LiqRecord& r) {
    // Keys whose fourth character is 'C' or 'F' are left out, the same records the list's filter
    // SubStr(PROTINV,4,1) $ 'CF' hides. Keys shorter than four characters are kept.
    return !(r.key.size() >= 4 && (r.key[3] == 'C' || r.key[3] == 'F'));
  });
  const common::Outcome o = IvpPrint(rt).registerOf(records, quarterly(rt));
  (void)liq->goTo(here);
  (void)common::tell(rt, o);
}

void mergeKey(Runtime& rt, Object* list) {
  dbf::WorkArea* liq = screenLiq(rt);
  // For a quarterly taxpayer the key does nothing, matching its absence from the key bar.
  if (!liq || liq->eof() || quarterly(rt)) return;
  if (common::tell(rt, IvpRegister(rt).merge(liq->recno()))) redraw(list);
}

int ivpRegisterKey(Runtime& rt, Args& a) {
  // a[0] is the list and a[1] the key code. A missing or non-numeric code matches no key, and 0
  // keeps the list open.
  Object* list = a.size() > 0 ? a[0].asObject() : nullptr;
  const int code = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  if (code == key::kF3) return removeKey(rt, list);
  if (code == key::kF4) {
    dbf::WorkArea* liq = screenLiq(rt);
    // The change screen opens only when changeable accepts the record; a refusal is shown by tell
    // instead.
    if (liq && !liq->eof() && common::tell(rt, IvpRegister(rt).changeable(liq->recno())))
      changeScreen(rt);
  } else if (code == key::kF5 || code == key::kF6) {
    exportKey(rt, code == key::kF6);
  } else if (code == key::kF7) {
    receiptKey(rt);
  } else if (code == key::kF8 || code == key::kF9) {
    printKey(rt, code == key::kF8);
  } else if (code == key::kF10) {
    mergeKey(rt, list);
  } else if (code == key::kEsc) {
    return -1;
  }
  return 0;
}

bool ivpRegisterScreen(Runtime& rt) {
  // The tax folders are made sure of before the tables are opened, so a failure there opens
  // nothing.
  if (!common::tell(rt, TaxFolders(rt).ensure())) return false;
  Session s(rt);
  if (!s.open) return false;
  forms::TablePickSpec pick;
  pick.table = Value::text("liq");
  pick.order = Value::integer(1);
  // This name, and keyFunction below, must match names registered in registerIvpScreens.
  pick.line = Value::text("RIGAREGIVP7()");
  pick.start = Value::text("00000");
  pick.filter = "!SubStr(PROTINV,4,1) $ 'CF'";
  pick.rows = 15;
  forms::PickOptions opts;
  opts.top = 4;
  opts.rows = 15;
  opts.header = "Registro liquidazioni IVA|Periodo         Data     Nome file                     Note";
  opts.keyFunction = "GESREGIVP7";
  opts.keys = std::string("-2#Elimina file\xA7-3#Modifica comunicazione\xA7-4#Genera file XML\xA7-5#Documento firmato") +
              "\xA7-6#Ricevuta d'invio\xA7-7#Stampa modello\xA7-8#Stampa registro" +
              (quarterly(rt) ? "" : "\xA7-9#Accorpa comunicazione");
  (void)forms::TablePickList(rt, pick, opts).run();
  return true;
}

bool acquireScreen(Runtime& rt, IvpRegister::Kind kind) {
  if (!common::tell(rt, TaxFolders(rt).ensure())) return false;
  Session s(rt);
  if (!s.open) return false;
  const bool receipt = kind == IvpRegister::Kind::Receipt;
  TaxFolders folders(rt);
  // Receipts are chosen from the receipts folder as xml files, and signed files from the base
  // folder as p7m files.
  const std::optional<std::string> path =
      forms::chooseFile(rt, {receipt ? "Seleziona ricevuta" : "Seleziona comunicazione",
                             receipt ? folders.receipts() : folders.base(), receipt ? "xml" : "p7m"});
  if (!path) return false;
  return common::tell(rt, IvpRegister(rt).acquire(kind, *path, noYes(rt, receipt ? "ATTENZIONE: RICEVUTA GIA' PRESENTE"
                                                                               : "ATTENZIONE: LIQUIDAZIONE FIRMATA GIA' PRESENTE")));
}

}  // namespace

void registerIvpScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  // The list calls RIGAREGIVP7 for each line and GESREGIVP7 for each key, by name through this
  // registry.
  f.add(names::kRegIvp7, [](Runtime& rt, Args&) { return Value::logical(ivpRegisterScreen(rt)); });
  f.add("GESREGIVP7", [](Runtime& rt, Args& a) { return Value::integer(ivpRegisterKey(rt, a)); });
  f.add("RIGAREGIVP7", lineOf);
  f.add("RICIVP7", [](Runtime& rt, Args&) { return Value::logical(acquireScreen(rt, IvpRegister::Kind::Receipt)); });
  f.add("IVP7FIRMATA", [](Runtime& rt, Args&) { return Value::logical(acquireScreen(rt, IvpRegister::Kind::Signed)); });
}

}  // namespace kob::vatcomm
