// The adjusting entries: non-deductible VAT, suspended revenues, the
// year's result.
#include "books/yearend/adjusting.h"

#include <map>
#include <set>
#include <vector>

#include "books/balance/balance_names.h"
#include "books/common/open_item_key.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_gateway.h"
#include "books/masterdata/masterdata_names.h"
#include "books/payments/payments_names.h"
#include "books/yearend/year_rows.h"
#include "books/yearend/year_tables.h"
#include "books/yearend/year_write.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {
namespace {

constexpr const char* kType = "ZA";

// The third character of the VAT code, or a blank when the code is shorter; the steps test it for
// 'I' and 'S'.
char vatFlag(const std::string& vatCode) { return vatCode.size() >= 3 ? vatCode[2] : ' '; }

// Rows of the same document (date, type, number) share this key, so VAT rows can be matched to the
// account rows and head rows of their document.
std::string docKey(const JournalRecord& r) { return r.date.dtos() + r.type + r.number; }

// Makes sure the type "ZA" exists; an Italian reason when it cannot.
std::string ensureType(Runtime& rt) {
  if (journal::DocumentTypes::find(rt, kType)) return {};
  // An empty optional means no creating function is registered; a non-logical or false answer
  // means it ran but did not create the type.
  std::optional<Value> made =
      callIfRegistered(rt, masterdata::names::kTestaCausale, {Value::text(kType), Value::text("ASSESTAMENTO AUTOMATICO")});
  if (!made) return "tipo documento ZA mancante: creazione dei tipi documento, funzione non ancora disponibile.";
  if (!made->isLogical() || !made->asLogical()) return "tipo documento ZA non creato.";
  return {};
}

// The end of a step that wrote its document.
std::string writtenText(const std::string& step, const YearWrite& write) {
  return step + ": scritto il documento " + write.addedDocuments();
}

}  // namespace

std::string Adjusting::dateText() const { return date_.format("dd/mm/yyyy"); }

bool Adjusting::replaceEarlier(const char* number, const char* question, YearWrite& write, bool now,
                               common::Outcome& failed) {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  const Date stored = documentDate(*mov, kType, number);
  // An empty date means no earlier document with this number exists, so nothing is asked and the
  // step goes on.
  if (stored.empty()) return true;
  if (!confirm_(question)) return false;
  std::vector<StoredRow> rows = documentRows(*mov, stored, kType, number);
  // Without `now`, the removal is queued in the caller's write, so the old rows go in the same
  // all-or-nothing write as the new ones.
  if (!now) {
    write.removeAll(rows);
    return true;
  }
  // With `now`, the removal is written at once in its own write; a failure goes to `failed` and
  // returns false, which the caller tells apart from the user's No by checking `failed`.
  YearWrite removal(rt_, "Rilevazione utile/perdita");
  removal.removeAll(rows);
  failed = removal.write();
  return failed.ok();
}

std::optional<common::Outcome> Adjusting::closedYear(const char* step) {
  if (!journal::JournalGateway::yearClosed(rt_)) return std::nullopt;
  return common::Outcome::refused(std::string(step) + " non eseguita: " +
                                  journal::JournalGateway::closedYearText(journal::DocumentTypes::currentYear(rt_)));
}

std::optional<common::Outcome> Adjusting::prepare(const Step& step, bool tablesOpen, YearWrite& write, std::string& account) {
  // The checks run in this order: tables, closed year, automatic account, earlier document, then
  // the type "ZA", so a refused step asks nothing when an earlier check fails.
  if (!tablesOpen) return common::Outcome::refused(std::string(step.name) + " impossibile");
  if (std::optional<common::Outcome> closed = closedYear(step.name)) return closed;
  // An empty code means the automatic account for this step is not set, and the step is refused
  // with the account's label.
  account = autoAccount(rt_, step.account);
  if (account.empty()) return common::Outcome::refused(missingAdjustingAccount(step.label));
  common::Outcome failed;
  const std::string question =
      std::string("\xA7Scritture di rilevazione ") + step.what + " gi\xE0 presenti\xA7\xA7Sovrascrivere?\xA7";
  if (!replaceEarlier(step.number, question.c_str(), write, false, failed))
    return common::Outcome::done(std::string(step.name) + ": scritture gi\xE0 presenti mantenute");
  if (std::string why = ensureType(rt_); !why.empty()) return common::Outcome::refused(step.name + std::string(": ") + why);
  return std::nullopt;
}

