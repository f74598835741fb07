// The plan of a transformation: the sources read, grouped by party and
// payment, the new documents' rows and journal rows, the changes of `mag`.
#include "books/warehouse/document_transform.h"

#include <algorithm>
#include <cstdlib>

#include "books/common/customer_payment.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/journal/held_note_numbers.h"
#include "books/warehouse/due_dates.h"
#include "books/warehouse/invoice_journal.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/target_identity.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

using F = common::MovField;
using common::JournalRecord;

// The party's name of `ana`, blank when it has none.
std::string partyName(Runtime& rt, const std::string& kind, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return {};
  ana->setOrder(1);
  // Looked up in order 1 by kind + code.
  if (!ana->seek(Value::text(kind + code), false, false) || !ana->found()) return {};
  return ana->text("RAGSOC");
}

SourceDocument sourceOf(dbf::WorkArea& mag) {
  SourceDocument d;
  d.date = mag.date(F::kDate);
  d.type = mag.text(F::kType);
  d.number = mag.text(F::kNumber);
  d.partyKind = mag.text(F::kKind);
  d.party = mag.text(F::kCode);
  d.destination = mag.text(F::kSub);
  d.payment = mag.text("CODPAG");
  d.partyNumber = mag.text(F::kRefNumber);
  d.partyDate = mag.date(F::kRefDate);
  // A source is closed when its STATUS is "*". headRecno keeps the record it was read from.
  d.closed = mag.text("STATUS") == "*";
  d.headRecno = mag.recno();
  return d;
}

bool wanted(const SourceDocument& d, const TransformRequest& r) {
  // The upper date bound applies only when `to` is not empty. Party and destination filter only
  // when not blank, and are compared trimmed.
  if (d.date < r.from || (!r.to.empty() && d.date > r.to)) return false;
  if (!trimmed(r.party).empty() && trimmed(d.party) != trimmed(r.party)) return false;
  return trimmed(r.destination).empty() || trimmed(d.destination) == trimmed(r.destination);
}

// The group of a source: party + payment code.
std::string groupKey(const SourceDocument& d) { return d.partyKind + d.party + d.payment; }

struct Totals {
  // Cent sums over the moved rows that are not descriptions.
  Cents debit, credit, vat;
};

class Planner {
 public:
  Planner(Runtime& rt, const TransformRequest& r) : rt_(rt), req_(r) {
    plan_.target = docType(rt, r.targetType);
    source_ = docType(rt, r.sourceType);
    // A change of class decides both how source rows are referenced and whether they are moved or
    // copied.
    classChange_ = plan_.target.cls != source_.cls;
    // The VAT row's account is the automatic account "005" for a target of class 'V', and "003"
    // for any other class.
    vatAccount_ = automaticAccount(rt, plan_.target.cls == 'V' ? "005" : "003");
  }

  TransformPlan run(const std::vector<SourceDocument>& ticked);
  TransformPlan refuse(const std::string& why);

 private:
  void planGroup(const std::vector<const SourceRows*>& sources, const std::string& number);
  void moveRow(IssuedDocument& doc, const SourceDocument& src, MagRecord row, Totals& totals);
  void addAccountRow(const MagRecord& row);
  MagRecord headRow(const IssuedDocument& doc, const SourceDocument& first, const Totals& t) const;
  void addVatRow(IssuedDocument& doc, const SourceDocument& first, const Totals& t);
  void addJournal(IssuedDocument& doc);
  void identify(MagRecord& row, const std::string& number) const;
  void givePayment(SourceDocument& doc) const;
  bool journalKept() const { return plan_.target.cls == 'V' || plan_.target.cls == 'A'; }
  bool targetSales() const { return plan_.target.cls == 'V' || plan_.target.cls == 'S'; }

  Runtime& rt_;
  const TransformRequest& req_;
  TransformPlan plan_;
  DocType source_;
  bool classChange_ = false;
  std::string vatAccount_;
  std::vector<JournalRecord> accountRows_;  // the group's rows as journal rows
  // Only the first missing account is kept. Any non-empty value makes run discard the whole plan.
  std::string refusal_;                     // why the journal cannot be written
};

void Planner::identify(MagRecord& row, const std::string& number) const {
  row.setDate(F::kDate, req_.date);
  row.setText(F::kType, plan_.target.type);
  row.setText(F::kNumber, number);
  row.setText(F::kClass, std::string(1, plan_.target.cls));
}

