// The multi-purpose communication kept per company in `nsp`: one record per
// document in the layout of the journal rows, its place in CODCDR (module
// and quadro) and USER (position), its flags in ALIQUO; and the totals.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "books/taxfiles/multi_purpose.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kKeptFields[] = {"DATA",   "CAUS",  "NDOC", "RIGA",   "CONTIP", "CODICE", "SCONTO",
                                       "DARE",   "AVERE", "IVA",  "ALIQUO", "DESCR",  "CODCDR", "USER"};

// A value as it is compared, the same for the record read and the row to
// write: a record that would not change is not written again. Dates as
// "yyyymmdd", numbers in cents, texts without the blanks around them
// (anything else reads as an empty text).
std::string sameness(const Value& v) {
  if (v.isDate()) return v.asDate().dtos();
  if (v.isNumber()) return std::to_string(Cents::of(v.asNumber()).count());
  return std::string(trimmedView(v.isText() ? v.asText() : std::string_view()));
}

bool sameValue(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return Cents::of(a.asNumber()).count() == Cents::of(b.asNumber()).count();
  if (a.isDate() && b.isDate()) return a.asDate().dtos() == b.asDate().dtos();
  if (a.isText() && b.isText()) return trimmedView(a.asText()) == trimmedView(b.asText());
  return sameness(a) == sameness(b);
}

// The values of one record, a value per kept field in their order.
using KeptValues = std::array<Value, std::size(kKeptFields)>;
using KeptPositions = std::array<int, std::size(kKeptFields)>;

// The values named for the writer; for a new record, which starts blank,
// a blank text or date is not put.
data::FieldValues named(KeptValues& row, bool newRecord) {
  data::FieldValues out;
  out.reserve(row.size());
  for (size_t f = 0; f < row.size(); ++f) {
    const Value& v = row[f];
    if (newRecord && ((v.isText() && trimmedView(v.asText()).empty()) || (v.isDate() && v.asDate().empty()))) continue;
    out.emplace_back(kKeptFields[f], std::move(row[f]));
  }
  return out;
}

// One kept record as the document gives it, the kept fields in their
// order; its values are made only when it is written.
struct KeptRow {
  Date date;
  std::string_view causal, number, letter, kind, code, sconto;
  Cents dare, avere, iva;
  std::string_view flags, descr, place, position;

  KeptValues values() const {
    return {Value::date(date),         Value::text(causal),      Value::text(number),
            Value::text(letter),       Value::text(kind),        Value::text(code),
            Value::text(sconto),       Value::number(dare.amount(), 12, 2),
            Value::number(avere.amount(), 12, 2),                Value::number(iva.amount(), 9, 2),
            Value::text(flags),        Value::text(descr),       Value::text(place),
            Value::text(position)};
  }
};

// Whether the `n` bytes at `a` and `b` are the same: eight at a time, then
// one by one. The cells are short: no call.
inline bool sameBytes(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Whether the `n` bytes at `at` are blanks, eight at a time.
inline bool blanks(const char* at, size_t n) {
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (!sameBytes(at + i, kBlanks, 8)) return false;
  for (; i < n; ++i)
    if (at[i] != ' ') return false;
  return true;
}

// The "yyyymmdd" of the dates met, kept by their day number: the documents
// of a module fall on a few days, met again and again.
class DateDigits {
 public:
  // The eight digits of a date that is not empty; null for a year outside
  // 0-9999.
  const char* of(Date d) {
    Slot& s = slots_[static_cast<uint32_t>(d.julian()) % slots_.size()];
    if (s.julian == d.julian()) return s.text;
    int y = 0, m = 0, day = 0;
    d.ymd(y, m, day);
    if (y < 0 || y > 9999) return nullptr;
    const char t[8] = {static_cast<char>('0' + y / 1000),     static_cast<char>('0' + y / 100 % 10),
                       static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10),
                       static_cast<char>('0' + m / 10),       static_cast<char>('0' + m % 10),
                       static_cast<char>('0' + day / 10),     static_cast<char>('0' + day % 10)};
    s.julian = d.julian();
    std::memcpy(s.text, t, sizeof t);
    return s.text;
  }

 private:
  struct Slot {
    int32_t julian = 0;  // an empty date's: never asked
    char text[8] = {};
  };
  std::array<Slot, 64> slots_{};
};

