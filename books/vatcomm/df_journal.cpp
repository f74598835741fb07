// What the invoice-data communication reads from the company's tables.
#include "books/vatcomm/df_journal.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/fatturapa/fatturapa_names.h"
#include "books/vat/ivp_front.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/core/move_into_order.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"

namespace kob::vatcomm {
namespace {

dbf::WorkArea* areaOf(Runtime& rt, const char* alias) { return rt.service<dbf::WorkAreas>().find(alias); }

bool hasLetter(const std::string& code, char c) { return code.find(c) != std::string::npos; }

const std::string& subAccountKey(const DftRow& r) {
  static const std::string blank(6, ' ');
  return hasLetter(r.code, 'X') ? r.sconto : blank;
}

// The order of the totals: counterpart, sub-account (for codes with "X"),
// date, document and VAT code; the fields have their table widths, so this
// is the order of their texts put end to end.
int compareKeys(const DftRow& a, const DftRow& b) {
  if (int c = a.party.compare(b.party)) return c;
  if (int c = subAccountKey(a).compare(subAccountKey(b))) return c;
  if (a.date.julian() != b.date.julian()) return a.date.julian() < b.date.julian() ? -1 : 1;
  if (int c = a.type.compare(b.type)) return c;
  if (int c = a.number.compare(b.number)) return c;
  return a.code.compare(b.code);
}

// The columns of `mov` the VAT rows are read from, found by name once per
// pass instead of once per cell (positions from 1, 0 when missing).
class MovRow {
  dbf::WorkArea& mov_;  // first: the positions below are found through it

 public:
  explicit MovRow(dbf::WorkArea& mov) : mov_(mov) {}
  // The field's text, its first `width` characters at most.
  std::string text(int pos, size_t width = std::string::npos) {
    if (pos == 0) return {};
    const Value v = mov_.get(pos - 1);
    return v.isText() ? std::string(v.asText().substr(0, width)) : std::string();
  }
  Value value(int pos, std::string_view name) { return pos == 0 ? mov_.value(name) : mov_.get(pos - 1); }

  using F = common::MovField;
  const int riga = mov_.fieldPos(F::kLetter), descr = mov_.fieldPos(F::kDescr), sconto = mov_.fieldPos(F::kSub),
            data = mov_.fieldPos(F::kDate), caus = mov_.fieldPos(F::kType), ndoc = mov_.fieldPos(F::kNumber),
            aliquo = mov_.fieldPos(F::kVatCode), cdoc = mov_.fieldPos(F::kClass), codice = mov_.fieldPos(F::kCode),
            dare = mov_.fieldPos(F::kDebit), avere = mov_.fieldPos(F::kCredit), iva = mov_.fieldPos(F::kVat),
            ddocum = mov_.fieldPos(F::kRefDate);
};

// The date (DDOCUM) of the first head row ("A") of each document met in the
// order by date, type, number and row letter: a document's head row comes
// before its VAT rows, so no seek is needed for it.
class HeadDates {
 public:
  void see(MovRow& row, const std::string& letter, const Date& date) {
    if (letter.empty() || common::rowLetterOf(letter[0]) != common::RowLetter::Head) return;
    std::string type = row.text(row.caus), number = row.text(row.ndoc);
    if (date == day_ && type == type_ && number == number_) return;
    day_ = date;
    type_ = std::move(type);
    number_ = std::move(number);
    date_ = row.value(row.ddocum, common::MovField::kRefDate).asDate();
  }
  Date of(const DftRow& r) const { return r.date == day_ && r.type == type_ && r.number == number_ ? date_ : Date(); }

 private:
  Date day_;
  std::string type_, number_;
  Date date_;
};

DftRow vatRow(MovRow& row, const Date& date) {
  DftRow r;
  r.party = row.text(row.descr, 7);
  r.party.resize(7, ' ');
  r.sconto = row.text(row.sconto);
  r.sconto.resize(6, ' ');
  r.date = date;
  r.type = row.text(row.caus);
  r.number = row.text(row.ndoc);
  r.code = row.text(row.aliquo);
  const std::string cls = row.text(row.cdoc);
  r.cls = cls.empty() ? ' ' : cls[0];
  r.account = row.text(row.codice);
  r.taxable = Cents::of(row.value(row.dare, common::MovField::kDebit).asNumber()) + Cents::of(row.value(row.avere, common::MovField::kCredit).asNumber());
  r.tax = Cents::of(row.value(row.iva, common::MovField::kVat).asNumber());
  return r;
}

// The keys of the rows end to end, all of one width, so that two rows
// compare with one memcmp instead of six field comparisons: the texts of a
// table's field have one width, and the date is written big-endian with its
// sign bit flipped. Unusable when some row's texts differ in width from the
// first's; the rows are then compared field by field.
class FlatKeys {
 public:
  explicit FlatKeys(const std::vector<DftRow>& rows) {
    if (rows.empty()) return;
    widths_ = widthsOf(rows[0]);
    for (size_t w : widths_) width_ += w;
    keys_.reserve(width_ * rows.size());
    for (const DftRow& r : rows)
      if (widthsOf(r) != widths_) {
        keys_.clear();
        width_ = 0;
        return;
      } else {
        append(r);
      }
  }
  bool usable() const { return width_ > 0; }
  int compare(size_t a, size_t b) const {
    return std::memcmp(keys_.data() + a * width_, keys_.data() + b * width_, width_);
  }

