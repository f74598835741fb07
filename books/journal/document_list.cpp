// The list of documents of the document form.
#include "books/journal/document_list.h"

#include "books/common/journal_row.h"
#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "platform/core/picture.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::journal {

using common::MovField;

namespace {

// The TIPINV value of a register entry that fnColoreDocPn counts as rejected; a sale whose entry
// holds it is drawn with the colour pair 3, 4 instead of 1, 2.
constexpr const char* kRejected = "NS";

// Title and column header of one list; choose joins them as title + "|" + header into the
// picklist's header option.
struct ListShape {
  std::string header;
  const char* title;
};

const std::string kSalesHeader = "N.Docum.    Data mov.         Importo Cliente";
const std::string kPurchaseHeader = "N.Docum.  R Data Mov.         Importo Fornitore";

// By date every class gets the same date-first header. Otherwise the class picks it, and any class
// other than P, I, V, S, O, A or C falls to the supplier-order shape. V and A pad the shared
// header with spaces before the status column that salesStatus and purchaseStatus fill at the end
// of each line.
ListShape shapeOf(char cls, bool byDate) {
  if (byDate) return {"Data mov.  N.Docum.  Conto         Importo Descrizione", "Movimenti in ordine di data"};
  switch (cls) {
    case 'P': case 'I': return {"N.Docum.  Data mov.  Conto         Importo Descrizione", "Documenti di prima nota"};
    case 'V': return {kSalesHeader + std::string(25, ' ') + "Status", "Documenti di vendita"};
    case 'S': return {kSalesHeader, "Bolle di scarico"};
    case 'O': return {kSalesHeader, "Ordini clienti"};
    case 'A': return {kPurchaseHeader + std::string(23, ' ') + " Data e n. SdI", "Documenti di acquisto"};
    case 'C': return {kPurchaseHeader, "Bolle di carico"};
    default: return {kPurchaseHeader, "Ordini fornitori"};
  }
}

// The amount as a 12-wide number with 2 decimals, turned into text through the picture.
std::string amountText(Runtime& rt, double v) {
  return stdlib::transformText(rt, Value::number(v, 12, 2), Picture::parse("@E 999,999,999.99"));
}

// RAGSOC of the party, sought by order 1 on kind + code in `ana`; empty when the table cannot be
// opened or no record matches exactly.
std::string partyName(Runtime& rt, const std::string& kind, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  return ana->seek(Value::text(kind + code), false, false) && ana->found() ? ana->text("RAGSOC") : "";
}

// The register entry of the current head row of `mov`: its fields through
// `read`, nothing when there is none.
template <class Read>
std::string withRegisterEntry(Runtime& rt, char kind, Read read) {
  // The head row is whatever record `mov` is on, so this follows the list's current row. Its key
  // is the class letter + type + number, sought exactly in `fel` by order 2. A missing area, end
  // of file, no `fel` or no match gives an empty text, and the status column stays empty.
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov || mov->eof()) return "";
  const std::string key = std::string(1, kind) + mov->text(MovField::kType) + mov->text(MovField::kNumber);
  data::TableVisit fel(rt, "fel");
  if (!fel) return "";
  fel->setOrder(2);
  if (!fel->seek(Value::text(key), false, false) || !fel->found()) return "";
  return read(*fel);
}

std::string lineOf(Runtime& rt, dbf::WorkArea& m, char cls, bool byDate) {
  const std::string date = m.value(MovField::kDate).asDate().format("dd/mm/yyyy");
  const std::string number = m.text(MovField::kType) + m.text(MovField::kNumber);
  const std::string amount = amountText(rt, m.number(MovField::kDebit) + m.number(MovField::kCredit));
  const std::string descr = padRight(m.text("DESCR"), 30);
  const std::string account = m.text(MovField::kKind) + " " + m.text(MovField::kCode);
  if (byDate) return date + " " + number + " " + account + " " + amount + " " + descr;
  if (cls == 'P' || cls == 'I') return number + " " + date + " " + account + " " + amount + " " + descr;
  std::string line = number + " " + m.text("ALIQUO").substr(0, 1) + " " + date + " " + amount + " " +
                     m.text(MovField::kCode) + " " + padRight(partyName(rt, m.text(MovField::kKind), m.text(MovField::kCode)), 25);
  if (cls == 'V') line += DocumentList::salesStatus(rt);
  if (cls == 'A') line += DocumentList::purchaseStatus(rt);
  return line;
}

// KOB_RIGADOCPN(class, by date): the line of the list's current row.
Value fnRigaDocPn(Runtime& rt, Args& a) {
  // A missing, non-text or empty class counts as 'P'. The list is by date only when the second
  // argument is a logical true. An area that is not open, or at end of file, gives an empty line.
  const std::string cls = a[0].isText() ? a[0].textCopy() : std::string("P");
  const char c = cls.empty() ? 'P' : cls[0];
  dbf::WorkArea* m = data::openArea(rt, Numbering::tableOf(c));
  if (!m || m->eof()) return Value::text("");
  return Value::text(lineOf(rt, *m, c, a[1].isLogical() && a[1].asLogical()));
}

