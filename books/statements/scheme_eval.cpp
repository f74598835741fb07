// The evaluation of a reclassification scheme.
#include "books/statements/scheme_eval.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "books/statements/field_text.h"
#include "books/statements/key_order.h"
#include "books/statements/record_cells.h"
#include "books/statements/sheet_source.h"
#include "books/statements/trial_prefixes.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"

namespace kob::statements {
namespace {

struct RoundingRule {
  std::vector<const char*> minus;  // the difference: first less the others
  const char* set;                 // row set to it (nullptr: none)
  std::vector<const char*> addTo;  // rows it is added to when not 0
};

const std::vector<RoundingRule>& rulesOf(const std::string& type) {
  static const std::vector<RoundingRule> cee = {{{"00385", "00570"}, "00442", {"00443", "00455", "00570"}},
                                                {{"00835", "00830", "00825"}, nullptr, {"00740", "00743", "00750", "00825"}}};
  static const std::vector<RoundingRule> xbr = {{{"03850", "05700"}, "04420", {"04430", "04550", "05700"}},
                                                {{"08350", "08300", "08250"}, nullptr, {"07400", "07430", "07500", "08250"}}};
  static const std::vector<RoundingRule> none;
  return type == "CEE" ? cee : type == "XBR" ? xbr : none;
}

struct SchemeRow {
  uint32_t recno;
  std::string row;
  CompiledFormula formula;
  double stored;          // VALAC before the evaluation
  std::string storedCell;  // and its bytes in the record
};

// TIPO of the group (the first two digits) of a prefix.
std::string groupTypeOf(dbf::WorkArea& pdc, const std::string& prefix) {
  return trimmed(chartField(pdc, (prefix + "      ").substr(0, 2) + "    ", "TIPO"));
}

// One account counted for a row: recorded in `used`, named in `anomalies`
// when its balance is on the wrong side for the group; its balance.
// Whether a balance lies on the wrong side for the group's type.
bool wrongSide(int64_t balance, const std::string& groupType) {
  return (balance > 0 && groupType == "2") || (balance < 0 && groupType == "1");
}

int64_t countAccount(dbf::WorkArea& pdc, const TrialAccount& a, const std::string& groupType, const std::string& row,
                     std::string& anomalies, std::vector<UsedAccount>& used) {
  const int64_t balance = (a.debit - a.credit).count();
  if (wrongSide(balance, groupType))
    anomalies.append(a.code).append(" ").append(trimmed(chartField(pdc, a.code, "DENOMI"))).append("\n");
  used.push_back({row, a.code, a.debit.amount(), a.credit.amount()});
  return balance;
}

// The accounts whose balance lies on the wrong side of their group, in the
// order met, named once the sums are done: a seek of `pdc` each, or, when
// they are many against the chart, one walk of the chart in code order (the
// first record of each code, as its seek would find it).
class WrongSideAccounts {
 public:
  void add(const std::string& code) { codes_.push_back(code); }

  // "code name" lines.
  std::string text(dbf::WorkArea& pdc) const {
    const bool walk = walkPays(pdc);
    Names walked;
    if (walk) walked = namesByWalk(pdc);
    std::string out;
    if (!walk) {
      for (const std::string& code : codes_)
        out.append(code).append(" ").append(trimmed(chartField(pdc, code, "DENOMI"))).append("\n");
      return out;
    }
    size_t size = 0;
    for (const std::string& code : codes_) size += code.size() + 2;
    out.reserve(size);
    size_t at = 0;  // the codes come mostly in order: each looked for first after the one before
    for (const std::string& code : codes_) {
      at = walked.find(code, at);
      out.append(code).append(" ").append(walked.names[at]).append("\n");
    }
    return out;
  }

