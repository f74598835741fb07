// The open items of the previous year carried into this year's opening.
#include "books/yearend/carry.h"

#include <set>

#include "books/journal/document_types.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "books/yearend/year_write.h"
#include "platform/dbf/work_areas.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {
namespace {

constexpr const char* kCarryStep = "Apertura contabile";

// Keys a withholding row by its own document; the "D" and "R" prefixes keep the two kinds of key
// apart in one map.
std::string documentKey(const JournalRecord& r) { return "D" + r.date.dtos() + r.type + r.number; }
// Opening documents (BA, AP) key their withholding rows by the item they refer to, since the item
// is not the opening document itself.
std::string referenceKey(const JournalRecord& r) { return "R" + books::paidItemOf(r).reference(); }
// Kind letter plus code padded to 6, so accounts compare equal whatever width the code was stored
// with.
std::string accountOf(const JournalRecord& r) { return common::fieldText(r.kind) + padRight(r.code, 6); }
bool opening(const JournalRecord& r) { return r.type == "BA" || r.type == "AP"; }

}  // namespace

Carry::Carry(Runtime& rt, const books::BookData& prev, std::string u012)
    : rt_(rt), prev_(prev), u012_(std::move(u012)), jan1_(journal::DocumentTypes::yearStart(rt)),
      user_(journal::JournalSave::user(rt)) {
  // Each B row of the previous year is indexed for withholdingCopy. On a duplicate key emplace
  // keeps the first row.
  for (const books::BookRow& r : prev_.rows) {
    if (r.letter != RowLetter::Withholding) continue;
    withholding_.emplace(opening(r) ? referenceKey(r) : documentKey(r), &r);
  }
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  if (!mov) return;
  // This year's BA party rows dated January 1 give the opening document each party already has, so
  // later items go into it through addTo. Without mov the map stays empty.
  for (const StoredRow& s : readRows(*mov, jan1_, jan1_, [](const JournalRecord& r) {
         return r.type == "BA" && r.letter == RowLetter::Row && common::isParty(r.kind);
       }))
    opened_.emplace(accountOf(s.row), s.row.number);
}

std::string Carry::nextNumber() const {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  if (!mov) return number6(1);
  // The current area state is kept while mov is selected, so the numbering reads this year's
  // journal and the caller's selection comes back afterwards.
  data::TableVisit keep(*mov);
  // The numbering reads the selected table: this year's journal.
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkAreas::Selection journal(areas, mov->number());
  const std::string n =
      journal::Numbering::maxCode(rt_, common::MovField::kNumber, std::string(" 1BA"), journal::Numbering::kByMonth);
  // The code Numbering gives back is used as the new document number, formatted by number6.
  // Without mov the number is 1.
  return number6(std::stol(n));
}

std::string Carry::partyName(const std::string& account) const {
  // The previous year's party is looked up by kind letter and trimmed code. The account text
  // itself is used when the party is unknown or has no name.
  auto p = prev_.parties.find(common::fieldText(common::partyKindOf(account)) + std::string(trimRight(account.substr(1))));
  return p == prev_.parties.end() || p->second.name.empty() ? account : p->second.name;
}

std::optional<JournalRecord> Carry::withholdingCopy(const CarriedItem& item, const std::string& number) const {
  const books::BookRow& r = *item.row;
  // Only an item carried whole, with its residual equal to the row's debit plus credit, gets a B
  // copy; a partly paid item does not.
  if (item.residual != r.debit + r.credit) return std::nullopt;
  // An L row from an opening document is looked up by its reference, any other row by its
  // document, matching the keys built in the constructor.
  auto b = withholding_.find(r.letter == RowLetter::OpenItem ? referenceKey(r) : documentKey(r));
  if (b == withholding_.end()) return std::nullopt;
  const books::BookRow& w = *b->second;
  // The copy keeps the B row's amounts and packed fields, but is dated January 1 in the new BA
  // document and refers to the carried item.
  JournalRecord copy = generatedRow(jan1_, "BA", number, RowLetter::Withholding, w.kind, w.code, w.debit, w.credit, w.descr);
  copy.sub = w.sub;
  copy.vatCode = w.vatCode;
  copy.vat = w.vat;
  copy.protocol = w.protocol;
  copy.invoiceNumber = w.invoiceNumber;
  copy.refType = item.key.type;
  copy.refNumber = item.key.number;
  copy.refDate = item.key.date;
  copy.user = user_;
  return copy;
}

