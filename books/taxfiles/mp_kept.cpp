// The multi-purpose communication kept per company in `nsp`: one record per
// document in the layout of the journal rows, its place in CODCDR (module
// and quadro) and USER (position), its flags in ALIQUO; and the totals.
#include <algorithm>
#include <array>
#include <cstdlib>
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

// The live records of the open `nsp` in record order: their numbers and
// their bytes, one after the other.
struct StoredRecords {
  std::vector<uint32_t> live;
  std::string bytes;
  size_t width = 0;
  std::string_view record(size_t i) const { return std::string_view(bytes).substr(i * width, width); }
};

StoredRecords storedRecords(dbf::WorkArea& nsp) {
  StoredRecords out;
  out.width = nsp.table().layout().recordLength();
  nsp.setOrder(0);
  // A record that cannot be read raises its error, as a skip does.
  (void)data::visitByNumber(nsp, [&] {
    if (nsp.deleted()) return true;
    out.live.push_back(nsp.recno());
    out.bytes += nsp.table().recordBytes();
    return true;
  });
  return out;
}

// Whether the stored record already holds the row's values. A text field
// is compared in the record's bytes, without a copy.
bool holdsRow(dbf::WorkArea& nsp, const std::string& stored, const KeptValues& row,
              const std::array<int, std::size(kKeptFields)>& pos) {
  const dbf::DbfLayout& layout = nsp.table().layout();
  for (size_t f = 0; f < pos.size(); ++f) {
    if (pos[f] == 0) {
      if (!sameValue(nsp.value(kKeptFields[f]), row[f])) return false;
      continue;
    }
    const dbf::FieldDef& field = layout.fields()[static_cast<size_t>(pos[f] - 1)];
    if (field.type == 'C' && row[f].isText()) {
      const std::string_view cell = std::string_view(stored).substr(field.offset, static_cast<size_t>(field.length));
      if (trimmedView(cell) != trimmedView(row[f].asText())) return false;
    } else if (!sameValue(layout.decode(stored, pos[f] - 1), row[f])) {
      return false;
    }
  }
  return true;
}

std::string digits(long n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), '0') + s : s;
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
  std::array<int, std::size(kKeptFields)> pos{};
  for (size_t f = 0; f < pos.size(); ++f) pos[f] = nsp->fieldPos(kKeptFields[f]);
  const StoredRecords stored = storedRecords(*nsp);
  data::Document doc;
  std::string record;
  size_t i = 0;
  const auto keep = [&](KeptValues row) {
    if (i >= stored.live.size()) doc.append("nsp", named(row, true));
    else if (!holdsRow(*nsp, record.assign(stored.record(i)), row, pos)) doc.replace("nsp", stored.live[i], named(row, false));
    ++i;
  };
  for (const MpPlaced& p : placed) {
    const MpDocument& d = p.doc;
    const std::string_view party = d.party;
    keep({Value::date(d.date), Value::text(d.causal), Value::text(d.number), Value::text(d.sale ? "J" : "I"),
          Value::text(party.substr(0, 1)), Value::text(party.size() > 1 ? party.substr(1) : ""),
          Value::text(d.sconto), Value::number(d.dare.amount(), 12, 2), Value::number(d.avere.amount(), 12, 2),
          Value::number(d.iva.amount(), 9, 2), Value::text(p.flags),
          Value::text(std::string_view(d.name).substr(0, 40)), Value::text(digits(p.module, 4) + p.quadro),
          Value::text(digits(p.position, 3))});
  }
  keep({Value::date(Date()), Value::text(""), Value::text(""), Value::text(""), Value::text(""), Value::text(""),
        Value::text(""), Value::number(0, 12, 2), Value::number(0, 12, 2), Value::number(0, 9, 2), Value::text(""),
        Value::text(keptTotalsLine(mpCounts(placed), quadri)), Value::text("0000AA"), Value::text("001")});
  for (; i < stored.live.size(); ++i) doc.erase("nsp", stored.live[i]);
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
