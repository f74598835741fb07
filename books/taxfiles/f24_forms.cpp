// The F24 forms of table `f24`: reading a form, its totals, and the writes
// of the form editor, each one all-or-nothing.
#include "books/taxfiles/f24_forms.h"

#include <algorithm>

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

// The alias of every read and write in this file.
constexpr const char* kAlias = "f24";

// A row with both SEZIONE and TRIBUTO blank is a header; any other row is a line.
bool isHeader(dbf::WorkArea& f) { return trimmed(f.text("SEZIONE")).empty() && trimmed(f.text("TRIBUTO")).empty(); }

// The rows of `code` in natural order: the header's record (0 when none)
// and the lines' records with their lines.
struct FormRows {
  uint32_t header = 0;
  std::vector<std::pair<uint32_t, F24Line>> lines;
};

// Scans the whole table in natural order and compares CODICE exactly, untrimmed.
FormRows formRows(Runtime& rt, const std::string& code) {
  FormRows out;
  data::TableVisit f(rt, kAlias);
  if (!f) return out;
  f->setOrder(0);
  for (f->goTop(); !f->eof(); f->skip(1)) {
    if (f->text("CODICE") != code) continue;
    if (isHeader(*f)) {
      // When a code has more than one header row, only the first is used.
      if (out.header == 0) out.header = f->recno();
    } else {
      out.lines.emplace_back(f->recno(), f24LineOf(*f));
    }
  }
  return out;
}

// Stored as a number 12 wide with 2 decimals.
Value money(Cents c) { return Value::number(c.amount(), 12, 2); }

// Each line row repeats the head's code, due date and status, so filters on a single row, such as
// readyF24Forms, work on lines too.
data::FieldValues lineFields(const F24Head& head, const F24Line& l) {
  return {{"CODICE", Value::text(head.code)},       {"SCADENZA", Value::date(head.due)},
          {"STATUS", Value::text(head.status)},     {"SEZIONE", Value::text(std::string(1, l.section))},
          {"TRIBUTO", Value::text(l.tributo)},      {"RATEAZ", Value::text(l.rateaz)},
          {"ANNO", Value::text(l.anno)},            {"SEDE", Value::text(l.sede)},
          {"MATRINPS", Value::text(l.matrinps)},    {"PERINI", Value::text(l.perini)},
          {"PERFIN", Value::text(l.perfin)},        {"DEBITO", money(l.debit)},
          {"CREDITO", money(l.credit)}};
}

// The header row stores the sums of all five sections, with SEZIONE and TRIBUTO blank.
data::FieldValues headerFields(const F24Head& head, const F24Totals& t) {
  return {{"CODICE", Value::text(head.code)},   {"SCADENZA", Value::date(head.due)}, {"DESCR", Value::text(head.descr)},
          {"STATUS", Value::text(head.status)}, {"SEZIONE", Value::text("")},        {"TRIBUTO", Value::text("")},
          {"DEBITO", money(t.totalDebit())},    {"CREDITO", money(t.totalCredit())}};
}

// Record 0 means there is no header yet, so one is appended; otherwise the header is replaced in
// place.
void putHeader(data::Document& doc, uint32_t recno, const F24Head& head, const F24Totals& t) {
  if (recno) doc.replace(kAlias, recno, headerFields(head, t));
  else doc.append(kAlias, headerFields(head, t));
}

