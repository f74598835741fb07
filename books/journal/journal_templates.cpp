// The journal templates of the document form and the grids.
#include "books/journal/journal_templates.h"

#include <vector>

#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_area.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::journal {
namespace {

constexpr int kByCode = 1;         // cdoc+codcau
constexpr int kByDescription = 2;  // cdoc+descau, first rows only

Value answer(bool b) { return Value::logical(b); }
std::string kindArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }
// Kind "C" means the `cau` table, and any other kind, empty included, means `cam`.
const char* tableOfKind(const std::string& kind) { return trimmed(kind) == "C" ? "cau" : "cam"; }
std::string currentClass(Runtime& rt) { return padRight(rt.service<Variables>().text("MCLASDOC"), 1); }

std::string typedCode(Runtime& rt) {
  // This is the code typed in the form's mCausPn field, trimmed, and it is empty when the value is
  // not text.
  Value v = typedValue(rt, "mCausPn");
  return v.isText() ? trimmed(v.asText()) : std::string();
}

// The records of a template, in order.
std::vector<uint32_t> templateRecords(dbf::WorkArea& t, const std::string& key) {
  // A soft seek is followed by a walk while class + code equals the key. The key must be the class
  // plus a 4-character code to match, and an absent template gives an empty list.
  std::vector<uint32_t> out;
  t.setOrder(kByCode);
  for (t.seek(Value::text(key), true, false); !t.eof(); t.skip(1)) {
    if (t.text("CDOC") + t.text("CODCAU") != key) break;
    out.push_back(t.recno());
  }
  return out;
}

std::string templateKey(const std::string& cls, const std::string& code) {
  // Digits-only codes are zero-padded to 4 and others are padded with blanks: class "P" with " 7 "
  // gives "P0007", and with "AB" gives "PAB  ".
  const std::string c = trimmed(code);
  return cls + (digitsOnly(c) ? zeroPadded(std::stoll(c), 4) : padRight(c, 4));
}

Value fnCtrlTipCausPn(Runtime& rt, Args&) {
  Value v = typedValue(rt, "mTipCausPn");
  const std::string kind = v.isText() ? trimmed(v.asText()) : std::string();
  // Kind M is accepted only when MAGA is set.
  if (!(kind == "C" || (kind == "M" && rt.service<Variables>().logical("MAGA")))) {
    forms::msgStop(rt, "Tipo causale: C = contabilit\xE0, M = magazzino (solo con il magazzino attivo).", "ERRORE");
    return answer(false);
  }
  // Before the first document the kind is the form's default "C".
  std::string before = trimmed(rt.service<Variables>().text("MTIPCAUSPN"));
  if (before.empty()) before = "C";
  // A change of kind blanks the code to ten spaces, since the code would name a template in the
  // other kind's table.
  if (kind != before) replaceTyped(rt, "mCausPn", Value::text(std::string(10, ' ')));
  return answer(true);
}

Value fnCtrlCausPn(Runtime& rt, Args& a) {
  const std::string code = typedCode(rt);
  // An empty code, or a table that cannot be opened, is accepted as it is.
  if (code.empty()) return answer(true);
  data::TableVisit t(rt, tableOfKind(kindArg(a, 0)));
  if (!t) return answer(true);
  const std::string cls = currentClass(rt);
  if (digitsOnly(code)) {
    // A numeric code is only normalised, for example "12" to "0012" padded to 10, without a
    // lookup.
    replaceTyped(rt, "mCausPn", Value::text(padRight(zeroPadded(std::stoll(code), 4), 10)));
    return answer(true);
  }
  t->setOrder(kByDescription);
  // Any other text is looked up by description. The first template at or after class + text lends
  // its code if it has the same class; otherwise the typed text stays. The answer is true in every
  // case.
  t->seek(Value::text(cls + code), true, false);
  if (!t->eof() && t->text("CDOC") == cls)
    replaceTyped(rt, "mCausPn", Value::text(padRight(t->text("CODCAU"), 10)));
  return answer(true);
}

