// The translation rules of the chart migration.
#include "books/archives/chart_links.h"

#include <functional>

#include "books/common/journal_row.h"
#include "platform/core/text.h"
#include "platform/dbf/work_area.h"

namespace kob::archives {

using common::MovField;

namespace {

// The new code of an account, or nothing (the caller has noted why).
using Link = std::function<std::optional<std::string>(const std::string& code)>;

// Returns a copy of the text of the named field of the current record.
std::string field(dbf::WorkArea& a, const char* name) { return std::string(a.text(name)); }

// Visits every record of `a`, giving `rule` the record and a setter.
void everyRecord(dbf::WorkArea& a, bool write,
                 const std::function<void(const std::function<void(const char*, const std::string&)>&)>& rule) {
  // The setter writes only in a write pass, so check() can run the same rules over the same
  // records without changing anything.
  auto set = [&](const char* name, const std::string& value) {
    if (write) a.put(name, Value::text(value));
  };
  // Always starts from the top, whatever record the area was on. In a write pass each record is
  // committed after its rule runs, and the commit's result is ignored.
  for (a.goTop(); !a.eof(); a.skip(1)) {
    rule(set);
    if (write) (void)a.commit();
  }
}

void journal(dbf::WorkArea& mov, bool write, const Link& account, const Link& subAccount) {
  everyRecord(mov, write, [&](const auto& set) {
    // Kind followed by the trimmed code: kind "G" with code " 1234 " gives "G1234". It is built
    // before any rewrite, so a sub-account warning names the row's old account.
    const std::string row = field(mov, MovField::kKind) + trimmed(field(mov, MovField::kCode));
    // Only rows of kind "G" have their own code translated.
    if (field(mov, MovField::kKind) == "G")
      if (auto c = account(trimmed(field(mov, MovField::kCode)))) set(MovField::kCode, *c);
    // Padded to 7 so that [0] and substr(1) stay valid even for an empty field. The first
    // character is the kind and the rest is the code, so "G123" becomes "G" plus the new code.
    const std::string counterpart = padRight(field(mov, MovField::kCounterpart), 7);
    if (counterpart[0] == 'G' && !trimmed(counterpart.substr(1)).empty())
      if (auto c = account(trimmed(counterpart.substr(1)))) set(MovField::kCounterpart, counterpart.substr(0, 1) + *c);
    const std::string sub = trimmed(field(mov, MovField::kSub));
    // Rows whose letter is "B" keep their sub-account. The link gets the sub-account code, "\x01"
    // and the row, and translate() splits them apart again.
    if (!sub.empty() && field(mov, MovField::kLetter) != "B")
      if (auto c = subAccount(sub + "\x01" + row)) set(MovField::kSub, *c);
  });
}

void parties(dbf::WorkArea& ana, bool write, const Link& account) {
  everyRecord(ana, write, [&](const auto& set) {
    // AGGANC and CPARTE are each looked up and rewritten on their own, and blank ones are skipped.
    for (const char* name : {"AGGANC", "CPARTE"}) {
      const std::string code = trimmed(field(ana, name));
      if (!code.empty())
        if (auto c = account(code)) set(name, *c);
    }
  });
}

void codeTable(dbf::WorkArea& tab, bool write, const Link& account) {
  everyRecord(tab, write, [&](const auto& set) {
    const std::string kind = field(tab, "TIPO");
    // Padded to 35 so that substr(0, 6), substr(4, 6) and substr(10) are always in range.
    const std::string filler = padRight(field(tab, "FILLER"), 35);
    // For kind "U" with a DESCR starting with "G", the account is in filler characters 0-5. For
    // kind "T" it is in characters 4-9. The rest of the filler is kept as it was.
    if (kind == "U" && field(tab, "DESCR").rfind('G', 0) == 0 && !trimmed(filler.substr(0, 6)).empty()) {
      if (auto c = account(trimmed(filler.substr(0, 6)))) set("FILLER", padRight(*c, 6) + filler.substr(6));
    } else if (kind == "T" && !trimmed(filler.substr(4, 6)).empty()) {
      if (auto c = account(trimmed(filler.substr(4, 6)))) set("FILLER", filler.substr(0, 4) + padRight(*c, 6) + filler.substr(10));
    }
  });
}

}  // namespace

void ChartLinks::add(const std::string& code, const std::string& newCode) {
  // A blank new code adds nothing, so the account stays without a link. Both sides are trimmed,
  // and a later add of the same code replaces the earlier one.
  if (!trimmed(newCode).empty()) links_[trimmed(code)] = trimmed(newCode);
}

std::optional<std::string> ChartLinks::of(const std::string& code) const {
  // The key is trimmed so that padded codes read from the tables match the trimmed keys stored by
  // add().
  auto it = links_.find(trimmed(code));
  if (it == links_.end()) return std::nullopt;
  return it->second;
}

void ChartLinks::check(dbf::WorkArea& mov, dbf::WorkArea& ana, dbf::WorkArea& tab, std::set<std::string>& missing) const {
  // Notes every unlinked code and always answers nothing, so even a writing pass would set
  // nothing.
  Link account = [&](const std::string& code) {
    if (!of(code)) missing.insert(code);
    return std::optional<std::string>();
  };
  // Sub-accounts are never looked up here, so check() never reports them.
  Link none = [](const std::string&) { return std::optional<std::string>(); };
  journal(mov, false, account, none);
  parties(ana, false, account);
  codeTable(tab, false, account);
}

void ChartLinks::translate(dbf::WorkArea& mov, dbf::WorkArea& ana, dbf::WorkArea& tab,
                           std::vector<std::string>& warnings) const {
  Link account = [&](const std::string& code) { return of(code); };
  // The sub-account's code, then "\x01" and the row's account (kind and code) for the warning.
  Link subAccount = [&](const std::string& both) {
    // Splits at the first "\x01": the sub-account code comes before it, and the row's kind and
    // code come after it.
    const size_t cut = both.find('\x01');
    const std::string code = both.substr(0, cut);
    auto c = of(code);
    // An unlinked sub-account is not refused. It stays as it was and gets one warning line naming
    // the code and the row.
    if (!c) warnings.push_back("Manca aggancio codice s/conto " + code + " del conto " + both.substr(cut + 1));
    return c;
  };
  journal(mov, true, account, subAccount);
  parties(ana, true, account);
  codeTable(tab, true, account);
}

}  // namespace kob::archives