// A customer's note without a payment code is paid as its customer pays, as
// a sales invoice proposes: it then goes with the notes that name that code.
void Planner::givePayment(SourceDocument& doc) const {
  if (!targetSales() || doc.partyKind != "C" || !trimmed(doc.payment).empty()) return;
  doc.payment = common::customerPaymentCode(rt_, doc.party);
}

void Planner::moveRow(IssuedDocument& doc, const SourceDocument& src, MagRecord row, Totals& totals) {
  // `row` is a copy, so the source's stored rows stay as read. The record number is kept before it
  // is reset below.
  const uint32_t at = row.recno;
  row.setText("CODPAG", src.payment);
  row.setText("CLIFOR", src.partyKind + src.party);
  if (classChange_) {
    const bool deposit = plan_.target.storeType == 'D';
    // On a change of class, the source is noted in the X fields for a target of store type 'D',
    // and in the reference fields otherwise.
    row.setText(deposit ? "CAUSX" : F::kRefType, src.type);
    row.setText(deposit ? "NDOCX" : F::kRefNumber, src.number);
    row.setDate(deposit ? "DATAX" : F::kRefDate, src.date);
  }
  swapBlFt(row, targetIdentity(plan_.target, doc.number, req_.date, plan_.target.negative));
  const bool description = row.text(F::kKind) == common::fieldText(common::PartyKind::Description);
  if (!description) {
    totals.debit += row.cents(F::kDebit);
    totals.credit += row.cents(F::kCredit);
    totals.vat += row.cents(F::kVat);
  }
  // Within one class, the new row keeps the source in its X fields and the new document in its B
  // fields.
  if (!classChange_) {
    row.setText("CAUSX", src.type);
    row.setText("NDOCX", src.number);
    row.setDate("DATAX", src.date);
    row.setText("CAUSB", plan_.target.type);
    row.setText("NDOCB", doc.number);
    row.setDate("DATAB", req_.date);
  }
  // A change of class moves the source row in place. Within one class, the source only gets X
  // pointing at the new document, and the new row is appended.
  if (req_.definitive) {
    if (classChange_) {
      plan_.changes.replace("mag", at, row.fields);
    } else {
      plan_.changes.replace("mag", at,
                            {{"CAUSX", Value::text(plan_.target.type)}, {"NDOCX", Value::text(doc.number)},
                             {"DATAX", Value::date(req_.date)}});
      plan_.changes.append("mag", row.fields);
    }
  }
  if (!description) addAccountRow(row);
  row.recno = 0;
  doc.rows.push_back(std::move(row));
}

// The journal row of a moved row: an article on its counterpart account.
void Planner::addAccountRow(const MagRecord& row) {
  // The row counts as a sale unless the target class is 'A', 'C' or 'Q'.
  const bool sales = std::string_view("ACQ").find(plan_.target.cls) == std::string_view::npos;
  std::string missing;
  accountRows_.push_back(invoiceJournalRow(rt_, row, sales, missing));
  if (journalKept() && !missing.empty() && refusal_.empty()) refusal_ = missing;
}

MagRecord Planner::headRow(const IssuedDocument& doc, const SourceDocument& first, const Totals& t) const {
  MagRecord head;
  identify(head, doc.number);
  head.setText(F::kLetter, common::fieldText(common::RowLetter::Head));
  head.setText(F::kKind, first.partyKind);
  head.setText(F::kCode, first.party);
  head.setText(F::kSub, first.destination);
  head.setText("CODPAG", first.payment);
  // A sale falls due on the first due date of its payment from its date.
  if (plan_.target.cls == 'V') head.setDate(F::kDueDate, dueDates(rt_, first.payment, req_.date).front());
  head.setText("NMAGAZ", plan_.target.store);
  // The description lists the sources, cut to 40 characters.
  head.setText(F::kDescr, doc.sources.substr(0, 40));
  // Example: rows with credit 100.00 and 50.00 and VAT 33.00 give a sales head with debit 183.00.
  // A purchase head takes the debit total plus VAT as credit.
  if (targetSales()) {
    head.setCents(F::kDebit, t.credit + t.vat);
  } else {
    head.setCents(F::kCredit, t.debit + t.vat);
  }
  return head;
}

