// The save of a warehouse document through the all-or-nothing writer.
#include "books/warehouse/warehouse_save.h"

#include "books/common/journal_row.h"
#include "books/journal/document_removal.h"
#include "books/warehouse/article_journal.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_save.h"
#include "books/journal/month_freeze.h"
#include "books/journal/save_lock.h"
#include "books/journal/held_note_numbers.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/master/master_record.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// Rounds through Cents to two decimals before building the value; the width defaults to 12.
Value money(double v, int width = 12) { return Value::number(Cents::of(v).amount(), width, 2); }
Value text(const std::string& s) { return Value::text(s); }

// The three fields of a reference, under the field names the caller gives for type, date and
// number.
void addRef(data::FieldValues& f, const DocRef& r, const char* type, const char* date, const char* number) {
  f.emplace_back(type, text(r.type));
  f.emplace_back(date, Value::date(r.date));
  f.emplace_back(number, text(r.number));
}

// Builds the field lists of the `mag` rows of one WarehouseWrite. sales_ picks the side for every
// amount, date and destination.
class Rows {
 public:
  Rows(Runtime& rt, const WarehouseWrite& w) : rt_(rt), w_(w), sales_(isSalesSide(w.key.cls)) {}

  // Fields shared by every row of the document: its key, class, row letter, user and warehouse
  // number.
  data::FieldValues identity(char letter) const {
    return {{F::kDate, Value::date(w_.key.date)},
            {F::kType, text(w_.key.type)},
            {F::kNumber, text(w_.key.number)},
            {F::kClass, text(std::string(1, w_.key.cls))},
            {F::kLetter, text(std::string(1, letter))},
            {F::kUser, text(w_.user)},
            {"NMAGAZ", text(w_.warehouse)}};
  }

  // The head (letter A). Sales put the total in debit and keep destination, due date and payment.
  // Purchases put it in credit and keep the reference date.
  data::FieldValues head() const {
    const WarehouseHead& h = w_.head;
    data::FieldValues f = identity('A');
    const auto [numfat, ndocum] = splitSupplierNumber(h.supplierNumber);
    f.insert(f.end(), {{F::kKind, text(h.partyKind)},
                       {F::kCode, text(h.party)},
                       {F::kDescr, text(h.descr)},
                       {"CODAGE", text(h.agent)},
                       {F::kSub, text(sales_ ? h.destination : "")},
                       {F::kDebit, money(sales_ ? total() : 0)},
                       {F::kCredit, money(sales_ ? 0 : total())},
                       {"LORDO", money(h.paid)},
                       {F::kRefDate, Value::date(sales_ ? Date() : h.refDate)},
                       {F::kDueDate, Value::date(sales_ ? h.dueDate : Date())},
                       {"CODPAG", text(sales_ ? h.payment : "")},
                       {F::kInvoiceNumber, text(numfat)},
                       {F::kRefNumber, text(ndocum)}});
    return f;
  }

  data::FieldValues goods(const MagEditRow& r) const {
    data::FieldValues f = identity(sales_ ? 'J' : 'I');
    f.insert(f.end(), {{F::kKind, text(r.kind)},
                       {F::kCode, text(r.code)},
                       {"QUANT", Value::number(r.quantity, 11, 2)},
                       {"CODLOT", text(r.lot)},
                       {"CLIFOR", text(w_.head.partyKind + w_.head.party)},
                       {"CODAGE", text(w_.head.agent)},
                       {F::kSub, text(destination(r))},
                       {"LORDO", money(r.article() && r.gross == 0 ? listPrice(r.code) : r.gross)},
                       {F::kDebit, money(sales_ ? 0 : r.amount)},
                       {F::kCredit, money(sales_ ? r.amount : 0)},
                       {F::kDescr, text(r.descr)},
                       {F::kVatCode, text(r.vatCode)},
                       {F::kVat, Value::number(Cents::of(r.vat).amount(), 9, 2)}});
    const DocRef own{w_.key.type, w_.key.date, w_.key.number};
    const char c = w_.key.cls;
    // Delivery-note classes (C, S) reference themselves as the note, and order classes (O, Q) as
    // the order. Any other class keeps the reference the row brought.
    addRef(f, c == 'C' || c == 'S' ? own : r.note, "CAUSB", "DATAB", "NDOCB");
    addRef(f, c == 'O' || c == 'Q' ? own : r.order, "CAUSO", "DATAO", "NDOCO");
    // The CAUSX reference is the document itself for any class outside C, S, O and Q, unless the
    // warehouse kind is 'G'. For class V with kind other than G, CAUSX names this document.
    const bool ownPassed = std::string_view("CSOQ").find(c) == std::string_view::npos && w_.warehouseKind != 'G';
    addRef(f, ownPassed ? own : r.passed, "CAUSX", "DATAX", "NDOCX");
    return f;
  }

