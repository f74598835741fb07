// The records of the client dump, one per tuple of its INSERT statements.
#include "books/importers/nafta_records.h"

#include <cctype>

#include "platform/core/text.h"

namespace kob::importers {
namespace {

using common::PartyKind;

bool sqlDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Field `n` (1-based) of a row whose width has been checked.
const std::string& field(const SqlRow& row, size_t n) { return row[n - 1]; }

// Keeps only the first problem; later failing fields return nullopt without changing it, so the
// message names the first bad field in the order the parser asks, not column order.
struct Reader {
  const SqlRow& row;
  std::string problem;

  std::optional<std::string> code(size_t n, const char* what) {
    auto c = sixDigits(trimmed(field(row, n)));
    if (!c && problem.empty()) problem = std::string(what) + " non valido: \"" + field(row, n) + "\"";
    return c;
  }
  std::optional<Cents> amount(size_t n, const char* what) {
    auto a = sqlAmount(field(row, n));
    if (!a && problem.empty()) problem = std::string(what) + " non valido: \"" + field(row, n) + "\"";
    return a;
  }
  std::optional<Date> date(size_t n) {
    auto d = sqlDate(field(row, n));
    if (!d && problem.empty()) problem = "Data non valida: \"" + field(row, n) + "\"";
    return d;
  }
};

// Only the code is checked. Both kinds need 12 values but place columns differently: customers
// have postcode 4, town 5, fax 8, phone 9; suppliers town 4, postcode 5, phone 8, fax 10.
std::optional<NaftaParty> party(PartyKind kind, const SqlRow& row, std::string& problem) {
  Reader in{row};
  NaftaParty p;
  p.kind = kind;
  const auto code = in.code(1, "Codice anagrafica");
  // The comma expression stores the problem for the caller and then returns nullopt.
  if (!code) return problem = in.problem, std::nullopt;
  p.code = *code;
  p.name = trimmed(field(row, 2));
  p.address = trimmed(field(row, 3));
  const bool customer = kind == PartyKind::Customer;
  p.postcode = trimmed(field(row, customer ? 4 : 5));
  p.town = trimmed(field(row, customer ? 5 : 4));
  p.fax = trimmed(field(row, customer ? 8 : 10));
  p.phone = trimmed(field(row, customer ? 9 : 8));
  p.vatNumber = trimmed(field(row, 11));
  p.fiscalCode = trimmed(field(row, 12));
  return p;
}

std::optional<NaftaPurchase> purchase(const SqlRow& row, std::string& problem) {
  Reader in{row};
  NaftaPurchase p;
  const auto date = in.date(2);
  const auto supplier = in.code(4, "Codice fornitore");
  const auto total = in.amount(6, "Totale");
  // The number is trimmed and cut to six characters; a missing number is reported only when date,
  // supplier and total were all read.
  p.number = trimmed(field(row, 3)).substr(0, 6);
  if (in.problem.empty() && p.number.empty()) in.problem = "Numero documento mancante";
  if (!in.problem.empty()) return problem = in.problem, std::nullopt;
  // The optionals are dereferenced only here, where an empty problem shows every reader succeeded.
  p.date = *date, p.supplier = *supplier, p.total = *total;
  return p;
}

std::optional<NaftaSale> sale(const SqlRow& row, std::string& problem) {
  Reader in{row};
  NaftaSale s;
  const auto number = in.code(2, "Numero documento");
  const auto date = in.date(4);
  const auto customer = in.code(5, "Codice cliente");
  const auto taxable = in.amount(12, "Imponibile");
  const auto vat = in.amount(13, "Importo IVA");
  const auto total = in.amount(14, "Totale");
  if (!in.problem.empty()) return problem = in.problem, std::nullopt;
  s.number = *number, s.date = *date, s.customer = *customer;
  s.taxable = *taxable, s.vat = *vat, s.total = *total;
  return s;
}

std::optional<NaftaInstance> instance(const SqlRow& row, std::string& problem) {
  Reader in{row};
  NaftaInstance i;
  const auto number = in.code(2, "Numero documento");
  const auto date = in.date(3);
  const auto supplier = in.code(4, "Codice fornitore");
  const auto amount = in.amount(6, "Importo");
  if (!in.problem.empty()) return problem = in.problem, std::nullopt;
  i.number = *number, i.date = *date, i.supplier = *supplier, i.amount = *amount;
  return i;
}

template <class T>
void keep(std::vector<T>& into, std::vector<NaftaProblem>& problems, int line, std::optional<T> got,
          std::string& problem) {
  // A failed row is recorded with its line and reason; a kept one is stamped with its line so the
  // planner can refuse it later by line.
  if (!got) {
    problems.push_back({line, problem});
    return;
  }
  got->line = line;
  into.push_back(std::move(*got));
}

}  // namespace

size_t naftaFieldCount(std::string_view table) {
  // Minimum value counts per table; 0 marks a table the dump ignores, and values beyond the count
  // are accepted.
  if (table == "clienti" || table == "fornitori") return 12;
  if (table == "fatture_fornitori" || table == "istanze") return 6;
  if (table == "fatture") return 14;
  return 0;
}

std::optional<Cents> sqlAmount(std::string_view text) {
  std::string t = trimmed(text);
  const size_t point = t.find('.');
  // Zeros past the second decimal are dropped and a bare trailing point removed: 12.5000 gives
  // 12.50, 12.000 gives 12.00, 7. gives 7 and a lone point gives nothing; other decimals are left
  // for Cents::ofFieldText.
  if (point != std::string::npos) {
    while (t.size() > point + 3 && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  // An empty text or a lone minus is rejected; a leading plus is removed before parsing.
  if (t.empty() || t == "-") return std::nullopt;
  if (t[0] == '+') t.erase(0, 1);
  return Cents::ofFieldText(t);
}

std::optional<Date> sqlDate(std::string_view text) {
  const std::string t = trimmed(text);
  // Accepts YYYY-MM-DD alone or followed by a space or T; what comes after is not checked, so a
  // time part is ignored.
  if (t.size() < 10 || (t.size() > 10 && t[10] != ' ' && t[10] != 'T')) return std::nullopt;
  if (t[4] != '-' || t[7] != '-') return std::nullopt;
  const std::string_view y = std::string_view(t).substr(0, 4), m = std::string_view(t).substr(5, 2),
                         d = std::string_view(t).substr(8, 2);
  if (!sqlDigits(y) || !sqlDigits(m) || !sqlDigits(d)) return std::nullopt;
  const int year = std::stoi(std::string(y)), month = std::stoi(std::string(m)), day = std::stoi(std::string(d));
  // Years before 1900 and days past the month's length are refused, so day 30 of February never
  // becomes a date.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > Date::daysInMonth(year, month)) return std::nullopt;
  return Date::fromYmd(year, month, day);
}

void NaftaDump::add(int line, std::string_view text) {
  const SqlLine read = readSqlLine(comments.code(text));
  // Lines of kind Other are skipped silently; unreadable SQL is recorded with its line.
  if (read.kind == SqlLine::Kind::Other) return;
  if (read.kind == SqlLine::Kind::Bad) {
    problems.push_back({line, read.problem});
    return;
  }
  const std::string& table = read.statement.table;
  const size_t need = naftaFieldCount(table);
  // Tables without a field count are ignored with all their rows.
  if (need == 0) return;
  for (const SqlRow& row : read.statement.rows) {
    // A short row is recorded and skipped while the statement's other rows are still read.
    if (row.size() < need) {
      problems.push_back({line, "La tabella " + table + " richiede almeno " + std::to_string(need) + " valori, trovati " +
                                    std::to_string(row.size())});
      continue;
    }
    // A fresh problem text for each row, so a reason never carries over from the previous tuple.
    std::string problem;
    if (table == "clienti") keep(parties, problems, line, party(PartyKind::Customer, row, problem), problem);
    if (table == "fornitori") keep(parties, problems, line, party(PartyKind::Supplier, row, problem), problem);
    if (table == "fatture_fornitori") keep(purchases, problems, line, purchase(row, problem), problem);
    if (table == "fatture") keep(sales, problems, line, sale(row, problem), problem);
    if (table == "istanze") keep(instances, problems, line, instance(row, problem), problem);
  }
}

}  // namespace kob::importers