Value fnDispCauPn(Runtime& rt, Args& a) {
  std::string descr;
  {
    data::TableVisit t(rt, tableOfKind(kindArg(a, 0)));
    const std::string code = typedCode(rt);
    if (t && !code.empty()) {
      t->setOrder(kByCode);
      if (t->seek(Value::text(templateKey(currentClass(rt), code)), false, false) && t->found())
        descr = t->text("DESCAU");
    }
  }
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  forms::VrlGet* f = formField(rt, "mCausPn");
  // The description is written one row below the field, two columns in and 20 characters wide. It
  // is blank when not found, so an old description is cleared.
  if (form && f) rt.service<Console>().screen().write(f->row() + 1, form->left() + 2, padRight(descr, 20), form->standardColour());
  return answer(true);
}

Value fnLkpCaus(Runtime& rt, Args& a) {
  const std::string cls = padRight(kindArg(a, 0), 1);
  std::vector<std::string> codes, items;
  {
    data::TableVisit t(rt, tableOfKind(kindArg(a, 1)));
    if (!t) return answer(false);
    t->setOrder(kByDescription);
    // Each row of the class is offered in description order, with its code and description side by
    // side.
    for (t->seek(Value::text(cls), true, false); !t->eof() && t->text("CDOC") == cls; t->skip(1)) {
      codes.push_back(t->text("CODCAU"));
      items.push_back(t->text("CODCAU") + " " + t->text("DESCAU"));
    }
  }
  forms::PickOptions opts;
  opts.header = "Selezione causale|Cod. Descrizione causale";
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  // The pick is 1-based, and zero or less is a cancel.
  if (chosen <= 0) return answer(false);
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (forms::VrlGet* f = form ? form->active() : nullptr)
    replaceTyped(rt, f->texts().source, Value::text(codes[static_cast<size_t>(chosen - 1)]));
  rt.service<Console>().queue().push(key::kEnter);
  return answer(false);
}

// Deletes the records of a template under the table's file lock.
bool deleteRecords(Runtime& rt, dbf::WorkArea& t, const std::vector<uint32_t>& records) {
  // An empty list succeeds without the lock, and when the lock is not had nothing is deleted.
  if (records.empty()) return true;
  if (!data::fileWait(rt)) return false;
  for (uint32_t r : records) {
    t.goTo(r);
    t.setDeleted(true);
  }
  t.commit();
  data::fileSignal(rt);
  return true;
}

Value fnDelCaus(Runtime& rt, Args& a) {
  const std::string code = typedCode(rt);
  data::TableVisit t(rt, tableOfKind(kindArg(a, 0)));
  if (!t || code.empty()) return answer(false);
  std::vector<uint32_t> records = templateRecords(*t, templateKey(currentClass(rt), code));
  // Confirmation is asked only for a template that has records. The field is blanked only after a
  // deletion, and the answer is false in every case.
  if (records.empty() || !forms::msgNoYes(rt, "Confermi la cancellazione\ndella causale?")) return answer(false);
  if (!deleteRecords(rt, *t, records)) {
    forms::msgStop(rt, "Causale bloccata da un altro utente: non cancellata.", "ERRORE");
    return answer(false);
  }
  replaceTyped(rt, "mCausPn", Value::text(std::string(10, ' ')));
  return answer(false);
}

// Writes one row of the edit copy into the current template record.
void writeTemplateRow(dbf::WorkArea& t, const std::string& cls, const std::string& code, const std::string& descr,
                      const EditRow& r, bool first) {
  putField(t, "CDOC", Value::text(cls));
  putField(t, "CODCAU", Value::text(code));
  putField(t, "DESCAU", Value::text(descr));
  // The first kept row is marked "A" and the rest "R". Amounts are stored as 12.2 and VAT as 9.2.
  putField(t, "RIGA", Value::text(first ? "A" : "R"));
  putField(t, "CONTIP", Value::text(r.kind));
  putField(t, "CODICE", Value::text(r.code));
  putField(t, "SCONTO", Value::text(r.sub));
  putField(t, "DA", Value::text(r.side));
  putField(t, "IMPORTO", Value::number(r.amount, 12, 2));
  putField(t, "ALIQUO", Value::text(r.vatCode));
  putField(t, "IVA", Value::number(r.vat, 9, 2));
  putField(t, "DESCR", Value::text(r.descr));
  putField(t, "CPARTE", Value::text(r.counterpart));
  putField(t, "CODDEL", Value::text(r.protocol));
}