  // The VAT rows: the ordinary VAT on the VAT account, the non-deductible
  // on its own, on the side of the goods rows.
  std::vector<data::FieldValues> vat() const {
    Cents ordinary, nondeductible;
    for (const MagEditRow& r : w_.rows)
      (r.vatCode.find('I') != std::string::npos ? nondeductible : ordinary) += Cents::of(r.vat);
    std::vector<data::FieldValues> out;
    auto row = [&](const std::string& account, Cents amount) {
      data::FieldValues f = identity('R');
      f.insert(f.end(), {{F::kKind, text("G")},
                         {F::kCode, text(account)},
                         {F::kDebit, money(sales_ ? 0 : amount.amount())},
                         {F::kCredit, money(sales_ ? amount.amount() : 0)}});
      out.push_back(std::move(f));
    };
    // A zero total writes no VAT row for that account.
    if (ordinary != Cents()) row(w_.vatAccount, ordinary);
    if (nondeductible != Cents()) row(w_.ndVatAccount, nondeductible);
    return out;
  }

  // A head total that is nonzero at cents wins. Otherwise amount + VAT of the rows is summed: rows
  // 100.00+22.00 and 50.00+11.00 give 183.00.
  double total() const {
    if (Cents::of(w_.head.total) != Cents()) return w_.head.total;
    Cents sum;
    for (const MagEditRow& r : w_.rows) sum += Cents::of(r.amount) + Cents::of(r.vat);
    return sum.amount();
  }

 private:
  // Sales article rows carry the document's destination unless they come
  // with their own from a delivery note of another document.
  std::string destination(const MagEditRow& r) const {
    // Purchase rows and non-article rows keep their own SUB.
    if (!sales_) return r.sub;
    if (!r.article()) return r.sub;
    // The document's destination applies when the row's SUB is blank, when the class is S or O, or
    // when the row came from no note.
    const bool own = trimRight(r.sub).empty() || w_.key.cls == 'S' || w_.key.cls == 'O' || r.note.empty();
    return own ? w_.head.destination : r.sub;
  }

  // Article code padded to 6 on `art` order 1; 0 when the table is closed or the code is missing;
  // LISTINO is rounded half away to two decimals.
  double listPrice(const std::string& code) const {
    data::TableVisit art(rt_, "art");
    if (!art) return 0;
    art->setOrder(1);
    if (!art->seek(Value::text(padRight(code, 6)), false, false) || !art->found()) return 0;
    return roundHalfAway(art->number("LISTINO"), 2);
  }

  Runtime& rt_;
  const WarehouseWrite& w_;
  bool sales_;
};

// A check's reason without its full stop: the writer ends the sentence.
std::string withoutFinalStop(std::string sentence) {
  if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
  return sentence;
}

// The change counter as one character. A non-text or empty value becomes a space, so a stored and
// a remembered counter compare alike.
std::string counterText(const Value& v) { return v.isText() && !v.asText().empty() ? v.textCopy().substr(0, 1) : " "; }

// The head row of the document of `key` in `mag`; 0 when none.
uint32_t storedHead(Runtime& rt, const journal::DocumentKey& key) {
  // The first seek uses the full key plus head letter A. The second finds a head of type + number
  // under any date, so a document whose date differs from the stored one is still found.
  data::TableVisit mag(rt, "mag");
  if (!mag) return 0;
  mag->setOrder(mag_order::kByDate);
  if (mag->seek(Value::text(key.text() + "A"), false, false) && mag->found()) return mag->recno();
  mag->setOrder(mag_order::kHeadsByType);
  if (mag->seek(Value::text(key.type + key.number), false, false) && mag->found()) return mag->recno();
  return 0;
}

// A missing variable, or one of another type, gives an empty text, 0 or an empty date.
std::string variableText(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}
double variableNumber(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  return v && v->isNumber() ? v->asNumber() : 0;
}
Date variableDate(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  return v && v->isDate() ? v->asDate() : Date();
}

}  // namespace

// Splits a supplier number into its 14-character and 6-character fields. A blank number gives both
// empty. Up to 6 characters go wholly into the second field. Longer numbers are right-aligned in
// 20 characters, keeping the last 20: "AB1234567" becomes 11 spaces + "AB1" and "234567".
std::pair<std::string, std::string> splitSupplierNumber(std::string_view number) {
  const std::string t = trimmed(number);
  if (t.empty()) return {"", ""};
  if (t.size() < 7) return {"", t};
  std::string r = t.size() >= 20 ? t.substr(t.size() - 20) : std::string(20 - t.size(), ' ') + t;
  return {r.substr(0, 14), r.substr(14, 6)};
}