void Planner::addVatRow(IssuedDocument& doc, const SourceDocument& first, const Totals& t) {
  // No VAT row is made when the VAT total is zero. Otherwise its amount goes on credit for sales
  // and on debit for other classes.
  if (t.vat.count() == 0) return;
  MagRecord vat;
  identify(vat, doc.number);
  vat.setText(F::kLetter, common::fieldText(common::RowLetter::Row));
  vat.setText(F::kKind, common::fieldText(common::PartyKind::Account));
  vat.setText(F::kCode, vatAccount_);
  vat.setText("NMAGAZ", plan_.target.store);
  vat.setText(F::kDescr, first.partyKind + first.party);
  vat.setCents(targetSales() ? F::kCredit : F::kDebit, t.vat);
  doc.rows.push_back(std::move(vat));
}

// The journal document of an invoice: head, VAT row, and the account rows
// totalled by letter + kind + account + VAT code.
void Planner::addJournal(IssuedDocument& doc) {
  std::vector<JournalRecord> journal;
  // From the document rows, only the head and the VAT row become journal rows. The account rows of
  // the group follow, totalled.
  for (const MagRecord& r : doc.rows) {
    JournalRecord j = journalOf(r);
    if (j.letter == common::RowLetter::Head) j.counterpart = r.text("CODPAG");  // the invoice's payment code
    if (j.letter == common::RowLetter::Head || j.letter == common::RowLetter::Row) journal.push_back(j);
  }
  std::vector<JournalRecord> totalled;
  for (const JournalRecord& r : accountRows_) addTotalled(totalled, r);
  journal.insert(journal.end(), totalled.begin(), totalled.end());
  doc.journal = std::move(journal);
}

void Planner::planGroup(const std::vector<const SourceRows*>& sources, const std::string& number) {
  IssuedDocument doc;
  doc.number = number;
  accountRows_.clear();
  Totals totals;
  for (const SourceRows* s : sources) {
    // Sources are listed with "+" between them. Example: "BL000001+BL000002".
    doc.sources += (doc.sources.empty() ? "" : "+") + s->doc.type + s->doc.number;
    // A definitive change of class erases each source's head and VAT rows, since its body rows
    // move into the new document.
    if (req_.definitive && classChange_)
      for (uint32_t recno : s->headAndVat) plan_.changes.erase("mag", recno);
    for (const MagRecord& row : s->rows) moveRow(doc, s->doc, row, totals);
  }
  // The head goes first and is built only after every row is totalled. The VAT row, when made,
  // goes last.
  doc.rows.insert(doc.rows.begin(), headRow(doc, sources.front()->doc, totals));
  addVatRow(doc, sources.front()->doc, totals);
  if (journalKept()) addJournal(doc);
  if (req_.definitive) {
    plan_.changes.append("mag", doc.rows.front().fields);
    // Moved rows never carry the row letter, because readSourceRows sets those aside. The last row
    // has it only when a VAT row was added.
    if (doc.rows.back().text(F::kLetter) == common::fieldText(common::RowLetter::Row))
      plan_.changes.append("mag", doc.rows.back().fields);
  }
  plan_.issued.push_back(std::move(doc));
}

// Nothing planned, nothing to write.
TransformPlan Planner::refuse(const std::string& why) {
  // Everything is cleared, so a partly built plan is never returned.
  plan_.issued.clear();
  plan_.changes = {};
  static_cast<common::Outcome&>(plan_) = common::Outcome::refused(why);
  return std::move(plan_);
}

TransformPlan Planner::run(const std::vector<SourceDocument>& ticked) {
  dbf::WorkArea* mag = data::openArea(rt_, "mag");
  if (!mag) return {common::Outcome::refused("Archivio movimenti di magazzino non aperto.")};
  std::vector<SourceRows> read;
  {
    data::TableVisit visit(mag);
    for (const SourceDocument& d : ticked) read.push_back(readSourceRows(*mag, d));
  }
  // Payment codes are given before sorting, so a note that gets its customer's code groups with
  // notes already naming it.
  for (SourceRows& s : read) givePayment(s.doc);
  // The stable sort keeps the ticked order inside each group.
  std::stable_sort(read.begin(), read.end(),
                   [](const SourceRows& a, const SourceRows& b) { return groupKey(a.doc) < groupKey(b.doc); });
  std::string number = req_.firstNumber;
  for (size_t i = 0; i < read.size();) {
    std::vector<const SourceRows*> group;
    const std::string key = groupKey(read[i].doc);
    for (; i < read.size() && groupKey(read[i].doc) == key; ++i) group.push_back(&read[i]);
    // Each group takes the first free number from the running number. The next group searches from
    // one past it. Example: first number "000005" used by group 1 makes group 2 start at "000006".
    number = freeNumber(rt_, plan_.target, number, req_.date);
    if (number.empty()) return refuse(kDateSequence);
    planGroup(group, number);
    // A missing account in any group refuses the whole plan, listing what is missing.
    if (!refusal_.empty()) return refuse(std::string(kNotAllIssued) + "\xA7" + refusal_);
    number = documentNumber(std::atol(number.c_str()) + 1);
  }
  return std::move(plan_);
}

}  // namespace