// KOB_COLOREDOCPN: the colours of a sale's row, the alternate pair when the
// exchange system rejected it.
Value fnColoreDocPn(Runtime& rt, Args&) {
  // The callback returns "x" only for a rejected entry, so a non-empty result means rejected; a
  // sale with no register entry is drawn as not rejected.
  const bool rejected = !withRegisterEntry(rt, 'V', [](dbf::WorkArea& fel) {
                           return fel.text("TIPINV") == kRejected ? std::string("x") : std::string();
                         }).empty();
  // The colour pair of the row: 1 and 2 normally, 3 and 4 when rejected.
  return Value::array({Value::integer(rejected ? 3 : 1), Value::integer(rejected ? 4 : 2)});
}

}  // namespace

// A blank TIPINV is shown as "G ". For example, a blank sending kind gives " G " + TIPESI, and
// otherwise the line gets " " + TIPINV + " " + TIPESI.
std::string DocumentList::salesStatus(Runtime& rt) {
  return withRegisterEntry(rt, 'V', [](dbf::WorkArea& fel) {
    std::string sent = fel.text("TIPINV");
    if (trimRight(sent).empty()) sent = "G ";
    return " " + sent + " " + fel.text("TIPESI");
  });
}

// The day and month of DTRASM, which are the first five characters of dd/mm/yyyy (for example
// "05/03"), or five spaces when there is no date so the column keeps its width; then PROTSDI.
std::string DocumentList::purchaseStatus(Runtime& rt) {
  return withRegisterEntry(rt, 'A', [](dbf::WorkArea& fel) {
    const Date sent = fel.value("DTRASM").asDate();
    const std::string day = sent.empty() ? std::string(5, ' ') : sent.format("dd/mm/yyyy").substr(0, 5);
    return " " + day + " " + fel.text("PROTSDI");
  });
}

// The line expression calls KOB_RIGADOCPN back with the class and .T. or .F. for each row drawn,
// so the registration in registerFunctions must come first.
std::optional<ListedDocument> DocumentList::choose(Runtime& rt, char cls, bool byDate, const ListedDocument& typed) {
  const std::string table = Numbering::tableOf(cls);
  dbf::WorkArea* m = data::openArea(rt, table);
  if (!m) return std::nullopt;
  // Type and number are padded to 2 and 6 so the start key lines up with the stored key, for
  // example "F" + "12" giving "F 12    ".
  const std::string type = padRight(typed.type, 2), number = padRight(typed.number, 6);
  forms::TablePickSpec pick;
  pick.table = Value::text(table);
  pick.line = Value::text(std::string("Kob_RigaDocPn('") + cls + "', " + (byDate ? ".T." : ".F.") + ")");
  if (byDate) {
    pick.order = Value::integer(Numbering::kByDate);
    pick.start = Value::text(typed.date.dtos() + type + number);
    // Only head rows (riga A) appear in the dated list.
    pick.filter = "riga=='A'";
  } else {
    pick.order = Value::integer(Numbering::kByNumber);
    const bool withDate = cls == 'P' || cls == 'I';
    pick.start = Value::text(type + number + (withDate ? typed.date.dtos() : std::string()));
    // Scope top and bottom both equal to the type keep the numbered list inside that one type.
    pick.scopeTop = pick.scopeBottom = Value::text(type);
  }
  forms::PickOptions opts;
  opts.rows = 10;
  const ListShape shape = shapeOf(cls, byDate);
  opts.header = std::string(shape.title) + "|" + shape.header;
  // Only sales listed by number get per-row colours.
  if (cls == 'V' && !byDate) opts.colourFunction = evaluate(rt, "{|| Kob_ColoreDocPn()}");
  // The record to go back to, whatever the outcome; at end of file 0 is kept and the position is
  // not restored.
  const uint32_t back = m->eof() ? 0 : m->recno();
  if (!forms::TablePickList(rt, pick, opts).run()) {
    if (back) m->goTo(back);
    return std::nullopt;
  }
  // The list leaves the area on the chosen record, so its type, number and date are read before
  // going back.
  ListedDocument chosen{m->text(MovField::kType), m->text(MovField::kNumber), m->value(MovField::kDate).asDate()};
  if (back) m->goTo(back);
  return chosen;
}

// The line and colour functions must be registered before choose builds expressions that call
// them.
void DocumentList::registerFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("STATUSFELV", [](Runtime& r, Args&) { return Value::text(DocumentList::salesStatus(r)); });
  f.add("STATUSFELA", [](Runtime& r, Args&) { return Value::text(DocumentList::purchaseStatus(r)); });
  f.add("KOB_RIGADOCPN", fnRigaDocPn);
  f.add("KOB_COLOREDOCPN", fnColoreDocPn);
}

}  // namespace kob::journal
