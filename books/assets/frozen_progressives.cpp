// Frozen months' progressives kept in step with rows written later.
#include "books/assets/frozen_progressives.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "books/assets/asset_data.h"
#include "books/journal/month_freeze.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::assets {

namespace {

using Key = std::tuple<std::string, std::string, std::string, std::string>;  // kind, code, sub, month

// Debit and credit changes summed per key, with removed rows counted negatively.
struct Delta {
  Cents debit, credit;
};

std::string month2(int m) {
  char buf[4];
  // Two digits with a leading zero, for example 3 becoming "03", to match MESE.
  std::snprintf(buf, sizeof buf, "%02d", m);
  return buf;
}

void collect(const std::vector<common::JournalRecord>& rows, const std::string& flags, int sign,
             std::map<Key, Delta>& out) {
  for (const common::JournalRecord& r : rows) {
    const int m = r.date.month();
    // Rows whose month is out of range, or whose flag is 'N', are skipped. So is every row when
    // the flags are shorter than twelve.
    if (m < 1 || m > 12 || flags.size() < 12 || flags[static_cast<size_t>(m - 1)] == 'N') continue;
    const std::string mm = month2(m);
    // Each row counts twice: under its own kind, code and sub, and under the month total "R"
    // "000000" with six blanks. For example, a removed March row with debit 100 subtracts 100 from
    // both keys' "03" entries.
    for (const Key& k : {Key{common::fieldText(r.kind), padRight(r.code, 6), padRight(r.sub, 6), mm},
                         Key{"R", "000000", std::string(6, ' '), mm}}) {
      Delta& d = out[k];
      d.debit += r.debit * sign;
      d.credit += r.credit * sign;
    }
  }
}

}  // namespace

bool addFrozenProgressives(Runtime& rt, const std::vector<common::JournalRecord>& added,
                           const std::vector<common::JournalRecord>& removed, data::Document& doc) {
  const std::optional<std::string> flags = journal::MonthFreeze::flags(rt);
  // Without freeze flags no month is frozen, and nothing needs adding.
  if (!flags) return true;
  std::map<Key, Delta> deltas;
  collect(added, *flags, 1, deltas);
  collect(removed, *flags, -1, deltas);
  // When no row falls in a frozen month, `prg` is never opened.
  if (deltas.empty()) return true;
  data::TableVisit prg(rt, "prg");
  // Reaching here means a frozen month is affected, so a `prg` that cannot be opened is a failure.
  if (!prg) return false;
  prg->setOrder(1);
  for (const auto& [key, d] : deltas) {
    const auto& [kind, code, sub, mm] = key;
    if (prg->seek(Value::text(kind + code + sub + mm), false, false) && prg->found()) {
      // The delta is added to the record's DARE and AVERE as read when the update runs, and is
      // captured by value.
      doc.update("prg", prg->recno(), [d = d](dbf::WorkArea& row) {
        return data::FieldValues{{"DARE", amountValue(Cents::of(row.number("DARE")) + d.debit)},
                                 {"AVERE", amountValue(Cents::of(row.number("AVERE")) + d.credit)}};
      });
    } else {
      // A key with no record yet gets a new one holding the delta itself.
      doc.append("prg", {{"CONTIP", Value::text(kind)}, {"CODICE", Value::text(code)}, {"SCONTO", Value::text(sub)},
                         {"MESE", Value::text(mm)}, {"DARE", amountValue(d.debit)}, {"AVERE", amountValue(d.credit)}});
    }
  }
  return true;
}

}  // namespace kob::assets