SourceRows readSourceRows(dbf::WorkArea& mag, const SourceDocument& doc) {
  SourceRows s;
  s.doc = doc;
  // Rows are read in date order under date, type and number. Head and VAT rows are kept only as
  // record numbers, and all others are copied whole.
  mag.setOrder(mag_order::kByDate);
  const std::string key = doc.date.dtos() + doc.type + doc.number;
  for ((void)mag.seek(Value::text(key), true, false); !mag.eof(); mag.skip(1)) {
    if (mag.date(F::kDate).dtos() + mag.text(F::kType) + mag.text(F::kNumber) != key) break;
    const common::RowLetter letter = common::rowLetterAt(mag);
    if (letter == common::RowLetter::Head || letter == common::RowLetter::Row) {
      s.headAndVat.push_back(mag.recno());
      continue;
    }
    s.rows.push_back(recordOf(mag));
  }
  return s;
}

std::vector<SourceDocument> suspendedDocuments(Runtime& rt, const TransformRequest& request) {
  std::vector<SourceDocument> out;
  data::TableVisit mag(rt, "mag");
  if (!mag) return out;
  mag->setOrder(mag_order::kHeadsByType);
  const std::string type = padRight(request.sourceType, 2);
  // The uppercase spelling of the type is scanned first, then the lowercase one. When both
  // spellings are the same, the scan runs once.
  for (const std::string& t : {upperAscii(type), lowerAscii(type)}) {
    if (t == upperAscii(type) && !out.empty()) continue;
    for ((void)mag->seek(Value::text(t), true, false); !mag->eof() && mag->text(F::kType) == t; mag->skip(1)) {
      SourceDocument d = sourceOf(*mag);
      if (wanted(d, request)) out.push_back(std::move(d));
    }
    if (t == lowerAscii(type)) break;
  }
  for (SourceDocument& d : out) d.partyName = partyName(rt, d.partyKind, d.party);
  // Sorted by party kind and code. The stable sort keeps the head order within a party.
  std::stable_sort(out.begin(), out.end(), [](const SourceDocument& a, const SourceDocument& b) {
    return a.partyKind + a.party < b.partyKind + b.party;
  });
  return out;
}

std::string freeNumber(Runtime& rt, const DocType& type, const std::string& number, Date date) {
  // Heads are looked up in `mag` or `mov` by the type's numbering. When the table does not open,
  // the number comes back unchanged.
  data::TableVisit table(rt, type.numberedInMag() ? "mag" : "mov");
  if (!table) return number;
  const bool notes = journal::deliveryNoteClass(type.cls);
  const int heads = type.numberedInMag() ? mag_order::kHeadsByType : journal::Numbering::kByNumber;
  const int year = journal::DocumentTypes::currentYear(rt);
  for (long n = std::atol(number.c_str());; ++n) {
    const std::string key = type.type + documentNumber(n);
    std::vector<Date> held;
    table->setOrder(heads);
    for ((void)table->seek(Value::text(key), true, false);
         !table->eof() && table->text(F::kType) + table->text(F::kNumber) == key; table->skip(1))
      held.push_back(table->date(F::kDate));
    // For delivery note classes, reference dates of the number held for the current year also
    // occupy it.
    if (notes)
      for (Date d : journal::noteReferenceDates(*table, type.type, documentNumber(n), year)) held.push_back(d);
    // A number with no dates is free. When any holder is dated after the new date, the result is
    // empty, since that number would break the date sequence. Example: 000007 held on the 10th
    // with date the 12th moves on to 000008.
    if (held.empty()) return documentNumber(n);
    if (std::any_of(held.begin(), held.end(), [date](Date d) { return d > date; })) return {};
  }
}

TransformPlan planTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked) {
  // Each call builds a fresh Planner, so no state carries between requests.
  return Planner(rt, request).run(ticked);
}

}  // namespace kob::warehouse