JournalRecord Carry::openItemRow(const CarriedItem& item, const std::string& number, bool withholding) const {
  const books::BookRow& r = *item.row;
  // The residual goes on the debit side for a customer and on the credit side otherwise.
  const bool customer = r.kind == PartyKind::Customer;
  JournalRecord l = generatedRow(jan1_, "BA", number, RowLetter::OpenItem, r.kind, r.code,
                                 customer ? item.residual : Cents(), customer ? Cents() : item.residual,
                                 item.key.description());
  l.sub = r.sub;
  l.refType = item.key.type;
  l.refNumber = item.key.number;
  l.refDate = item.key.date;
  l.dueDate = r.dueDate;
  l.protocol = r.protocol;
  l.counterpart = r.counterpart;
  l.vatStatus = r.vatStatus;
  // The VAT code is copied only when a B copy was added before this row.
  if (withholding) l.vatCode = r.vatCode;
  l.user = user_;
  return l;
}

Cents Carry::addItems(YearWrite& write, const std::vector<CarriedItem>& items, const std::string& number,
                      std::map<std::string, Cents>& bySub) const {
  Cents total;
  for (const CarriedItem& it : items) {
    std::optional<JournalRecord> b = withholdingCopy(it, number);
    if (b) write.add(*b);
    write.add(openItemRow(it, number, b.has_value()));
    // Residuals are summed by sub-account padded to 6, giving one account row per sub-account in
    // the caller. Each B copy is added just before its L row.
    bySub[padRight(it.row->sub, 6)] += it.residual;
    total += it.residual;
  }
  return total;
}

void Carry::addDocument(YearWrite& write, const std::string& account, const std::vector<CarriedItem>& items,
                        const std::string& number) const {
  const bool customer = common::partyKindOf(account) == PartyKind::Customer;
  std::map<std::string, Cents> bySub;  // one account row per sub-account
  const Cents total = addItems(write, items, number, bySub);
  // The head on the u012 account takes the total on the opposite side of the party rows. For
  // example, customer items of 100.00 and 50.00 on sub "A" and 30.00 on sub "B" give debits of
  // 150.00 and 30.00 and a head credit of 180.00.
  write.add(generatedRow(jan1_, "BA", number, RowLetter::Head, PartyKind::Account, u012_, customer ? Cents() : total,
                         customer ? total : Cents(), partyName(account)));
  for (const auto& [sub, amount] : bySub) {
    JournalRecord r = generatedRow(jan1_, "BA", number, RowLetter::Row, common::partyKindOf(account), account.substr(1),
                                   customer ? amount : Cents(), customer ? Cents() : amount, "Apertura conti");
    r.sub = sub;
    r.user = user_;
    write.add(r);
  }
}

common::Outcome Carry::party(const std::string& account, const std::vector<CarriedItem>& items) {
  if (items.empty()) return common::Outcome::done();
  // A party with an opening document gets the items added to it; otherwise a new document is
  // numbered and written.
  if (auto known = opened_.find(account); known != opened_.end()) return addTo(account, known->second, items);
  const std::string number = nextNumber();
  YearWrite write(rt_, kCarryStep);
  addDocument(write, account, items, number);
  common::Outcome out = write.write();
  // The account is recorded only after a successful write, so after a failure the next call
  // creates the document again.
  if (out.ok()) opened_.emplace(account, number);
  return out;
}

common::Outcome Carry::parties(const std::map<std::string, std::vector<CarriedItem>>& items) {
  std::vector<std::pair<std::string, const std::vector<CarriedItem>*>> fresh;
  for (const auto& [account, list] : items) {
    if (list.empty()) continue;
    auto known = opened_.find(account);
    if (known == opened_.end()) {
      fresh.emplace_back(account, &list);
    } else if (common::Outcome o = addTo(account, known->second, list); !o.ok()) {
      return o;
    }
  }
  if (fresh.empty()) return common::Outcome::done();
  YearWrite write(rt_, kCarryStep);
  std::vector<std::pair<std::string, std::string>> numbers;  // account -> its new document
  // All new documents go in one write and are not yet in the journal, so nextNumber is read once
  // and the numbers are counted on from it.
  long next = std::stol(nextNumber());
  for (const auto& [account, list] : fresh) {
    numbers.emplace_back(account, number6(next++));
    addDocument(write, account, *list, numbers.back().second);
  }
  common::Outcome out = write.write();
  if (out.ok())
    for (const auto& [account, number] : numbers) opened_.emplace(account, number);
  return out;
}

