// Loading a stored warehouse document into the edit copy and the editor.
#include "books/warehouse/document_read.h"

#include "books/common/journal_row.h"
#include "books/warehouse/mag_edit.h"
#include "books/warehouse/mag_orders.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

std::string leftTrimmed(const std::string& s) {
  // Only leading spaces are removed. An all-space text becomes empty.
  const size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : s.substr(at);
}

// The head's values into the editor's variables.
void headVariables(Runtime& rt, dbf::WorkArea& mag) {
  Variables& v = rt.service<Variables>();
  v.assign("ACCESSNUM", mag.value(F::kCounter));
  // EDIREC and MRECTESTA both take the head's record number. MSTRREC holds only the head until
  // load replaces it with the full list.
  v.assign("EDIREC", Value::number(mag.recno()));
  v.assign("MSTRREC", Value::text(journal::formatRecordList({mag.recno()})));
  v.assign("MRECTESTA", Value::number(mag.recno()));
  v.assign("MTOTFT", Value::number(mag.number(F::kDebit) + mag.number(F::kCredit), 12, 2));
  // Example: invoice number "  12" and reference "A" become "12A" padded to 20 characters.
  v.assign("CNUMFAT", Value::text(padRight(leftTrimmed(mag.text(F::kInvoiceNumber)) + mag.text(F::kRefNumber), 20)));
  v.assign("MSCONTO", Value::text(mag.text(F::kSub)));
  v.assign("MCODPAG", Value::text(mag.text("CODPAG")));
  v.assign("MAGENTE", Value::text(mag.text("CODAGE")));
  v.assign("MCODICE", Value::text(mag.text(F::kCode)));
  v.assign("MDESCR", Value::text(mag.text(F::kDescr)));
  v.assign("MLORDO", Value::number(mag.number("LORDO"), 12, 2));
  v.assign("MDDOCUM", Value::date(mag.date(F::kRefDate)));
  v.assign("MDSCADE", Value::date(mag.date(F::kDueDate)));
}

bool goodsRow(dbf::WorkArea& mag) {
  // Only "I" and "J" rows are goods rows; these are the only rows that reach the grid.
  const std::string letter = mag.text(F::kLetter);
  return letter == "I" || letter == "J";
}

// The rows of a template of `cam` for the class, into `tmag`.
void copyTemplate(Runtime& rt, dbf::WorkArea& tmag, char cls) {
  Variables& v = rt.service<Variables>();
  // Templates apply only when MTIPCAUSPN is "M". The key is the class letter followed by MCAUSPN
  // cut or padded to 4 characters. Example: class 'V', MCAUSPN "AB" gives "VAB  ".
  if (v.text("MTIPCAUSPN") != "M") return;
  data::TableVisit cam(rt, "cam");
  if (!cam) return;
  const std::string code = padRight(v.text("MCAUSPN").substr(0, 4), 4);
  cam->setOrder(1);
  const std::string key = std::string(1, cls) + code;
  if (!cam->seek(Value::text(key), false, false) || !cam->found()) return;
  // Copies each consecutive `cam` row whose CDOC + CODCAU equals the key, one grid row apiece.
  for (; !cam->eof() && cam->text("CDOC") + cam->text("CODCAU") == key; cam->skip(1)) {
    MagEditRow r;
    r.kind = cam->text("CONTIP");
    r.code = cam->text("CODICE");
    r.sub = cam->text(F::kSub);
    r.side = cam->text("DA");
    r.quantity = cam->number("QUANT");
    r.gross = cam->number("LORDO");
    r.amount = cam->number("IMPORTO");
    r.vatCode = cam->text(F::kVatCode);
    r.vat = cam->number(F::kVat);
    r.descr = cam->text(F::kDescr);
    appendMagEditRow(tmag, r);
  }
}

}  // namespace

journal::DocumentKey DocumentRead::key(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  journal::DocumentKey k;
  k.date = v.date("MDATA");
  k.type = padRight(v.text("MTDOC"), 2);
  k.number = padRight(v.text("MNDOC"), 6);
  const std::string cls = v.text("MCLASDOC");
  // A blank MCLASDOC gives the class ' ', which matches none of the class letters tested
  // elsewhere.
  k.cls = cls.empty() ? ' ' : cls[0];
  return k;
}

uint32_t DocumentRead::head(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit mag(rt, "mag");
  if (!mag) return 0;
  mag->setOrder(mag_order::kHeadsByType);
  // Type and number are padded to 2 and 6 characters. Only an exact match counts.
  if (!mag->seek(Value::text(padRight(type, 2) + padRight(number, 6)), false, false) || !mag->found()) return 0;
  return mag->recno();
}

bool DocumentRead::load(Runtime& rt) {
  const journal::DocumentKey k = key(rt);
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  data::TableVisit mag(rt, "mag");
  if (!tmag || !mag) return false;
  Variables& v = rt.service<Variables>();
  const uint32_t headRec = head(rt, k.type, k.number);
  // A new document keeps `tmag` untouched when MDUPLICA asks for a copy. Otherwise `tmag` is
  // emptied and filled from the template. Both cases return true.
  if (headRec == 0) {
    if (!v.logical("MDUPLICA")) {
      tmag->zap();
      copyTemplate(rt, *tmag, k.cls);
      tmag->commit();
    }
    return true;
  }
  mag->goTo(headRec);
  headVariables(rt, *mag);
  const Date date = mag->date(F::kDate);
  std::vector<uint32_t> list{headRec};
  tmag->zap();
  mag->setOrder(mag_order::kByDate);
  // The prefix uses the date stored on the head, not MDATA, so the rows are found under the
  // document's own date.
  const std::string prefix = date.dtos() + k.type + k.number;
  for (mag->seek(Value::text(prefix), true, false); !mag->eof(); mag->skip(1)) {
    if (mag->date(F::kDate).dtos() + mag->text(F::kType) + mag->text(F::kNumber) != prefix) break;
    // Every row except the head goes into the record list for MSTRREC, but only goods rows enter
    // `tmag`.
    if (mag->recno() == headRec) continue;
    list.push_back(mag->recno());
    if (goodsRow(*mag)) appendMagEditRow(*tmag, magEditRowOf(*mag));
  }
  tmag->commit();
  tmag->goTop();
  v.assign("MSTRREC", Value::text(journal::formatRecordList(list)));
  return true;
}

bool DocumentRead::loadClosedOrder(Runtime& rt) {
  const journal::DocumentKey k = key(rt);
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  data::TableVisit mag(rt, "mag");
  if (!tmag || !mag) return false;
  const uint32_t headRec = head(rt, k.type, k.number);
  // A closed order that has no head cannot be loaded.
  if (headRec == 0) return false;
  mag->goTo(headRec);
  headVariables(rt, *mag);
  tmag->zap();
  mag->setOrder(mag_order::kByOrderReference);
  const std::string prefix = k.type + k.number;
  // Rows are matched by their order reference CAUSO + NDOCO, not by date, so rows moved into later
  // documents are still found. MSTRREC keeps only the head.
  for (mag->seek(Value::text(prefix), true, false); !mag->eof(); mag->skip(1)) {
    if (mag->text("CAUSO") + mag->text("NDOCO") != prefix) break;
    if (goodsRow(*mag)) appendMagEditRow(*tmag, magEditRowOf(*mag));
  }
  tmag->commit();
  tmag->goTop();
  return true;
}

}  // namespace kob::warehouse