 private:
  static std::array<size_t, 6> widthsOf(const DftRow& r) {
    return {r.party.size(), subAccountKey(r).size(), 4, r.type.size(), r.number.size(), r.code.size()};
  }
  void append(const DftRow& r) {
    keys_ += r.party;
    keys_ += subAccountKey(r);
    const uint32_t day = static_cast<uint32_t>(r.date.julian()) ^ 0x80000000u;
    for (int shift = 24; shift >= 0; shift -= 8) keys_ += static_cast<char>((day >> shift) & 0xFF);
    keys_ += r.type;
    keys_ += r.number;
    keys_ += r.code;
  }
  std::array<size_t, 6> widths_{};
  size_t width_ = 0;
  std::string keys_;
};

// The rows put in the order of their keys where they stand (no second
// vector of rows), those of one key added into the first one read (which
// keeps its document's date).
void totalled(std::vector<DftRow>& rows) {
  const FlatKeys keys(rows);
  const auto compare = [&](uint32_t a, uint32_t b) {
    return keys.usable() ? keys.compare(a, b) : compareKeys(rows[a], rows[b]);
  };
  std::vector<uint32_t> order(rows.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&compare](uint32_t a, uint32_t b) {
    const int c = compare(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  // Whether each place's row has the key of the one before it, known
  // before the rows move.
  std::vector<bool> sameKey(order.size(), false);
  for (size_t i = 1; i < order.size(); ++i) sameKey[i] = compare(order[i - 1], order[i]) == 0;
  moveIntoOrder(rows, order);
  size_t kept = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (kept > 0 && sameKey[i]) {
      rows[kept - 1].taxable += rows[i].taxable;
      rows[kept - 1].tax += rows[i].tax;
    } else {
      if (kept != i) rows[kept] = std::move(rows[i]);
      ++kept;
    }
  }
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
}

std::optional<DfParty> partyAt(Runtime& rt, dbf::WorkArea& ana) {
  DfParty p;
  p.kind = ana.text("TIPO");
  p.code = ana.text("CODICE");
  p.vatNumber = trimmed(ana.text("PARIVA"));
  p.fiscalCode = trimmed(ana.text("CODFIS"));
  p.nation = trimmed(ana.text("NAZION"));
  if (p.nation.empty()) p.nation = "IT";
  p.name = ana.text("RAGSOC");
  p.nameMore = ana.text("ULTRAG");
  p.person = ana.text("PERSON");
  p.excluded = ana.text("COMIVA");
  p.sconto = ana.text("SCONTO");
  p.regime = ana.text("ALIQUO").substr(0, 4);
  p.address.street = ana.text("INDIRI");
  p.address.cap = ana.text("CAP");
  const std::string town = ana.text("CODCOM");
  if (dbf::WorkArea* com = areaOf(rt, "com")) {
    com->setOrder(1);
    if (com->seek(Value::text(town), false, false) && com->found()) {
      p.address.town = com->text("COMUNE");
      p.address.province = com->text("PROVINCIA");
      p.countryCode = trimmed(com->text("CODNAZ"));
    }
  }
  if (p.nation != "IT") {
    p.address.town = ana.text("LOCALITA");
    p.address.country = p.countryCode.empty() ? p.nation : p.countryCode;
    if (p.countryCode.empty()) p.countryCode = p.nation;
  }
  return p;
}

}  // namespace

std::vector<DftRow> DfJournal::rows(int year, int firstMonth, int lastMonth, const std::set<std::string>& documents) {
  dbf::WorkArea* mov = areaOf(rt_, "mov");
  if (!mov) return {};
  std::vector<DftRow> read;
  // Room for the table's rows (a bound kept moderate): the vector is not
  // grown and moved again and again, and room never written costs nothing.
  read.reserve(std::min<uint32_t>(mov->table().recCount(), 1u << 18));
  MovRow row(*mov);
  HeadDates heads;
  mov->setOrder(1);
  const Date end = Date::fromYmd(lastMonth == 12 ? year + 1 : year, lastMonth % 12 + 1, 1);
  for ((void)mov->seek(Value::text(std::to_string(year) + LiqKeys::twoDigits(firstMonth)), true, false); !mov->eof();
       mov->skip(1)) {
    const Date date = row.value(row.data, common::MovField::kDate).asDate();
    if (!(date < end)) break;
    const std::string letter = row.text(row.riga);
    heads.see(row, letter, date);
    if (!common::isVatRow(common::rowLetterOf(letter.empty() ? ' ' : letter[0]))) continue;
    DftRow r = vatRow(row, date);
    if (!documents.empty() && !documents.count(r.type + r.number)) continue;
    r.documentDate = heads.of(r);
    read.push_back(std::move(r));
  }
  totalled(read);
  return read;
}

int DfJournal::lastProgressive(const std::string& prefix) {
  dbf::WorkArea* liq = areaOf(rt_, "liq");
  if (!liq) return 0;
  const std::optional<LiqRecord> last = LiqKeys::last(*liq, prefix);
  if (!last || last->key.size() < 5) return 0;
  const char c = last->key[4];
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}

DfSources DfJournal::sources(int year, char period, bool supplementary, const AskOverwrite& ask) {
  DfSources s;
  Runtime* rt = &rt_;
  s.party = [rt](const std::string& key) -> std::optional<DfParty> {
    dbf::WorkArea* ana = areaOf(*rt, "ana");
    if (!ana) return std::nullopt;
    ana->setOrder(1);
    if (!ana->seek(Value::text(key), false, false) || !ana->found()) return std::nullopt;
    return partyAt(*rt, *ana);
  };
  s.representative = [rt](const std::string& code) -> std::optional<DfParty> {
    dbf::WorkArea* ana = areaOf(*rt, "ana");
    if (!ana) return std::nullopt;
    ana->setOrder(5);
    std::optional<DfParty> p;
    if (ana->seek(Value::text(code + "999999"), false, false) && ana->found()) {
      const std::string kind = ana->text("TIPO");
      if (kind == "D" || kind == "R") p = partyAt(*rt, *ana);
    }
    ana->setOrder(1);
    return p;
  };
  s.leftOut = [rt](const std::string& code) {
    return common::codeRecordChar(*rt, "I" + code.substr(0, 3), "FILLER", 7) == 'B';
  };
  s.nature = [rt](const std::string& regime, const std::string& code) -> std::optional<std::string> {
    const std::optional<Value> n = callIfRegistered(*rt, fatturapa::names::kFelNatura, {Value::text(regime), Value::text(code)});
    if (!n || !n->isText()) return std::nullopt;
    const std::string t = trimmed(n->textCopy());
    if (t.empty() || t.rfind("ERRORE", 0) == 0) return std::nullopt;
    return t;
  };
  const std::string declarant = vat::ivpFront(rt_).fiscalId;
  s.firstProgressive = [this, year, period, supplementary, ask, declarant](char side) {
    const std::string prefix = LiqKeys::twoDigits(year % 100) + period + side;
    const int last = lastProgressive(prefix);
    if (last == 0) return 1;
    if (supplementary) return last + 1;
    const int answer = ask("Esiste gi\xE0 il file\nIT" + declarant + "_DF_" + prefix + DatiFattura::hexDigit(last) +
                           "\nrelativo allo stesso periodo.\n\nSi desidera sovrascrivere?");
    return answer == 1 ? last : answer == 2 ? last + 1 : 0;
  };
  return s;
}

DfCompany DfJournal::company() {
  DfCompany c;
  auto field = [this](const char* key, const char* name) { return common::codeRecordField(rt_, key, name).value_or(""); };
  c.vatNumber = trimmed(field("A002", "DESCR"));
  c.fiscalCode = trimmed(field("A002", "FILLER"));
  c.declarant = vat::ivpFront(rt_).fiscalId;
  c.person = common::codeRecordChar(rt_, "A003", "FILLER", 1) == 'F';
  c.name = field("A000", "DESCR");
  c.nameMore = field("A000", "FILLER");
  const std::string place = field("A001", "FILLER");
  c.address.street = field("A001", "DESCR");
  c.address.cap = place.size() > 6 ? place.substr(6, 5) : "";
  if (dbf::WorkArea* com = areaOf(rt_, "com")) {
    com->setOrder(1);
    if (com->seek(Value::text(place.substr(0, 6)), false, false) && com->found()) {
      c.address.town = com->text("COMUNE");
      c.address.province = com->text("PROVINCIA");
    }
  }
  return c;
}

}  // namespace kob::vatcomm
