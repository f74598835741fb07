// The lines and helpers of the e-invoice registers.
#include "books/exchange/register_lines.h"

#include "books/common/journal_row.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/fatturapa/table_seek.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"

namespace kob::exchange {

using common::MovField;
using common::RowLetter;

namespace {

// nullptr when no work area has that alias; every helper below turns that into a blank result
// instead of failing.
dbf::WorkArea* areaOf(Runtime& rt, std::string_view alias) { return rt.service<dbf::WorkAreas>().find(alias); }

// "" also when fel is open but positioned past its last record, so the list callbacks can run on
// an empty register.
std::string felText(Runtime& rt, const char* field) {
  dbf::WorkArea* fel = areaOf(rt, "fel");
  return fel && !fel->eof() ? fel->text(field) : std::string();
}

// An empty Date when fel is closed, at end, or the field holds no date value.
Date felDate(Runtime& rt, const char* field) {
  dbf::WorkArea* fel = areaOf(rt, "fel");
  if (!fel || fel->eof()) return Date();
  const Value v = fel->get(fel->fieldPos(field) - 1);
  return v.isDate() ? v.asDate() : Date();
}

// Cuts to `width` and pads back to exactly `width`, so the list columns line up: cut("ROSSI MARIO
// SRL", 5) is "ROSSI" and cut("AB", 4) is "AB" with two blanks.
std::string cut(std::string_view s, size_t width) { return padRight(s.substr(0, std::min(s.size(), width)), width); }

struct Header {
  Date date;
  std::string kind, code;
};

// Seeks tag 3 of mov on CAUS followed by NDOC, then walks the rows of that same type and number
// until the first head row. The reference date wins over the row date when set. An unopened
// journal or no match leaves the whole header empty.
Header headerOf(Runtime& rt) {
  Header h;
  fatturapa::Seek mov(rt, "mov");
  const std::string caus = felText(rt, "CAUS"), ndoc = felText(rt, "NDOC");
  if (!mov.open() || !mov.find(3, caus + ndoc)) return h;
  // The loop ends at the first row whose type or number differs, so a document without a head row
  // yields an empty header rather than another document's.
  for (dbf::WorkArea& a = mov.area();
       !a.eof() && mov.text(MovField::kType) == caus && mov.text(MovField::kNumber) == ndoc; a.skip(1))
    if (common::rowLetterAt(a) == RowLetter::Head) {
      h.date = mov.date(MovField::kRefDate).empty() ? mov.date(MovField::kDate) : mov.date(MovField::kRefDate);
      h.kind = mov.text(MovField::kKind);
      h.code = mov.text(MovField::kCode);
      break;
    }
  return h;
}

}  // namespace

// Runs the journal seek anew on every call; a record whose journal header cannot be found gives an
// empty Date.
Date RegisterLines::documentDate() const { return headerOf(rt_).date; }

// The party is found in ana tag 1 by the header's kind followed by its code; no header, an empty
// code or no match gives "". With RAGSOC "ROSSI" and a blank ULTRAG the joined "ROSSI " is trimmed
// again to "ROSSI".
std::string RegisterLines::partyName() const {
  const Header h = headerOf(rt_);
  fatturapa::Seek ana(rt_, "ana");
  if (h.code.empty() || !ana.open() || !ana.find(1, h.kind + h.code)) return "";
  return trimmed(trimmed(ana.text("RAGSOC")) + " " + trimmed(ana.text("ULTRAG")));
}

bool RegisterLines::isSigned() const { return einvoice::FelRegister::signedFile(rt_); }

// Verifies the stored file against the trust file on every call, so drawing a long list costs one
// verification per line.
std::string RegisterLines::signedColumn() const {
  dbf::WorkArea* fel = areaOf(rt_, "fel");
  if (!fel || fel->eof()) return " ";
  const std::optional<std::string> file = einvoice::FelRegister::storedFile(*fel);
  if (!file) return " ";
  const einvoice::Signature sig = einvoice::SignedEnvelope::verify(*file, einvoice::SignedEnvelope::trustFile(rt_));
  if (sig.state == einvoice::Signature::State::Verified) return "F";
  if (sig.state == einvoice::Signature::State::Untrusted) return "F " + lowerAscii(einvoice::kUnverifiedSignature);
  return " ";
}

// Always three characters at fixed positions. A record with a delivery receipt and a signed file
// but no outcome gives "I F".
std::string RegisterLines::status() const {
  std::string s;
  s += felText(rt_, "RICINV").empty() ? " " : "I";
  s += felText(rt_, "RICESITO").empty() ? " " : "E";
  s += isSigned() ? "F" : " ";
  return s;
}

// Compares TIPINV as stored, untrimmed.
bool RegisterLines::rejected() const { return felText(rt_, "TIPINV") == "NS"; }

// Unlike the purchase line it carries the document date from the journal header, after the number.
std::string RegisterLines::salesLine() const {
  const Header h = headerOf(rt_);
  return felText(rt_, "CAUS") + " " + felText(rt_, "NDOC") + " " + h.date.format("dd/mm/yyyy") + " " +
         cut(partyName(), 30) + " " + felDate(rt_, "DTRASM").format("dd/mm/yyyy") + " " + felText(rt_, "PROTSDI") +
         " " + cut(felText(rt_, "TIPINV"), 2) + " " + cut(felText(rt_, "TIPESI"), 2) + " " + signedColumn();
}

std::string RegisterLines::purchaseLine() const {
  return felText(rt_, "CAUS") + " " + felText(rt_, "NDOC") + " " + cut(partyName(), 30) + " " +
         felDate(rt_, "DTRASM").format("dd/mm/yyyy") + " " + felText(rt_, "PROTSDI") + " " +
         cut(felText(rt_, "TIPINV"), 2) + " " + cut(felText(rt_, "TIPESI"), 2) + " " + signedColumn();
}

// Looks at the neighbour in tag 2 and then restores both the tag and the record, so the browse
// calling it keeps its place. PROTINV is compared as text, so the comparison is lexicographic.
bool RegisterLines::resent() const {
  dbf::WorkArea* fel = areaOf(rt_, "fel");
  if (!fel || fel->eof()) return false;
  const std::string kind = fel->text("TIPO"), caus = fel->text("CAUS"), ndoc = fel->text("NDOC");
  const std::string prot = fel->text("PROTINV");
  const int order = fel->order();
  const uint32_t rec = fel->recno();
  fel->setOrder(2);
  fel->goTo(rec);
  bool before = false;
  // Stepping back from the first record lands on bof, so a record with no predecessor never counts
  // as resent.
  if (fel->skip(-1) && !fel->bof())
    before = fel->text("TIPO") == kind && fel->text("CAUS") == caus && fel->text("NDOC") == ndoc &&
             fel->text("PROTINV") < prot;
  fel->setOrder(order);
  fel->goTo(rec);
  return before;
}

void registerRegisterLines(Runtime& rt) {
  // Registered as a script function returning a logical.
  rt.functions().add("FTELPRESENTE", [](Runtime& rt, Args&) { return Value::logical(RegisterLines(rt).resent()); });
  // The helpers of the register lists and layouts.
  rt.functions().add("FTELREGCOL", [](Runtime& rt, Args& a) {
    // The column name is case-insensitive; a missing or non-text argument matches no column and
    // yields "".
    const std::string col = a.size() > 0 && a[0].isText() ? upperAscii(a[0].textCopy()) : std::string();
    RegisterLines l(rt);
    if (col == "DATA") return Value::date(l.documentDate());
    if (col == "PARTE") return Value::text(cut(l.partyName(), 30));
    if (col == "STATO") return Value::text(l.status());
    if (col == "V") return Value::text(l.salesLine());
    if (col == "A") return Value::text(l.purchaseLine());
    // Rejected records get the second colour pair, every other record the first.
    if (col == "COLORE")
      return l.rejected() ? Value::array({Value::integer(7), Value::integer(8)})
                          : Value::array({Value::integer(1), Value::integer(2)});
    return Value::text("");
  });
}

}  // namespace kob::exchange