 private:
  // A code of up to eight bytes as a number that sorts as its bytes do.
  static uint64_t packed(std::string_view code) {
    uint64_t n = 0;
    for (size_t i = 0; i < sizeof n; ++i) n = n << 8 | (i < code.size() ? static_cast<uint8_t>(code[i]) : 0u);
    return n;
  }
  // The codes sorted, each once, with their names.
  struct Names {
    std::vector<uint64_t> codes;
    std::vector<std::string> names;
    size_t find(std::string_view code) const {
      const uint64_t key = packed(code);
      const auto it = std::lower_bound(codes.begin(), codes.end(), key);
      return it != codes.end() && *it == key ? static_cast<size_t>(it - codes.begin()) : codes.size();
    }
    // The place of a code that is there, looked for at `hint` and the next
    // place first.
    size_t find(std::string_view code, size_t hint) const {
      const uint64_t key = packed(code);
      for (size_t i = hint; i < codes.size() && i < hint + 2; ++i)
        if (codes[i] == key) return i;
      return find(code);
    }
  };

  // Full codes only (a shorter one would be sought as a prefix) that fit a
  // number, and many.
  bool walkPays(dbf::WorkArea& pdc) const {
    const int field = pdc.fieldPos("CODICE") - 1;
    if (field < 0 || pdc.fieldPos("DENOMI") == 0 || codes_.size() * kSeeksPerRecord < pdc.table().recCount()) return false;
    const size_t width = static_cast<size_t>(pdc.table().layout().fields()[static_cast<size_t>(field)].length);
    return width <= sizeof(uint64_t) &&
           std::all_of(codes_.begin(), codes_.end(), [&](const std::string& c) { return c.size() == width; });
  }
  Names namesByWalk(dbf::WorkArea& pdc) const {
    Names n;
    n.codes.reserve(codes_.size());
    for (const std::string& code : codes_) n.codes.push_back(packed(code));
    if (!std::is_sorted(n.codes.begin(), n.codes.end())) std::sort(n.codes.begin(), n.codes.end());
    n.codes.erase(std::unique(n.codes.begin(), n.codes.end()), n.codes.end());
    n.names.resize(n.codes.size());
    std::vector<char> named(n.codes.size(), 0);  // the first record of a code names it
    size_t left = n.codes.size();
    const int code = pdc.fieldPos("CODICE") - 1;
    pdc.setOrder(1);
    for (pdc.goTop(); !pdc.eof() && left > 0; pdc.skip(1)) {
      const Value v = pdc.get(code);
      const size_t at = v.isText() ? n.find(v.asText()) : n.codes.size();
      if (at == n.codes.size() || named[at]) continue;
      named[at] = 1;
      --left;
      n.names[at] = trimmed(pdc.text("DENOMI"));
    }
    return n;
  }

  // A seek costs about as much as this many steps of a walk.
  static constexpr size_t kSeeksPerRecord = 4;
  std::vector<std::string> codes_;
};

// The sums by prefix of one evaluation: `prs` read once, the groups' types
// asked of `pdc` once each.
class PrefixSums {
 public:
  PrefixSums(dbf::WorkArea& prs, dbf::WorkArea& pdc, const std::string& subFilter)
      : trial_(prs), pdc_(pdc), filter_(trimmed(subFilter)) {}

  AccountSum sum(const std::string& prefix, const std::string& row, std::vector<UsedAccount>& used) {
    const std::string group = (prefix + "      ").substr(0, 2);
    auto [type, fresh] = groupTypes_.try_emplace(group);
    if (fresh) type->second = groupTypeOf(pdc_, prefix);
    AccountSum s;
    s.groupType = type->second;
    const std::span<const TrialAccount> accounts = trial_.withPrefix(prefix);
    if (used.capacity() == 0) used.reserve(trial_.all().size());  // room for each account once, as schemes use them
    int64_t total = 0;
    const bool debitWrong = wrongSide(1, s.groupType), creditWrong = wrongSide(-1, s.groupType);
    for (const TrialAccount& a : accounts) {
      if (!filter_.empty() && !a.subAccount.starts_with(filter_)) continue;
      const int64_t balance = (a.debit - a.credit).count();
      if (balance > 0 ? debitWrong : balance < 0 && creditWrong) wrongSide_.add(a.code);
      used.push_back({row, a.code, a.debit.amount(), a.credit.amount()});
      total += balance;
    }
    s.sum = Cents::whole(total).amount();
    return s;
  }
  // The accounts on the wrong side, named.
  std::string anomalies() const { return wrongSide_.text(pdc_); }