common::Outcome Carry::balancing(const std::string& account, Cents d, Date date, const std::string& closing) {
  const PartyKind kind = common::partyKindOf(account);
  const bool customer = kind == PartyKind::Customer;
  const std::string number = nextNumber();
  YearWrite write(rt_, kCarryStep);
  // The head on u012 and the party row stand on opposite sides. The L row refers to the closing
  // document BC of `closing` at `date`, on the same side as the party row.
  write.add(generatedRow(jan1_, "BA", number, RowLetter::Head, PartyKind::Account, u012_, customer ? d : Cents(),
                         customer ? Cents() : d, partyName(account)));
  write.add(generatedRow(jan1_, "BA", number, RowLetter::Row, kind, account.substr(1), customer ? Cents() : d,
                         customer ? d : Cents(), "Apertura conti"));
  JournalRecord l = generatedRow(jan1_, "BA", number, RowLetter::OpenItem, kind, account.substr(1), customer ? Cents() : d,
                                 customer ? d : Cents(),
                                 "Rif. BC" + padRight(closing, 6) + " del " + date.format("dd/mm/yyyy"));
  l.refType = "BC";
  l.refNumber = closing;
  l.refDate = date;
  write.add(l);
  return write.write();
}

// The items added to the party's existing opening document: its account
// row (of the item's sub-account, added when missing) and its row "A" take
// the amounts; without a row "A" the rows "L" are still written.
common::Outcome Carry::addTo(const std::string& account, const std::string& number, const std::vector<CarriedItem>& items) {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  if (!mov) return common::Outcome::refused(std::string(kCarryStep) + " non eseguita: archivio movimenti non aperto.");
  const bool customer = common::partyKindOf(account) == PartyKind::Customer;
  // The party's existing rows are read so the account row of each sub-account and the head can be
  // rewritten with the new amounts.
  std::vector<StoredRow> rows = documentRows(*mov, jan1_, "BA", number);
  YearWrite write(rt_, kCarryStep);
  std::map<std::string, Cents> bySub;
  const Cents total = addItems(write, items, number, bySub);
  // With `accountSide` true the amount goes to the debit for a customer and to the credit for a
  // supplier; with false, to the other side. The head uses false.
  auto side = [customer](JournalRecord& r, Cents amount, bool accountSide) {
    (accountSide == customer ? r.debit : r.credit) += amount;
  };
  for (const auto& [sub, amount] : bySub) {
    // The account row is the one matching account and padded sub-account; when there is none, a
    // new row holding only the amount is added.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const StoredRow& s) {
      return s.row.letter == RowLetter::Row && accountOf(s.row) == account && padRight(s.row.sub, 6) == sub;
    });
    if (own == rows.end()) {
      JournalRecord r = generatedRow(jan1_, "BA", number, RowLetter::Row, common::partyKindOf(account), account.substr(1),
                                     Cents(), Cents(), "Apertura conti");
      r.sub = sub;
      r.user = user_;
      side(r, amount, true);
      write.add(r);
      continue;
    }
    // The stored row is copied, the amount added to its side, and the copy written over the stored
    // one.
    JournalRecord now = own->row;
    side(now, amount, true);
    write.rewrite(*own, now);
  }
  auto head = std::find_if(rows.begin(), rows.end(), [](const StoredRow& s) { return s.row.letter == RowLetter::Head; });
  if (head == rows.end()) {
    // The warning text builds up in `warning_` across calls.
    warning_ += "\xA7" "Bilancio di apertura\xA7" "disallineato\xA7";
  } else {
    JournalRecord now = head->row;
    side(now, total, false);
    write.rewrite(*head, now);
  }
  return write.write();
}

}  // namespace kob::yearend