// An empty document is not written. Otherwise the writer's result becomes the outcome.
common::Outcome written(Runtime& rt, const data::Document& doc) {
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace

// The section's position among the five in kF24Sections, or -1 for any other character, such as '
// '.
int f24SectionIndex(char section) {
  for (int i = 0; i < 5; ++i)
    if (kF24Sections[i] == section) return i;
  return -1;
}

Cents F24Totals::totalDebit() const {
  Cents t;
  for (Cents c : debit) t += c;
  return t;
}

Cents F24Totals::totalCredit() const {
  Cents t;
  for (Cents c : credit) t += c;
  return t;
}

// True only when all ten sums are zero.
bool F24Totals::allZero() const {
  return std::all_of(debit.begin(), debit.end(), [](Cents c) { return c == Cents(); }) &&
         std::all_of(credit.begin(), credit.end(), [](Cents c) { return c == Cents(); });
}

// Lines whose section is not one of the five are skipped.
F24Totals f24Totals(const std::vector<F24Line>& lines) {
  F24Totals t;
  for (const F24Line& l : lines) {
    const int i = f24SectionIndex(l.section);
    if (i < 0) continue;
    t.debit[static_cast<size_t>(i)] += l.debit;
    t.credit[static_cast<size_t>(i)] += l.credit;
  }
  return t;
}

// The header comes from the first header row. Office and activity come from the first line of
// section E (SEDE and MATRINPS), and stay blank when there is none.
std::optional<F24Head> readF24Head(Runtime& rt, const std::string& code) {
  const FormRows rows = formRows(rt, code);
  if (!rows.header) return std::nullopt;
  data::TableVisit f(rt, kAlias);
  // The table is open, because formRows found a header in it.
  f->goTo(rows.header);
  F24Head h;
  h.code = code;
  h.due = f->value("SCADENZA").asDate();
  h.descr = f->text("DESCR");
  h.status = f->text("STATUS");
  for (const auto& [recno, l] : rows.lines)
    if (l.section == 'E') {
      h.office = trimmed(l.sede);
      h.act = trimmed(l.matrinps);
      break;
    }
  return h;
}

// A section of 0 returns every line of the form.
std::vector<F24Line> readF24Lines(Runtime& rt, const std::string& code, char section) {
  std::vector<F24Line> out;
  for (const auto& [recno, l] : formRows(rt, code).lines)
    if (section == 0 || l.section == section) out.push_back(l);
  return out;
}

// Returns the highest numeric CODICE plus one, as two digits and capped at 99. For example, codes
// 07 and 12 give "13", and an empty table gives "01".
std::string nextF24Code(Runtime& rt) {
  int last = 0;
  data::TableVisit f(rt, kAlias);
  if (f) {
    f->setOrder(0);
    for (f->goTop(); !f->eof(); f->skip(1)) last = std::max(last, static_cast<int>(parseNumber(trimmed(f->text("CODICE")))));
  }
  const std::string n = std::to_string(std::min(last + 1, 99));
  return n.size() < 2 ? "0" + n : n;
}

void applyOfficeCodes(std::vector<F24Line>& lines, const std::string& office, const std::string& act) {
  // When both are blank, the lines keep the office and activity they already have.
  if (trimmed(office).empty() && trimmed(act).empty()) return;
  for (F24Line& l : lines) {
    if (l.section != 'E') continue;
    // Only debit lines (zero credit) get office and activity; credit lines of section E have both
    // cleared.
    const bool debitLine = l.credit == Cents();
    l.sede = debitLine ? office : "";
    l.matrinps = debitLine ? act : "";
  }
}

common::Outcome storeF24Section(Runtime& rt, const F24Head& head, char section, std::vector<F24Line> lines) {
  // Lines with a blank TRIBUTO are dropped, so empty grid rows are not stored.
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const F24Line& l) { return trimmed(l.tributo).empty(); }),
              lines.end());
  for (F24Line& l : lines) l.section = section;
  applyOfficeCodes(lines, head.office, head.act);
  const FormRows rows = formRows(rt, head.code);
  // `kept` holds the new lines plus the stored lines of other sections, so the header totals
  // describe the form as it will be after this store.
  std::vector<F24Line> kept = lines;
  data::Document doc;
  for (const auto& [recno, l] : rows.lines) {
    // The section's old rows are erased and the new ones appended, all in one document, so the
    // section is replaced whole.
    if (l.section == section) doc.erase(kAlias, recno);
    else kept.push_back(l);
  }
  putHeader(doc, rows.header, head, f24Totals(kept));
  for (const F24Line& l : lines) doc.append(kAlias, lineFields(head, l));
  return written(rt, doc);
}

common::Outcome saveF24Head(Runtime& rt, const F24Head& head) {
  const FormRows rows = formRows(rt, head.code);
  std::vector<F24Line> lines;
  for (const auto& [recno, l] : rows.lines) lines.push_back(l);
  applyOfficeCodes(lines, head.office, head.act);
  data::Document doc;
  putHeader(doc, rows.header, head, f24Totals(lines));
  // lines[i] matches rows.lines[i], because `lines` was copied from rows.lines in order and
  // applyOfficeCodes keeps that order.
  for (size_t i = 0; i < lines.size(); ++i)
    doc.replace(kAlias, rows.lines[i].first,
                {{"STATUS", Value::text(head.status)}, {"SCADENZA", Value::date(head.due)},
                 {"SEDE", Value::text(lines[i].sede)}, {"MATRINPS", Value::text(lines[i].matrinps)}});
  return written(rt, doc);
}

// The header and all lines are erased in one document, and no document is written when no row has
// the code.
common::Outcome deleteF24Form(Runtime& rt, const std::string& code) {
  const FormRows rows = formRows(rt, code);
  data::Document doc;
  if (rows.header) doc.erase(kAlias, rows.header);
  for (const auto& [recno, l] : rows.lines) doc.erase(kAlias, recno);
  return written(rt, doc);
}

common::Outcome checkF24Credits(const F24Totals& totals) {
  // Credits equal to debits are accepted; only credits strictly greater are refused.
  if (totals.totalCredit() > totals.totalDebit())
    return common::Outcome::refused("Totale crediti maggiore del totale debiti");
  return common::Outcome::done();
}

}  // namespace kob::taxfiles