common::Outcome Adjusting::nonDeductibleVat() {
  const Step step{"Rilevazione IVA indetraibile", "025", "IVA INDETRAIBILE", "000003", "IVA indetraibile"};
  OpenTables tables(rt_, "semnet\xA7tabe\xA7pdc\xA7mov");
  YearWrite write(rt_, step.name);
  std::string u025;
  if (std::optional<common::Outcome> stop = prepare(step, tables.ok(), write, u025)) return *stop;
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  const Date first = journal::DocumentTypes::yearStart(rt_);
  // Padded to 6 characters so it compares equal to the codes as the journal rows hold them.
  const std::string code = padRight(u025, 6);
  // The rows from the start of the year to the step's date: purchase VAT rows grouped by document,
  // and the rows on the 025 account with class 'A', in reading order.
  std::vector<StoredRow> all = readRows(*mov, first, date_);
  std::map<std::string, std::vector<const JournalRecord*>> vatRows;
  std::vector<const JournalRecord*> collected;
  for (const StoredRow& s : all) {
    if (s.row.letter == RowLetter::PurchaseVat) vatRows[docKey(s.row)].push_back(&s.row);
    if (s.row.kind == PartyKind::Account && s.row.code == code && s.row.cls == 'A') collected.push_back(&s.row);
  }
  if (collected.empty()) {
    // Writing here still carries out the queued removal of an earlier document, so a rerun with
    // nothing to move also clears the old entry.
    common::Outcome removed = write.write();
    if (!removed.ok()) return removed;
    return common::Outcome::refused("Non trovati movimenti con IVA indetraibile", common::kWarningTitle);
  }
  std::vector<std::pair<std::string, Cents>> totals;  // kind + code, in order of first appearance
  std::string anomalies;
  std::set<std::string> seen;
  for (const JournalRecord* c : collected) {
    // Each document is handled once, even when it has several rows on the 025 account.
    if (!seen.insert(docKey(*c)).second) continue;
    auto v = vatRows.find(docKey(*c));
    // A 025 row whose document has no purchase VAT rows cannot be split, and is reported in the
    // outcome text instead.
    if (v == vatRows.end()) {
      anomalies += "Anomalia in registrazione IVA indetraibile: " + c->type + " " + c->number + " del " +
                   c->date.format("dd/mm/yyyy") + "\n";
      continue;
    }
    for (const JournalRecord* r : v->second) {
      if (vatFlag(r->vatCode) != 'I') continue;
      // The key is the kind letter followed by the code; the letter is later read back with
      // partyKindOf and dropped with substr(1). For example, VAT of 10.00 and 5.50 on the same
      // account gives one debit row of 15.50.
      const std::string account = common::fieldText(r->kind) + r->code;
      auto t = std::find_if(totals.begin(), totals.end(), [&](const auto& e) { return e.first == account; });
      if (t == totals.end()) totals.emplace_back(account, r->vat);
      else t->second += r->vat;
    }
  }
  const std::string descr = "Rilevazione IVA indetraibile al " + dateText();
  Cents sum;
  for (const auto& [account, total] : totals) {
    write.add(generatedRow(date_, kType, "000003", RowLetter::Row, common::partyKindOf(account), account.substr(1),
                           total, Cents(), descr));
    sum += total;
  }
  // The head row credits the 025 account with the sum of the debit rows, so the document balances
  // and the VAT leaves 025 for the accounts it belongs to.
  write.add(generatedRow(date_, kType, "000003", RowLetter::Head, PartyKind::Account, u025, Cents(), sum, descr));
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  // Any anomalies come before the written-document text.
  return common::Outcome::done(anomalies + writtenText(step.name, write));
}

common::Outcome Adjusting::suspendedRevenues() {
  const Step step{"Rilevazione ricavi sospesi", "032", "RICAVI SOSPESI", "000005", "ricavi sospesi"};
  OpenTables tables(rt_, "semnet\xA7tabe\xA7pdc\xA7mov");
  YearWrite write(rt_, step.name);
  std::string u032;
  if (std::optional<common::Outcome> stop = prepare(step, tables.ok(), write, u032)) return *stop;
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  std::vector<StoredRow> all = readRows(*mov, journal::DocumentTypes::yearStart(rt_), date_);
  // Head rows by document, giving the party of each sales VAT row for its open-item key.
  std::map<std::string, const JournalRecord*> heads;
  for (const StoredRow& s : all)
    if (s.row.letter == RowLetter::Head) heads[docKey(s.row)] = &s.row;
  const std::string descr = "Rilevazione ricavi sospesi al " + dateText();
  Cents sum;
  bool any = false;
  for (const StoredRow& s : all) {
    const JournalRecord& r = s.row;
    if (r.letter != RowLetter::SalesVat || vatFlag(r.vatCode) != 'S') continue;
    auto h = heads.find(docKey(r));
    // Without a head row the key has a blank kind and an empty code.
    books::OpenItemKey key{r.type, r.number, r.date, h == heads.end() ? " " : common::fieldText(h->second->kind),
                           h == heads.end() ? "" : h->second->code};
    // Every candidate needs this function; when it is not registered the whole step is refused,
    // and nothing is written.
    std::optional<Value> paid = callIfRegistered(rt_, payments::names::kGetPagAut, {Value::text(key.text())});
    if (!paid) return common::Outcome::refused(std::string(step.name) + ": pagamenti delle fatture, funzione non ancora disponibile.");
    // A paid amount that rounds to a non-zero number of cents skips the row; a non-numeric answer
    // counts as 0, so such an invoice is treated as not collected.
    if (Cents::of(paid->isNumber() ? paid->asNumber() : 0).count() != 0) continue;
    // The row's credit is moved to the debit of its own account, and the head credits the 032
    // account with their sum.
    write.add(generatedRow(date_, kType, "000005", RowLetter::Row, r.kind, r.code, r.credit, Cents(),
                           r.type + r.number + " del " + r.date.format("dd/mm/yyyy") + " Ril.ricavi sosp."));
    sum += r.credit;
    any = true;
  }
  if (!any) {
    common::Outcome removed = write.write();
    if (!removed.ok()) return removed;
    return common::Outcome::refused("Non trovati movimenti con ricavi sospesi", common::kWarningTitle);
  }
  write.add(generatedRow(date_, kType, "000005", RowLetter::Head, PartyKind::Account, u032, Cents(), sum, descr));
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  return common::Outcome::done(writtenText(step.name, write));
}