 private:
  TrialPrefixes trial_;
  dbf::WorkArea& pdc_;
  std::string filter_;
  std::map<std::string, std::string> groupTypes_;
  WrongSideAccounts wrongSide_;
};

// The rows of the type read from the records' bytes and put in key order,
// where that is what the walk of the key meets (key_order.h): the fields of
// the scheme of their usual types, the key led by TIPO; `rcl` left where
// the walk leaves it. False when they are read by the walk.
bool schemeRowsByRecords(dbf::WorkArea& rcl, const std::string& type, std::vector<SchemeRow>& rows) {
  const dbf::DbfLayout& layout = rcl.table().layout();
  const int tipo = rcl.fieldPos("TIPO") - 1, riga = rcl.fieldPos("RIGA") - 1, form = rcl.fieldPos("FORM") - 1,
            valac = rcl.fieldPos("VALAC") - 1;
  if (tipo < 0 || riga < 0 || form < 0 || valac < 0) return false;
  auto typeOf = [&](int f) { return layout.fields()[static_cast<size_t>(f)].type; };
  if (typeOf(tipo) != 'C' || typeOf(riga) != 'C' || typeOf(form) != 'C' || typeOf(valac) != 'N') return false;
  if (!KeyOrder::follows(rcl) || !KeyOrder::leadsWith(rcl, tipo)) return false;
  auto cell = [&](std::string_view record, int f) { return cellOf(layout, record, f); };
  KeyOrder order(rcl);
  std::vector<SchemeRow> read;
  read.reserve(rcl.table().recCount());
  std::string image;
  const bool ok = order.visit([&](uint32_t recno, std::string_view record) {
    if (cell(record, tipo) != type) return false;
    image.assign(record);
    read.push_back({recno, std::string(cell(record, riga)), compileFormula(cell(record, form)),
                    layout.decode(image, valac).asNumber(), std::string(cell(record, valac))});
    return true;
  });
  if (!ok) return false;
  const std::vector<uint32_t> at = order.ordered();
  rows = KeyOrder::arranged(std::move(read), at);
  order.standAfter(at, Value::text(type));
  return true;
}

// The rows of the type in row order, with their record and stored value.
std::vector<SchemeRow> schemeRows(dbf::WorkArea& rcl, const std::string& type) {
  std::vector<SchemeRow> rows;
  rcl.setOrder(1);
  if (schemeRowsByRecords(rcl, type, rows)) return rows;
  FieldText tipo(rcl, "TIPO"), riga(rcl, "RIGA"), form(rcl, "FORM");
  const int valac = rcl.fieldPos("VALAC") - 1;
  rcl.seek(Value::text(type), true, false);
  for (; !rcl.eof() && tipo() == type; rcl.skip(1))
    rows.push_back({rcl.recno(), std::string(riga()), compileFormula(form()), rcl.number("VALAC"),
                    valac < 0 ? std::string() : std::string(cellOf(rcl.table().layout(), rcl.table().recordBytes(), valac))});
  return rows;
}

// What an evaluation writes: the values (`values`, one a row) that differ
// from the stored ones (a row named twice takes the value of the run, as
// each record of it), the accounts used.
// A value whose bytes are those stored already (-0 against 0) is not
// written again: the record would not change.
data::Document changes(const std::vector<SchemeRow>& rows, const std::vector<double*>& values, const SchemeRun& run,
                       dbf::WorkArea& rcl) {
  data::Document doc;
  const dbf::DbfLayout& layout = rcl.table().layout();
  const int valac = rcl.fieldPos("VALAC") - 1;
  std::string image(layout.recordLength(), ' ');
  auto storedAlready = [&](const Value& v, const std::string& cell) {
    if (valac < 0 || layout.encode(image, valac, v) != dbf::PutResult::Ok) return false;
    const dbf::FieldDef& def = layout.fields()[static_cast<size_t>(valac)];
    return std::string_view(image).substr(def.offset, static_cast<size_t>(def.length)) == cell;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const SchemeRow& r = rows[i];
    const double value = *values[i];
    if (Cents::of(value) == Cents::of(r.stored) && std::signbit(value) == std::signbit(r.stored)) continue;
    Value v = Value::number(value, 15, 2);
    if (!storedAlready(v, r.storedCell)) doc.replace("rcl", r.recno, {{"VALAC", std::move(v)}});
  }
  const std::string row = "RIGA", code = "CODICE", debit = "DARE", credit = "AVERE";  // named once, copied
  for (const UsedAccount& u : run.used) {
    data::FieldValues values;
    values.reserve(4);
    values.emplace_back(row, Value::text(u.row));
    values.emplace_back(code, Value::text(u.code));
    values.emplace_back(debit, Value::number(u.debit, 12, 2));
    values.emplace_back(credit, Value::number(u.credit, 12, 2));
    doc.append("prr", std::move(values));
  }
  return doc;
}

}  // namespace

void applyRoundingRows(const std::string& type, RowValues& values) {
  for (const RoundingRule& r : rulesOf(type)) {
    double diff = values[r.minus[0]];
    for (size_t i = 1; i < r.minus.size(); ++i) diff -= values[r.minus[i]];
    if (r.set) values[r.set] = diff;
    if (diff != 0)
      for (const char* row : r.addTo) values[row] += diff;
  }
}

double storedValue(const std::string& type, double value) {
  return roundHalfAway(value, type == "CEE" || type == "XBR" ? 0 : 2);
}

AccountSum sumPrefix(Runtime& rt, const std::string& prefix, const std::string& subFilter, const std::string& row,
                     std::string& anomalies, std::vector<UsedAccount>& used) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& prs = *areas.find("prs");
  dbf::WorkArea& pdc = *areas.find("pdc");
  AccountSum s;
  s.groupType = groupTypeOf(pdc, prefix);
  const std::string key = "G" + prefix, filter = trimmed(subFilter);
  int64_t sum = 0;
  prs.setOrder(1);
  prs.seek(Value::text(key), true, false);
  for (; !prs.eof() && (prs.text("CONTIP") + prs.text("CODICE")).starts_with(key); prs.skip(1)) {
    if (!filter.empty() && !prs.text("SCONTO").starts_with(filter)) continue;
    sum += countAccount(pdc, {prs.text("CODICE"), "", prs.cents("EDARE"), prs.cents("EAVERE")}, s.groupType, row,
                        anomalies, used);
  }
  s.sum = Cents::whole(sum).amount();
  return s;
}

