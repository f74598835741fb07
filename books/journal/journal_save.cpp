// The save of the document being edited from the editor's variables.
#include "books/journal/journal_save.h"

#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_lent.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {
namespace {


bool notEmptyArray(const Value& v) {
  // Anything that is not an array counts as empty.
  ArrayData* a = v.asArray();
  return a && !a->items.empty();
}

// One answer of TRASFRITEN into `w`: {source record, {{field, value}...}}
// adds a copy, an empty array none; a text is the reason of a refusal.
std::string takeCopy(const Value& answer, DocumentWrite& w) {
  // A valid copy is a two-item array: a number, then an array of pairs. Any other non-empty array
  // is refused, and pairs that are not two items with a text name are skipped without a refusal.
  if (answer.isText()) return answer.textCopy();
  ArrayData* a = answer.asArray();
  if (!a || a->items.empty()) return {};
  ArrayData* pairs = a->items.size() == 2 ? a->items[1].asArray() : nullptr;
  if (!pairs || !a->items[0].isNumber()) return "Ritenuta non copiata sul pagamento.";
  WithholdingCopy c;
  c.source = static_cast<uint32_t>(a->items[0].asNumber());
  for (const Value& p : pairs->items)
    if (ArrayData* pair = p.asArray(); pair && pair->items.size() == 2 && pair->items[0].isText())
      c.fields.emplace_back(pair->items[0].textCopy(), pair->items[1]);
  w.withholdingCopies.push_back(std::move(c));
  return {};
}

// The copies of the withholding rows of the invoices a payment pays
// (TRASFRITEN for each entry of ARITEN), written with the payment; failed
// when one cannot be made; done with a note when they cannot be asked for.
common::Outcome withholdingCopies(Runtime& rt, DocumentWrite& w) {
  ArrayData* attached = rt.service<Variables>().value("ARITEN").asArray();
  if (!attached || attached->items.empty()) return common::Outcome::done();
  const LentFunction& copy = rt.service<JournalLent>().withholdingCopy;
  // A missing withholding module does not stop the save: the outcome is done, with a note.
  if (!copy) return common::Outcome::done("Ritenuta non copiata sul pagamento: funzione non ancora disponibile.");
  // The entries are copied first, so the loop is unaffected if a lent call changes ARITEN.
  const std::vector<Value> entries = attached->items;
  for (const Value& entry : entries) {
    // A lent call that gives no value reads as nil, which adds no copy. The first refusal stops
    // the save, ending with "Documento non memorizzato.".
    const std::string why = takeCopy(callLent(rt, copy, {entry}).value_or(Value()), w);
    if (!why.empty()) return common::Outcome::refused(why).endWith("Documento non memorizzato.");
  }
  return common::Outcome::done();
}

}  // namespace

std::string JournalSave::user(Runtime& rt) {
  // The user code is blank when THISAPP is not registered or cUser is not text, and is otherwise
  // padded to 3.
  if (!rt.functions().contains("THISAPP")) return "";
  Value v = evaluate(rt, "ThisApp():cUser");
  return v.isText() ? padRight(v.asText(), 3) : std::string();
}

DocumentWrite JournalSave::request(Runtime& rt) {
  DocumentWrite w;
  w.key.date = rt.service<Variables>().value("MDATA").asDate();
  w.key.type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  w.key.number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  const std::string cls = rt.service<Variables>().text("MCLASDOC");
  // An empty MCLASDOC means class P, and an ESISTE that is not logical means a new document.
  w.key.cls = cls.empty() ? 'P' : cls[0];
  Value exists = rt.service<Variables>().value("ESISTE");
  w.exists = exists.isLogical() && exists.asLogical();
  w.head = static_cast<uint32_t>(rt.service<Variables>().value("EDIREC").asNumber());
  w.counter = rt.service<Variables>().value("ACCESSNUM");
  w.records = parseRecordList(rt.service<Variables>().text("MSTRREC"));
  // EDIREC is dropped from the front of the list, where loadDocument puts the head row, which
  // leaves the document's other stored rows.
  if (w.exists && !w.records.empty() && w.records.front() == w.head) w.records.erase(w.records.begin());
  std::optional<TypeInfo> type = DocumentTypes::find(rt, w.key.type);
  // A type that is not found is treated as annual.
  w.annual = !type || type->annual();
  w.withholdingAttached = notEmptyArray(rt.service<Variables>().value("ARITEN"));
  w.openItems = DocumentTypes::keepsOpenItems(rt);
  w.user = user(rt);
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) w.rows = readEditRows(*tmov);
  return w;
}

bool JournalSave::save(Runtime& rt) {
  DocumentWrite w = request(rt);
  // An empty edit copy writes nothing and counts as saved.
  if (w.rows.empty()) return true;
  if (!common::tell(rt, withholdingCopies(rt, w))) return false;
  Value counter;
  const common::Outcome saved = DocumentSave::write(rt, w, &counter);
  // ACCESSNUM takes the counter whenever the writer returned one, also after a failed write.
  if (!counter.isNil()) rt.service<Variables>().assign("ACCESSNUM", counter);
  if (!common::tell(rt, saved)) return false;
  // The record list is cleared only after a successful write.
  rt.service<Variables>().assign("MSTRREC", Value::text(""));
  const std::string pdf = std::string(trimRight(rt.service<Variables>().text("MPDF")));
  // The attachment step never fails the save: when callIfRegistered answers false, the user is
  // only warned.
  if (!pdf.empty() &&
      !callIfRegistered(rt, masterdata::names::kPdfLink,
                        {Value::text("P"), Value::text(w.key.type), Value::text(w.key.number), Value::text(pdf)}))
    forms::msgStop(rt, "Allegato non collegato al documento: funzione non ancora disponibile.", "ATTENZIONE");
  return true;
}

}  // namespace kob::journal