common::Outcome Adjusting::result() {
  const char* step = "Rilevazione utile/perdita";
  OpenTables tables(rt_, "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg");
  if (!tables.ok()) return common::Outcome::refused(std::string(step) + " impossibile: archivi non disponibili.");
  if (std::optional<common::Outcome> closed = closedYear(step)) return *closed;
  // 027 takes a loss, 028 a profit and 029 the other side of either. All three are needed before
  // anything is asked or written.
  const std::string u027 = autoAccount(rt_, "027"), u028 = autoAccount(rt_, "028"), u029 = autoAccount(rt_, "029");
  if (u028.empty()) return common::Outcome::refused(missingAdjustingAccount("UTILE DI ESERCIZIO"));
  if (u027.empty()) return common::Outcome::refused(missingAdjustingAccount("PERDITA DI ESERCIZIO"));
  if (u029.empty()) return common::Outcome::refused(missingAdjustingAccount("RISULTATO DI ESERCIZIO"));
  YearWrite unused(rt_, step);
  common::Outcome failed;
  // The earlier result is removed in its own write before the situation is built, rather than
  // queued with the new rows.
  if (!replaceEarlier("000004", "\xA7Scritture di rilevazione Utile gi\xE0 presenti\xA7\xA7Sovrascrivere?\xA7", unused,
                      true, failed))
    return failed.ok() ? common::Outcome::done(std::string(step) + ": scritture gi\xE0 presenti mantenute") : failed;
  if (std::string why = ensureType(rt_); !why.empty()) return common::Outcome::refused(step + std::string(": ") + why);
  const std::map<std::string, char> types = chartTypes(rt_);
  auto trial = [&]() -> bool {
    // The prg area is used as it is when open, otherwise obtained through getArea. TableVisit
    // keeps the current selection across the call.
    if (!data::openArea(rt_, "prg") && !data::getArea(rt_, "prg", false, true)) return false;
    data::TableVisit prg(rt_, "prg", data::TableVisit::Keep::selection);
    std::optional<Value> built = callIfRegistered(
        rt_, balance::names::kSituazioneContabile,
        {Value::date(journal::DocumentTypes::yearStart(rt_)), Value::date(date_), Value::text("N")});
    return built && built->isLogical() && built->asLogical();
  };
  // Checked here so a missing function gets its own message instead of the generic failure of
  // trial().
  if (!rt_.functions().contains(balance::names::kSituazioneContabile))
    return common::Outcome::refused(std::string(step) + ": situazione contabile, funzione non ancora disponibile.");
  if (!trial())
    return common::Outcome::refused(std::string(step) + " non eseguita: la situazione contabile non \xE8 stata elaborata.");
  Cents r;
  {
    data::TableVisit prs(rt_, "prs");
    if (!prs) return common::Outcome::refused(std::string(step) + " non eseguita: situazione contabile non aperta.");
    // Only rows with CONTIP "G" whose CODICE has chart type '1' or '2' count. Each adds EDARE
    // minus EAVERE.
    for (prs->goTop(); !prs->eof(); prs->skip(1)) {
      if (prs->text("CONTIP") != "G") continue;
      auto t = types.find(std::string(trimRight(prs->text("CODICE"))));
      if (t == types.end() || (t->second != '1' && t->second != '2')) continue;
      r += prs->cents("EDARE") - prs->cents("EAVERE");
    }
  }
  // For example, 1,000.00 debit and 1,200.00 credit give r = -200.00, a loss. The head then debits
  // 027 by 200.00 and the row credits 029 by 200.00. A profit of 300.00 credits 028 and debits 029
  // instead.
  const bool loss = r.count() < 0;
  const std::string descr = "Rilevazione utile/perdita al " + dateText();
  YearWrite write(rt_, step);
  write.add(generatedRow(date_, kType, "000004", RowLetter::Head, PartyKind::Account, loss ? u027 : u028,
                         loss ? -r : Cents(), loss ? Cents() : r, descr));
  write.add(generatedRow(date_, kType, "000004", RowLetter::Row, PartyKind::Account, u029, loss ? Cents() : r,
                         loss ? -r : Cents(), descr));
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  (void)trial();
  return common::Outcome::done(writtenText(step, write) + (loss ? " (perdita " : " (utile ") + (loss ? -r : r).italian() + ")");
}

}  // namespace kob::yearend
