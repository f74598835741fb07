// Planning bank statements and cash journals.
#include "books/importers/bank_cash_plan.h"

#include <vector>

#include "platform/core/text.h"

namespace kob::importers {

namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// Descriptions are cut to 40 characters after quotes are removed and blanks trimmed.
constexpr size_t kDescrWidth = 40;

// There is always at least one field, and n tabs give n+1 fields: "a\t\tb" gives "a", "" and "b".
std::vector<std::string> tabFields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Every double quote is removed, inner ones too, not only the surrounding ones.
std::string withoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

std::string description(std::string_view s) { return trimmed(withoutQuotes(s)).substr(0, kDescrWidth); }

// The two rows of a document: the head row on `account` with `debit` and
// `credit`, the counter row with the amounts exchanged.
std::vector<JournalRecord> twoRows(const JournalRecord& base, const std::string& account, PartyKind counterKind,
                                   const std::string& counterCode, Cents debit, Cents credit) {
  // The counter row swaps the amounts so that the document balances. A receipt of 100 gives the
  // head a debit of 100 and the counter row a credit of 100.
  JournalRecord head = base;
  head.letter = RowLetter::Head;
  head.kind = PartyKind::Account;
  head.code = account;
  head.debit = debit;
  head.credit = credit;
  JournalRecord counter = base;
  counter.letter = RowLetter::Row;
  counter.kind = counterKind;
  counter.code = counterCode;
  counter.debit = credit;
  counter.credit = debit;
  return {head, counter};
}

ImportDocument documentOf(const ImportPlan& plan, int line, const JournalRecord& base, std::vector<JournalRecord> rows) {
  return ImportDocument{plan.file, line, documentLabel(base.type, base.number, base.date), std::move(rows)};
}

// Class 'P' and a type padded to two characters; a bank line passes an empty number.
JournalRecord baseRow(const std::string& type, const std::string& number, Date date, const std::string& descr) {
  JournalRecord r;
  r.date = date;
  r.type = padRight(type, 2);
  r.cls = 'P';
  r.number = number;
  r.descr = descr;
  return r;
}

// The date problem of a line, "" when it is a date of the current year.
std::string dateProblem(Date date, const std::string& written, const ImportContext& ctx) {
  // An empty date means the text could not be read as one, and the text is quoted back in the
  // reason.
  if (date.empty()) return "data non valida \"" + written + "\"";
  return insideCurrentYear(date, ctx) ? std::string() : outsideYearReason(date, ctx);
}

// A bank line is booked already when the journal holds a document heading
// the same bank account on the same date, amount and description (where
// the bank writes its reference).
std::string bankKey(const JournalRecord& head) {
  // The amounts are joined as cent counts with "/", so a debit of 1 and a credit of 23 ("1/23/")
  // cannot be confused with 12 and 3 ("12/3/").
  return head.code + head.date.dtos() + std::to_string(head.debit.count()) + "/" +
         std::to_string(head.credit.count()) + "/" + head.descr;
}

void planBankLine(const ImportContext& ctx, const SourceLine& l, const BankChoice& choice, const Lookups& lookups,
                  RepeatFilter& repeats, ImportPlan& plan) {
  const std::vector<std::string> f = tabFields(l.text);
  // The check on six fields is what lets f[5] and the last two fields be read below.
  if (f.size() < 6) return plan.refuse(l.number, "la riga ha " + std::to_string(f.size()) + " campi, ne servono almeno 6");
  const std::string dateText = trimmed(withoutQuotes(f[0]));
  const Date date = dayMonthYear(dateText);
  if (std::string problem = dateProblem(date, dateText, ctx); !problem.empty()) return plan.refuse(l.number, problem);
  const std::string amountText = trimmed(withoutQuotes(f[5]));
  const std::optional<Cents> amount = italianAmount(amountText);
  if (!amount) return plan.refuse(l.number, "importo non valido \"" + amountText + "\"");
  if (*amount == Cents()) return plan.refuse(l.number, "importo nullo");
  const std::string kindText = trimmed(f[f.size() - 2]);
  // A kind longer than one character counts as none.
  PartyKind kind = kindText.size() == 1 ? common::partyKindOf(upperAscii(kindText)) : PartyKind::None;
  std::string code = common::isParty(kind) ? partyCode(f.back()) : trimmed(f.back());
  // An unknown kind, an empty code or an account missing from the lookups all fall back to the
  // suspense account.
  if (kind == PartyKind::None || code.empty() || !lookups.account(kind, code)) {
    kind = PartyKind::Account;
    code = choice.suspense;
  }
  const JournalRecord base = baseRow(choice.causal, "", date, description(f[2]));
  // A positive amount becomes a debit of the bank account and a negative one a credit. "-12,50"
  // gives a payment of 12,50 on the bank's credit side and on the counter row's debit side.
  const Cents receipt = *amount > Cents() ? *amount : Cents();
  const Cents payment = *amount < Cents() ? -*amount : Cents();
  std::vector<JournalRecord> rows = twoRows(base, choice.bank, kind, code, receipt, payment);
  // Without a booked lookup the journal counts as holding nothing.
  const int booked = lookups.booked ? lookups.booked(rows.front()) : 0;
  // A line the filter judges a repeat adds no document.
  if (repeats.skip(plan, bankKey(rows.front()), booked, false)) return;
  plan.documents.push_back(documentOf(plan, l.number, base, std::move(rows)));
}

// The cash line's number: six digits, zero-padded; "" when it is not one.
std::string documentNumber(std::string_view text) {
  const std::string t = trimmed(text);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return {};
  return std::string(6 - t.size(), '0') + t;
}

void planCashLine(const ImportContext& ctx, const SourceLine& l, const std::string& cash, const Lookups& lookups,
                  RepeatFilter& repeats, ImportPlan& plan) {
  const std::string& t = l.text;
  const std::string number = documentNumber(columns(t, 1, 6));
  if (number.empty()) return plan.refuse(l.number, "numero documento non valido \"" + trimmed(columns(t, 1, 6)) + "\"");
  const std::string dateText = columns(t, 8, 13);
  const Date date = yymmdd(dateText);
  if (std::string problem = dateProblem(date, dateText, ctx); !problem.empty()) return plan.refuse(l.number, problem);
  const std::optional<Cents> debit = centsDigits(columns(t, 56, 64)), credit = centsDigits(columns(t, 66, 74));
  // The reason quotes the amount that failed, the debit when both did.
  if (!debit || !credit)
    return plan.refuse(l.number, "importo non valido \"" + trimmed(columns(t, !debit ? 56 : 66, !debit ? 64 : 74)) + "\"");
  if (*debit < Cents() || *credit < Cents())
    return plan.refuse(l.number, std::string("importo negativo in ") + (*debit < Cents() ? "dare" : "avere") + " \"" +
                                     trimmed(columns(t, *debit < Cents() ? 56 : 66, *debit < Cents() ? 64 : 74)) + "\"");
  // Exactly one side must be non-zero: both zero is "importo nullo", both non-zero the second
  // reason.
  if ((*debit == Cents()) == (*credit == Cents()))
    return plan.refuse(l.number, *debit == Cents() ? "importo nullo" : "importo sia in dare sia in avere");
  const std::string type = columns(t, 76, 77);
  if (!lookups.documentType(type)) return plan.refuse(l.number, "tipo documento \"" + type + "\" inesistente");
  const PartyKind kind = common::partyKindOf(upperAscii(columns(t, 79, 79)));
  // Party codes go through partyCode and account codes are only trimmed, as in the bank import.
  const std::string code = common::isParty(kind) ? partyCode(columns(t, 81, 86)) : trimmed(columns(t, 81, 86));
  if (!lookups.account(kind, code))
    return plan.refuse(l.number, "conto di contropartita \"" + columns(t, 79, 79) + " " + code + "\" inesistente");
  // The key is type plus number, and a document the journal already heads counts once.
  if (repeats.skip(plan, type + number, lookups.headed(type, number) ? 1 : 0, true)) return;
  const JournalRecord base = baseRow(type, number, date, description(columns(t, 15, 54)));
  plan.documents.push_back(documentOf(plan, l.number, base, twoRows(base, cash, kind, code, *debit, *credit)));
}

}  // namespace

ImportPlan planBankStatement(const ImportContext& ctx, const SourceFile& file, const BankChoice& choice,
                             const Lookups& lookups) {
  ImportPlan plan(file);
  RepeatFilter repeats;
  for (const SourceLine& l : file.lines)
    if (l.number > 1) planBankLine(ctx, l, choice, lookups, repeats, plan);  // line 1: the headings
  return plan;
}

ImportPlan planCashJournal(const ImportContext& ctx, const SourceFile& file, const std::string& cashAccount,
                           const Lookups& lookups) {
  ImportPlan plan(file);
  RepeatFilter repeats;
  for (const SourceLine& l : file.lines) {
    // A line beginning with "," stops the reading, and no line after it is planned.
    if (!l.text.empty() && l.text[0] == ',') break;
    planCashLine(ctx, l, cashAccount, lookups, repeats, plan);
  }
  return plan;
}

}  // namespace kob::importers