// Where the kept fields lie in the records of `nsp`, found once: when each
// is there with the type and size the writer's bytes are compared in (the
// date of eight, texts, amounts with two decimals), a record is compared
// in its bytes; else never, and the values are compared one by one.
class KeptCells {
 public:
  KeptCells(const dbf::DbfLayout& layout, const KeptPositions& pos) {
    for (size_t f = 0; f < pos.size(); ++f) {
      if (pos[f] == 0) return;
      const dbf::FieldDef& field = layout.fields()[static_cast<size_t>(pos[f] - 1)];
      const char type = f == kDate ? 'D' : f >= kDare && f <= kIva ? 'N' : 'C';
      if (field.type != type || field.length <= 0 || (type == 'D' && field.length != 8) ||
          (type == 'N' && field.decimals != 2) || field.offset + static_cast<size_t>(field.length) > layout.recordLength())
        return;
      cells_[f] = {field.offset, static_cast<size_t>(field.length)};
    }
    end_ = layout.recordLength();
  }

  // Whether the stored record's bytes are those the writer would write for
  // the row: then it holds the row's values. False says nothing (the values
  // are then compared one by one).
  bool holds(std::string_view record, const KeptRow& row, DateDigits& dates) const {
    if (end_ == 0 || record.size() < end_) return false;
    const char* r = record.data();
    return holdsDate(r, row.date, dates) && holdsText(r, kCausal, row.causal) && holdsText(r, kNumber, row.number) &&
           holdsText(r, kLetter, row.letter) && holdsText(r, kKind, row.kind) && holdsText(r, kCode, row.code) &&
           holdsText(r, kSconto, row.sconto) && holdsAmount(r, kDare, row.dare) && holdsAmount(r, kAvere, row.avere) &&
           holdsAmount(r, kIva, row.iva) && holdsText(r, kFlags, row.flags) && holdsText(r, kDescr, row.descr) &&
           holdsText(r, kPlace, row.place) && holdsText(r, kPosition, row.position);
  }

 private:
  // The kept fields by their place in kKeptFields.
  enum { kDate, kCausal, kNumber, kLetter, kKind, kCode, kSconto, kDare, kAvere, kIva, kFlags, kDescr, kPlace, kPosition };
  struct Cell {
    size_t offset = 0, length = 0;
  };

  // The text padded with blanks, as the writer puts it.
  bool holdsText(const char* record, size_t f, std::string_view text) const {
    const Cell& c = cells_[f];
    return text.size() <= c.length && sameBytes(record + c.offset, text.data(), text.size()) &&
           blanks(record + c.offset + text.size(), c.length - text.size());
  }
  // The date as "yyyymmdd", blanks when empty.
  bool holdsDate(const char* record, Date d, DateDigits& dates) const {
    const char* cell = record + cells_[kDate].offset;
    if (d.empty()) return blanks(cell, 8);
    const char* digits = dates.of(d);
    return digits != nullptr && sameBytes(cell, digits, 8);
  }
  // The amount right-aligned as the writer puts it ("-12.50", "0.00").
  bool holdsAmount(const char* record, size_t f, Cents amount) const {
    const Cell& c = cells_[f];
    const int64_t count = amount.count();
    const uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    // The whole part's digits, then the cents.
    char text[32];
    char* end = text;
    if (count < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text - 3, n / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + n / 10 % 10);
    *end++ = static_cast<char>('0' + n % 10);
    const size_t width = static_cast<size_t>(end - text);
    if (width > c.length) return false;
    const size_t lead = c.length - width;
    return blanks(record + c.offset, lead) && sameBytes(record + c.offset + lead, text, width);
  }

  std::array<Cell, std::size(kKeptFields)> cells_{};
  size_t end_ = 0;  // the record's length; 0 when the bytes are never compared
};

// Whether the stored record already holds the row's values. A text field
// is compared in the record's bytes, without a copy; a field the table
// lacks is asked of the area (which says it is missing).
bool holdsRow(dbf::WorkArea& nsp, std::string_view stored, const KeptValues& row, const KeptPositions& pos) {
  const dbf::DbfLayout& layout = nsp.table().layout();
  const std::string record(stored);
  for (size_t f = 0; f < pos.size(); ++f) {
    if (pos[f] == 0) {
      if (!sameValue(nsp.value(kKeptFields[f]), row[f])) return false;
      continue;
    }
    const dbf::FieldDef& field = layout.fields()[static_cast<size_t>(pos[f] - 1)];
    if (field.type == 'C' && row[f].isText()) {
      const std::string_view cell = stored.substr(field.offset, static_cast<size_t>(field.length));
      if (trimmedView(cell) != trimmedView(row[f].asText())) return false;
    } else if (!sameValue(layout.decode(record, pos[f] - 1), row[f])) {
      return false;
    }
  }
  return true;
}