WarehouseWrite WarehouseSave::request(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  WarehouseWrite w;
  w.key.date = v.date("MDATA");
  w.key.type = padRight(v.text("MTDOC"), 2);
  w.key.number = padRight(v.text("MNDOC"), 6);
  const std::string cls = v.text("MCLASDOC");
  w.key.cls = cls.empty() ? ' ' : cls[0];
  WarehouseHead& h = w.head;
  h.partyKind = isSalesSide(w.key.cls) ? "C" : "F";
  h.party = variableText(rt, "MCODICE");
  h.descr = variableText(rt, "MDESCR");
  h.agent = variableText(rt, "MAGENTE");
  h.destination = variableText(rt, "MSCONTO");
  h.payment = variableText(rt, "MCODPAG");
  h.supplierNumber = variableText(rt, "CNUMFAT");
  h.total = variableNumber(rt, "MTOTFT");
  h.paid = variableNumber(rt, "MLORDO");
  h.refDate = variableDate(rt, "MDDOCUM");
  h.dueDate = variableDate(rt, "MDSCADE");
  // Rows come from the edit copy `tmag`; when it is not open the write has no rows.
  if (dbf::WorkArea* tmag = data::openArea(rt, "tmag")) w.rows = readMagEditRows(*tmag);
  std::vector<uint32_t> list = journal::parseRecordList(v.text("MSTRREC"));
  w.headRecord = storedHead(rt, w.key);
  w.exists = w.headRecord != 0;
  if (w.exists) {
    // The head record is dropped from the row list, so the row loop of addChanges neither reuses
    // it nor removes it. Its counter is kept for check.
    std::erase(list, w.headRecord);
    w.counter = v.value("ACCESSNUM");
  }
  w.records = list;
  w.frozen = v.logical("MDOCGELATO");
  w.lots = v.logical("LLOTTI");
  w.user = journal::JournalSave::user(rt);
  // The type's warehouse number goes on every row. Its kind decides CAUSX in Rows::goods.
  const WarehouseType t = WarehouseTypes(rt).of(w.key.type);
  w.warehouse = t.number;
  w.warehouseKind = t.kind;
  const bool sales = isSalesSide(w.key.cls);
  w.vatAccount = journal::DocumentTypes::autoAccount(rt, sales ? "005" : "003", false);
  w.ndVatAccount = journal::DocumentTypes::autoAccount(rt, "025", false);
  return w;
}

void WarehouseSave::addChanges(Runtime& rt, const WarehouseWrite& w, data::Document& doc) {
  // A non-frozen article journal is written entirely by ArticleJournal.
  if (w.key.cls == doc_class::kArticleJournal && !w.frozen) {
    ArticleJournal::addChanges(w, doc);
    return;
  }
  // A frozen document only has its user stamped on the stored head and rows. A frozen document not
  // yet stored adds nothing, and write then returns without writing.
  if (w.frozen) {
    if (!w.exists) return;
    doc.replace("mag", w.headRecord, {{F::kUser, Value::text(w.user)}});
    for (uint32_t rec : w.records) doc.replace("mag", rec, {{F::kUser, Value::text(w.user)}});
    return;
  }
  Rows rows(rt, w);
  data::FieldValues head = rows.head();
  if (w.exists) {
    // The head takes the next counter after the one read with the form, which check compares
    // against what is stored.
    head.emplace_back(F::kCounter, Value::text(std::string(1, master::nextCounter(counterText(w.counter)[0]))));
    doc.replace("mag", w.headRecord, std::move(head));
  } else {
    doc.append("mag", std::move(head));
  }
  size_t next = 0;
  // Stored row records are reused in order, and extra rows are appended. With 5 stored records, 3
  // goods rows and 1 VAT row, 4 records are replaced and the fifth is removed.
  auto put = [&](data::FieldValues f) {
    if (next < w.records.size()) doc.replace("mag", w.records[next++], std::move(f));
    else doc.append("mag", std::move(f));
  };
  for (const MagEditRow& r : w.rows) put(rows.goods(r));
  for (data::FieldValues& f : rows.vat()) put(std::move(f));
  for (; next < w.records.size(); ++next) journal::DocumentRemoval::addRemoval(doc, "mag", w.records[next]);
  // Transport changes are added only when a transport list was set, as takeTransport does.
  if (!w.transport) return;
  if (w.transportRecord) doc.replace("trs", w.transportRecord, *w.transport);
  else doc.append("trs", *w.transport);
}