bool rowWorthKeeping(const EditRow& r) {
  // A row is empty when it has no kind, or no description on a description row, or no code on the
  // other rows; the grid's dropEmptyRows judges rows the same way.
  if (r.kind.empty()) return false;
  return r.description() ? !trimmed(r.descr).empty() : !trimmed(r.code).empty();
}

// Writes the template: its old records reused in order, new ones appended,
// the rest deleted; all under the file lock of the table.
bool storeTemplate(Runtime& rt, const std::string& cls, const std::string& code, const std::string& descr,
                   const std::vector<EditRow>& rows) {
  data::TableVisit t(rt, "cau");
  if (!t) return false;
  std::vector<uint32_t> old = templateRecords(*t, cls + code);
  if (!data::fileWait(rt)) return false;
  // For example, three old records and two kept rows rewrite the first two and delete the third,
  // while five kept rows rewrite three and append two.
  size_t used = 0;
  for (const EditRow& r : rows) {
    if (!rowWorthKeeping(r)) continue;
    if (used < old.size()) t->goTo(old[used]);
    else t->append(false);
    writeTemplateRow(*t, cls, code, descr, r, used == 0);
    ++used;
  }
  // Old records beyond the kept rows are flagged deleted, so a shorter template leaves none of its
  // old rows behind.
  for (size_t i = used; i < old.size(); ++i) {
    t->goTo(old[i]);
    t->setDeleted(true);
  }
  t->commit();
  data::fileSignal(rt);
  return true;
}

Value fnCpyCau(Runtime& rt, Args&) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "ccaupn");
  if (!form) {
    forms::msgStop(rt, "Maschera delle causali non disponibile.", "ERRORE");
    return answer(false);
  }
  std::vector<EditRow> rows;
  // The rows are read from `tmov` before the form runs. Its fields MCODCAU and MDESCAU are
  // privates, read through the references after it.
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) rows = readEditRows(*tmov);
  const std::string cls = currentClass(rt);
  PrivateScope scope(rt);
  Value& code = scope.declare("MCODCAU", Value::text(std::string(4, ' ')));
  Value& descr = scope.declare("MDESCAU", Value::text(std::string(30, ' ')));
  if (!forms::dataEntry(rt, *form)) return answer(false);
  // substr(1) drops the class from the key, so "7" becomes "0007", and the class is added back
  // where the key is used.
  const std::string key = templateKey(cls, code.textCopy()).substr(1);
  {
    data::TableVisit t(rt, "cau");
    // An existing template is overwritten only when the user answers yes.
    if (t && !templateRecords(*t, cls + key).empty() &&
        !forms::msgNoYes(rt, "Il codice causale gi\xE0 esistente.\n\nSovrascrivo?"))
      return answer(false);
  }
  if (!storeTemplate(rt, cls, key, descr.textCopy(), rows))
    forms::msgStop(rt, "Archivio delle causali bloccato da un altro utente: causale non memorizzata.", "ERRORE");
  return answer(false);
}

// The code of form "ccaupn": a number above 0.
Value fnCtrlCodCau(Runtime& rt, Args&) {
  Value v = typedValue(rt, "mCodCau");
  const std::string code = v.isText() ? trimmed(v.asText()) : std::string();
  // Only 1 to 9999 is accepted, and the code is stored back zero-padded: "42" becomes "0042".
  if (!digitsOnly(code) || std::stoll(code) <= 0 || std::stoll(code) > 9999) {
    forms::msgStop(rt, "Codice causale: un numero da 1 a 9999.", "ERRORE");
    return answer(false);
  }
  replaceTyped(rt, "mCodCau", Value::text(zeroPadded(std::stoll(code), 4)));
  return answer(true);
}

}  // namespace

void registerJournalTemplates(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("CTRLTIPCAUSPN", fnCtrlTipCausPn);
  f.add("CTRLCAUSPN", fnCtrlCausPn);
  f.add("DISPCAUPN", fnDispCauPn);
  f.add("LKPCAUS", fnLkpCaus);
  f.add("DELCAUS", fnDelCaus);
  f.add("CPYCAU", fnCpyCau);
  f.add("KOB_CTRLCODCAU", fnCtrlCodCau);
}

}  // namespace kob::journal