void appendDigits(std::string& out, long n, size_t width) {
  char buffer[24];
  const std::string_view s(buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, n).ptr - buffer));
  out.append(width - std::min(width, s.size()), '0').append(s);
}

}  // namespace

std::string keptTotalsLine(const MpCounts& n, const std::string& quadri) {
  return quadri + "," + std::to_string(n.fe) + "," + std::to_string(n.feSummary) + "," + std::to_string(n.fr) + "," +
         std::to_string(n.frSummary) + "," + std::to_string(n.ne) + "," + std::to_string(n.nr) + ",";
}

// The records of `nsp` are reused in place, the surplus appended or the
// rest deleted, so that the table does not grow from run to run.
data::Document keptCommunication(Runtime& rt, const std::vector<MpPlaced>& placed, const std::string& quadri) {
  data::TableVisit nsp(rt, "nsp");
  KeptPositions pos{};
  for (size_t f = 0; f < pos.size(); ++f) pos[f] = nsp->fieldPos(kKeptFields[f]);
  const KeptCells cells(nsp->table().layout(), pos);
  DateDigits dates;
  const std::string totals = keptTotalsLine(mpCounts(placed), quadri);
  std::string place, position;
  // The row of each document in its place, then the totals.
  const auto rowAt = [&](size_t i) -> KeptRow {
    if (i == placed.size())
      return {Date(), "", "", "", "", "", "", Cents(), Cents(), Cents(), "", totals, "0000AA", "001"};
    const MpPlaced& p = placed[i];
    const MpDocument& d = p.doc;
    const std::string_view party = d.party;
    place.clear();
    appendDigits(place, p.module, 4);
    place += p.quadro;
    position.clear();
    appendDigits(position, p.position, 3);
    return {d.date, d.causal, d.number, d.sale ? "J" : "I", party.substr(0, 1), party.size() > 1 ? party.substr(1) : "",
            d.sconto, d.dare, d.avere, d.iva, p.flags, std::string_view(d.name).substr(0, 40), place, position};
  };
  const size_t rows = placed.size() + 1;
  data::Document doc;
  size_t i = 0;
  // Each live record, in record order, against the row of its turn: the
  // record read is compared where it stands; the records left over are
  // deleted.
  nsp->setOrder(0);
  // A record that cannot be read raises its error, as a skip does. The
  // records are read where they lie in memory, without moving to each.
  (void)data::visitNumberedRecords(*nsp, [&](uint32_t recno, std::string_view stored) {
    if (stored[0] == '*') return true;
    if (i >= rows) {
      doc.erase("nsp", recno);
      return true;
    }
    const KeptRow row = rowAt(i++);
    if (cells.holds(stored, row, dates)) return true;
    KeptValues values = row.values();
    if (!holdsRow(*nsp, stored, values, pos)) doc.replace("nsp", recno, named(values, false));
    return true;
  });
  for (; i < rows; ++i) {
    KeptValues values = rowAt(i).values();
    doc.append("nsp", named(values, true));
  }
  return doc;
}

std::vector<MpPlaced> mpKeptDocuments(Runtime& rt) {
  std::vector<MpPlaced> out;
  {
    data::TableVisit nsp(rt, "nsp");
    if (!nsp) return out;
    nsp->setOrder(1);
    for (nsp->goTop(); !nsp->eof(); nsp->skip(1)) {
      const std::string place = nsp->text("CODCDR");
      if (nsp->deleted() || place == "0000AA") continue;
      MpPlaced p;
      MpDocument& d = p.doc;
      d.date = nsp->value("DATA").asDate();
      d.causal = nsp->text("CAUS");
      d.number = nsp->text("NDOC");
      d.sale = nsp->text("RIGA") == "J";
      d.party = nsp->text("CONTIP") + nsp->text("CODICE");
      d.sconto = trimmed(nsp->text("SCONTO"));
      d.dare = nsp->cents("DARE");
      d.avere = nsp->cents("AVERE");
      d.iva = nsp->cents("IVA");
      p.quadro = place.substr(4, 2);
      p.module = std::atoi(place.substr(0, 4).c_str());
      p.position = std::atoi(nsp->text("USER").c_str());
      p.flags = padRight(nsp->text("ALIQUO"), 5);
      d.name = trimmed(nsp->text("DESCR"));
      out.push_back(std::move(p));
    }
  }
  for (MpPlaced& p : out) (void)mpFillParty(rt, p.doc);
  return out;
}

}  // namespace kob::taxfiles
