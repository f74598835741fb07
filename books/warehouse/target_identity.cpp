// A moved row takes the identity of the document it moves into.
#include "books/warehouse/target_identity.h"

#include "books/common/journal_row.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

constexpr const char* kQuantity = "QUANT";

// Rewrites the current row of fat with the identity of the new document. The date, type and number
// come from the privates MDATAFT, MTDOC and MNDOC, padded to 2 and 6 characters; the class,
// warehouse, letter and negate flag come from the arguments. The row is changed in a copy first;
// only then is the record locked and every field written back, so a failed lock leaves the row as
// it was.
Value fnSwapBlFt(Runtime& rt, Args& a) {
  dbf::WorkArea* fat = rt.service<dbf::WorkAreas>().find("fat");
  if (!fat || fat->eof()) {
    forms::msgStop(rt, "Archivio dei documenti da trasformare non aperto.", "ERRORE");
    return Value::logical(false);
  }
  Variables& v = rt.service<Variables>();
  TargetIdentity t;
  // A MDATAFT that is not a date gives an empty Date.
  t.date = v.value("MDATAFT").isDate() ? v.value("MDATAFT").asDate() : Date();
  t.type = padRight(v.text("MTDOC"), 2);
  t.number = padRight(v.text("MNDOC"), 6);
  const std::string cls = argText(a, 0);
  t.cls = cls.empty() ? ' ' : cls[0];
  t.store = argText(a, 1);
  t.letter = argText(a, 2);
  // Only a logical true negates; a missing or non-logical argument does not.
  t.negate = a[3].isLogical() && a[3].asLogical();
  MagRecord row = recordOf(*fat);
  swapBlFt(row, t);
  const uint32_t recno = fat->recno();
  if (!fat->lockRecord(recno, false)) {
    forms::msgStop(rt, "Riga del documento da trasformare non bloccabile.", "ERRORE");
    return Value::logical(false);
  }
  for (const auto& [name, value] : row.fields) fat->put(name, value);
  const bool written = fat->commit() && fat->unlock(recno);
  if (!written) forms::msgStop(rt, "Riga del documento da trasformare non scritta.", "ERRORE");
  return Value::logical(written);
}

}  // namespace

TargetIdentity targetIdentity(const DocType& target, const std::string& number, Date date, bool negate) {
  return {date, target.type, number, target.cls, target.store, target.rowLetter(), negate};
}

void swapBlFt(MagRecord& row, const TargetIdentity& target) {
  row.setDate(F::kDate, target.date);
  row.setText(F::kType, target.type);
  row.setText(F::kNumber, target.number);
  row.setText(F::kClass, std::string(1, target.cls));
  // A description row stops here, after date, type, number and class; its warehouse, letter,
  // description and quantity stay as they were.
  if (row.text(F::kKind) == common::fieldText(common::PartyKind::Description)) return;
  row.setText("NMAGAZ", target.store);
  row.setText(F::kLetter, target.letter);
  // The description takes CLIFOR, the party the row is moved for.
  row.setText(F::kDescr, row.text("CLIFOR"));
  // For example, a quantity of 5 becomes -5, written with width 11 and 2 decimals.
  if (target.negate) row.set(kQuantity, Value::number(-row.number(kQuantity), 11, 2));
}

void registerSwapBlFt(Runtime& rt) { rt.functions().add("SWAPBLFT", fnSwapBlFt); }

}  // namespace kob::warehouse