void WarehouseSave::takeTransport(Runtime& rt, WarehouseWrite& w) {
  // The transport fields come from the form variables. The type and number are already padded by
  // request, so they match the `trs` key.
  w.transport = data::FieldValues{{F::kType, Value::text(w.key.type)},
                                  {F::kNumber, Value::text(w.key.number)},
                                  {"DTRAS", Value::date(variableDate(rt, "MDTRASP"))},
                                  {"OTRAS", Value::text(variableText(rt, "MORA"))},
                                  {"NCOLLI", Value::number(variableNumber(rt, "MCOLLI"), 9, 0)},
                                  {"CTRAS", Value::text(variableText(rt, "MCAUSALE"))},
                                  {"CURA", Value::text(variableText(rt, "MTRASP"))},
                                  {"PORTO", Value::text(variableText(rt, "MPORTO"))},
                                  {"TARGA", Value::text(variableText(rt, "MTARGA"))},
                                  {"VETTORE", Value::text(variableText(rt, "MVETTORE"))},
                                  {"ASPETTO", Value::text(variableText(rt, "MASPETTO"))}};
  data::TableVisit trs(rt, "trs");
  if (!trs) return;
  trs->setOrder(1);
  if (trs->seek(Value::text(w.key.type + w.key.number), false, false) && trs->found()) w.transportRecord = trs->recno();
}

// Runs inside the writer, on a copy of `w`. A stored document is refused when its head is gone,
// deleted, or carries another counter. A new one is refused on the same key, on type + number used
// under any date, or on a held note number.
data::DocumentWriter::Check WarehouseSave::check(const WarehouseWrite& w) {
  return [w](Runtime& r) -> std::string {
    data::TableVisit mag(r, "mag");
    if (!mag) return "Archivio di magazzino non aperto.";
    if (w.exists) {
      if (!mag->goTo(w.headRecord) || mag->deleted()) return master::changedRecordText();
      return counterText(mag->value(F::kCounter)) == counterText(w.counter) ? "" : master::changedRecordText();
    }
    mag->setOrder(mag_order::kByDate);
    if (mag->seek(Value::text(w.key.text()), false, false) && mag->found()) return master::duplicateKeyText(w.key.text());
    mag->setOrder(mag_order::kHeadsByType);
    if (mag->seek(Value::text(w.key.type + w.key.number), false, false) && mag->found())
      return "Il numero " + w.key.number + " del tipo " + w.key.type + " \xE8 gi\xE0 usato dal documento del " +
             mag->date(F::kDate).format("dd/mm/yyyy");
    const int year = journal::DocumentTypes::currentYear(r);
    return withoutFinalStop(journal::heldNoteNumber(*mag, w.key.cls, w.key.type, w.key.number, year).value_or(""));
  };
}

SaveResult WarehouseSave::write(Runtime& rt, const WarehouseWrite& w) {
  SaveResult result;
  // The save lock is taken before the changes are built, and it is held until the write ends.
  journal::SaveLock lock(rt);
  if (common::Outcome taken = lock.take(); !taken.ok()) {
    static_cast<common::Outcome&>(result) = taken;
    return result;
  }
  data::Document doc;
  addChanges(rt, w, doc);
  // Nothing to write, such as a new frozen document, gives a successful result without a write.
  if (doc.empty()) return result;
  data::DocumentWriter writer(rt);
  writer.addCheck(check(w));
  const data::WriteOutcome out = writer.write(doc);
  if (!out.ok()) {
    static_cast<common::Outcome&>(result) = common::Outcome::refused(data::writerReason(out.message));
    result.error = out.error;
    // The writer's reason is kept, and the sentence is closed with the not-saved notice.
    result.endWith("Documento non memorizzato.");
    return result;
  }
  // The first record number the writer returns is taken as the head. The counter is read back from
  // it, so the next save checks against the stored counter.
  result.head = out.recnos.front();
  if (dbf::WorkArea* mag = data::openArea(rt, "mag")) {
    data::TableVisit visit(mag);
    mag->goTo(result.head);
    result.counter = mag->value(F::kCounter);
  }
  // The lot check runs only when lots are on and the document is not an article journal.
  if (w.lots && w.key.cls != doc_class::kArticleJournal) result.message = negativeLots(rt, w.rows, "Attenzione: giacenza negativa in lotto (Cod. ");
  return result;
}

// One line per article row with a non-blank lot whose lot stock is below zero at cents. Lines are
// joined by newline, and no such row gives an empty text.
std::string WarehouseSave::negativeLots(Runtime& rt, const std::vector<MagEditRow>& rows, const std::string& prefix) {
  std::string note;
  for (const MagEditRow& r : rows) {
    if (!r.article() || trimRight(r.lot).empty()) continue;
    if (Cents::of(Stock::lot(rt, r.code, r.lot)) >= Cents()) continue;
    if (!note.empty()) note += "\n";
    note += prefix + trimmed(r.lot) + ") - Articolo " + trimmed(r.code);
  }
  return note;
}

}  // namespace kob::warehouse
