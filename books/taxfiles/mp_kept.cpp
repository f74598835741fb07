// The multi-purpose communication kept per company in `nsp`: one record per
// document in the layout of the journal rows, its place in CODCDR (module
// and quadro) and USER (position), its flags in ALIQUO; and the totals.
#include <algorithm>
#include <array>
#include <iterator>
#include <cstdlib>

#include "books/taxfiles/multi_purpose.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kKeptFields[] = {"DATA",   "CAUS",  "NDOC", "RIGA",   "CONTIP", "CODICE", "SCONTO",
                                       "DARE",   "AVERE", "IVA",  "ALIQUO", "DESCR",  "CODCDR", "USER"};

// A row's values as one text, the same for the record read and the row to
// write: a record that would not change is not written again.
void addSameness(std::string& s, const Value& v) {
  if (v.isDate()) s += v.asDate().dtos();
  else if (v.isNumber()) s += std::to_string(Cents::of(v.asNumber()).count());
  else s += trimmedView(v.isText() ? v.asText() : std::string_view());
  s += '\x1F';
}

std::string sameness(const data::FieldValues& row) {
  std::string s;
  for (const auto& field : row) addSameness(s, field.second);
  return s;
}

// The sameness text of each live record of the open `nsp`, in record order;
// the kept fields are found by name once, not once per record.
void storedRecords(dbf::WorkArea& nsp, std::vector<uint32_t>& live, std::vector<std::string>& stored) {
  std::array<int, std::size(kKeptFields)> pos{};
  for (size_t f = 0; f < pos.size(); ++f) pos[f] = nsp.fieldPos(kKeptFields[f]);
  nsp.setOrder(0);
  // A record that cannot be read raises its error, as a skip does.
  (void)data::visitByNumber(nsp, [&] {
    if (nsp.deleted()) return true;
    live.push_back(nsp.recno());
    std::string s;
    for (size_t f = 0; f < pos.size(); ++f) addSameness(s, pos[f] == 0 ? nsp.value(kKeptFields[f]) : nsp.get(pos[f] - 1));
    stored.push_back(std::move(s));
    return true;
  });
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
  std::vector<uint32_t> live;
  std::vector<std::string> stored;
  {
    data::TableVisit nsp(rt, "nsp");
    storedRecords(*nsp, live, stored);
  }
  std::vector<data::FieldValues> rows;
  for (const MpPlaced& p : placed) {
    const MpDocument& d = p.doc;
    rows.push_back({{"DATA", Value::date(d.date)},
                    {"CAUS", Value::text(d.causal)},
                    {"NDOC", Value::text(d.number)},
                    {"RIGA", Value::text(d.sale ? "J" : "I")},
                    {"CONTIP", Value::text(d.party.substr(0, 1))},
                    {"CODICE", Value::text(d.party.size() > 1 ? d.party.substr(1) : "")},
                    {"SCONTO", Value::text(d.sconto)},
                    {"DARE", Value::number(d.dare.amount(), 12, 2)},
                    {"AVERE", Value::number(d.avere.amount(), 12, 2)},
                    {"IVA", Value::number(d.iva.amount(), 9, 2)},
                    {"ALIQUO", Value::text(p.flags)},
                    {"DESCR", Value::text(d.name.substr(0, std::min<size_t>(40, d.name.size())))},
                    {"CODCDR", Value::text(digits(p.module, 4) + p.quadro)},
                    {"USER", Value::text(digits(p.position, 3))}});
  }
  rows.push_back({{"DATA", Value::date(Date())}, {"CAUS", Value::text("")}, {"NDOC", Value::text("")},
                  {"RIGA", Value::text("")}, {"CONTIP", Value::text("")}, {"CODICE", Value::text("")},
                  {"SCONTO", Value::text("")}, {"DARE", Value::number(0, 12, 2)}, {"AVERE", Value::number(0, 12, 2)},
                  {"IVA", Value::number(0, 9, 2)}, {"ALIQUO", Value::text("")},
                  {"DESCR", Value::text(keptTotalsLine(mpCounts(placed), quadri))},
                  {"CODCDR", Value::text("0000AA")}, {"USER", Value::text("001")}});
  data::Document doc;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < live.size()) {
      if (stored[i] != sameness(rows[i])) doc.replace("nsp", live[i], std::move(rows[i]));
    } else {
      doc.append("nsp", std::move(rows[i]));
    }
  }
  for (size_t i = rows.size(); i < live.size(); ++i) doc.erase("nsp", live[i]);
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