SchemeRun evaluateScheme(Runtime& rt, const std::string& type, const std::string& subFilter) {
  SchemeRun run;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& rcl = *areas.find("rcl");
  std::vector<SchemeRow> rows = schemeRows(rcl, type);
  run.found = !rows.empty();
  if (!run.found) return run;
  // Each row's value, found once by name (the map's values stay where they are).
  std::vector<double*> slots;
  slots.reserve(rows.size());
  for (const SchemeRow& r : rows) {  // in row order: each placed at the end
    const auto it = run.values.emplace_hint(run.values.end(), r.row, 0.0);
    it->second = r.stored;
    slots.push_back(&it->second);
  }
  if (dbf::WorkArea* prr = areas.find("prr")) prr->zap();
  PrefixSums sums(*areas.find("prs"), *areas.find("pdc"), subFilter);
  for (size_t i = 0; i < rows.size(); ++i) {
    const SchemeRow& r = rows[i];
    const FormulaResult f = evaluateCompiled(
        r.formula,
        [&](const std::string& prefix) { return sums.sum(prefix, r.row, run.used); },
        [&](const std::string& n) {
          auto it = run.values.find(n);
          return it == run.values.end() ? 0.0 : it->second;
        });
    if (f.divisionByZero) run.alerts.push_back("\xA7" "Attenzione!\xA7" "Divisore = 0  nelle Formula:\xA7" + r.row);
    if (!f.ok) {
      run.alerts.push_back("\xA7" "Attenzione!\xA7" "Errore nella Formula:\xA7\xA7" + r.row + " " + f.badRest);
      continue;
    }
    *slots[i] = storedValue(type, f.value);
  }
  run.anomalies = sums.anomalies();
  applyRoundingRows(type, run.values);
  static_cast<common::Outcome&>(run) = common::Outcome::of(data::DocumentWriter(rt).write(changes(rows, slots, run, rcl)));
  return run;
}

}  // namespace kob::statements
