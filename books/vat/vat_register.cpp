// The accrual VAT registers and the settlement that follows them.
#include "books/vat/vat_register.h"

#include <array>
#include <cctype>
#include <functional>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/vat/vat_names.h"
#include "books/common/year_folder.h"
#include "books/vat/earlier_invoices.h"
#include "books/vat/earlier_journal.h"
#include "books/vat/journal_copy.h"
#include "books/vat/payment_check.h"
#include "books/vat/register_filter.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_order.h"
#include "books/vat/register_rows.h"
#include "books/vat/settlement.h"
#include "books/vat/settlement_lines.h"
#include "books/vat/vat_codes.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"
#include "vorlan/report/report_functions.h"

namespace kob::vat {

using common::PartyKind;
using common::RowLetter;

namespace {

// The filter of the sales printed from the private copy.
constexpr const char* kSalesFor = "mov->cdoc==classe.and.mov->riga$'AJ'";

// Every private is read through RegisterRows::variable. The helpers below return a default (false,
// empty text, 0 cents) when the value has another type.
Value& var(Runtime& rt, const char* name) { return rt.service<RegisterRows>().variable(name); }
bool varTrue(Runtime& rt, const char* name) {
  const Value& v = var(rt, name);
  return v.isLogical() && v.asLogical();
}
std::string varText(Runtime& rt, const char* name) {
  const Value& v = var(rt, name);
  return v.isText() ? v.textCopy() : std::string();
}
int64_t varCents(Runtime& rt, const char* name) {
  const Value& v = var(rt, name);
  return v.isNumber() ? Cents::of(v.asNumber()).count() : 0;
}
// Written with width 15 and 2 decimals, the same as the totals declared in declarePrivates.
void setCents(Runtime& rt, const char* name, int64_t c) { var(rt, name) = Value::number(Cents::whole(c).amount(), 15, 2); }


// Called before each side is printed, so progIva's additions count only that register's rows.
void resetTotals(Runtime& rt) {
  for (const char* n : {"MTOTIMP", "MTOTIVA", "MTOTIMPIND", "MTOTIVAIND", "MTOTIMPSOSP", "MTOTIVASOSP"}) setCents(rt, n, 0);
}

// Copies every field of the current record of `from` into a new record of `to`.
bool copyRecord(dbf::WorkArea& from, dbf::WorkArea& to) {
  // Fields are matched by position, so `to` must have the same fields in the same order as `from`.
  if (!to.append(false)) return false;
  for (int i = 0; i < from.fieldCount(); ++i) to.put(i, from.get(i));
  return true;
}

// The settlement's lines as the layout reads them, one array per column:
// aTipo ("C" columns, "T" text, "I" label and amount, "D" the totals of
// both sides), aTesto, the amounts aImp1 to aImp4, and nRiga at 1.
void declareSettlementColumns(PrivateScope& scope, const std::vector<SettlementLine>& lines) {
  // The character is picked by the integer value of SettlementLine::kind, so the kinds must number
  // C, T, I, D as 0 to 3.
  static const char* const kKinds = "CTID";
  std::vector<Value> kind, text;
  std::array<std::vector<Value>, 4> amounts;
  for (const SettlementLine& l : lines) {
    kind.push_back(Value::text(std::string(1, kKinds[static_cast<int>(l.kind)])));
    text.push_back(Value::text(l.text));
    for (size_t i = 0; i < amounts.size(); ++i)
      amounts[i].push_back(Value::number(static_cast<double>(l.amounts[i]) / 100.0, 14, 2));
  }
  scope.declare("aTipo", Value::array(std::move(kind)));
  scope.declare("aTesto", Value::array(std::move(text)));
  for (size_t i = 0; i < amounts.size(); ++i)
    scope.declare("aImp" + std::to_string(i + 1), Value::array(std::move(amounts[i])));
  scope.declare("nRiga", Value::number(1));
}

}  // namespace

// Does nothing when there is no current area, at end of file, or when the row letter is not a VAT
// row.
void VatRegister::progIva(Runtime& rt) {
  RegisterRows& rows = rt.service<RegisterRows>();
  dbf::WorkArea* mov = rows.areas().current();
  if (!mov || mov->eof()) return;
  const JournalFields& f = rows.fields(*mov);
  const common::RowLetter letter = common::rowLetterOf(f.letter(*mov, JournalFields::RIGA));
  if (!common::isVatRow(letter)) return;
  // The fields the accumulator reads, through the register's field places,
  // in the run's record.
  common::JournalRecord& row = rows.record();
  row.letter = letter;
  row.cls = f.letter(*mov, JournalFields::CDOC);
  const RowFigures& figures = rows.figures(*mov);
  row.vatCode = figures.vatCode;
  // Cleared first because appendText appends to the text already there, and the record is reused
  // from row to row.
  row.vatStatus.clear();
  f.appendText(*mov, JournalFields::CODCDR, row.vatStatus);
  row.debit = Cents::whole(figures.debit);
  row.credit = Cents::whole(figures.credit);
  row.vat = Cents::whole(figures.vat);
  const char flag = rows.vatCode(*mov).flag;
  // The row's entry and the totals it moves, added to the privates where
  // they stand: the totals only grow by the row's amounts.
  const VatMove move = VatAccumulator::moveOf(row, flag);
  // An empty key means the row moves no entry and no total.
  if (move.key.empty()) return;
  const VatTotals& t = move.totals;
  {
    const std::string& key = move.key;
    Value& aiva = rows.variable("AIVA");
    // A missing or non-array AIVA becomes an empty list, so the first VAT row creates it.
    if (!aiva.asArray()) aiva = Value::array(std::vector<Value>{});
    ArrayData* list = aiva.asArray();
    ArrayData* target = nullptr;
    // The search is linear over every entry. If several entries carry the key, the last one found
    // receives the amounts.
    for (Value& item : list->items)
      if (ArrayData* it = item.asArray(); it && !it->items.empty() && it->items[0].isText() && it->items[0].asText() == key)
        target = it;
    if (!target) {
      // A new entry holds the key at index 0, followed by one zero for each amount of VatEntry.
      std::vector<Value> items{Value::text(key)};
      for (size_t i = 0; i < VatEntry{}.amounts.size(); ++i) items.push_back(Value::number(0, 15, 2));
      list->items.push_back(Value::array(std::move(items)));
      target = list->items.back().asArray();
    }
    if (move.pair) {
      // Index 0 of an entry holds the key, so amount `i` sits at item i + 1. Example: pair 1 puts
      // the taxable amount in item 3 and the tax in item 4.
      const size_t at = static_cast<size_t>(*move.pair) * 2;
      // The taxable amount is debit plus credit, since a row normally carries only one of them.
      const int64_t taxable = (row.debit + row.credit).count(), tax = row.vat.count();
      for (const auto& [i, amount] : {std::pair{at, taxable}, std::pair{at + 1, tax}}) {
        // A zero amount leaves the cell as it is.
        if (amount == 0) continue;
        Value& cell = target->items[i + 1];
        // The sum goes through Cents so the stored value stays on a whole cent.
        cell = Value::number((Cents::of(cell.asNumber()) + Cents::whole(amount)).amount(), 15, 2);
      }
    }
  }
  auto add = [&rows](const char* name, int64_t moved) {
    if (moved == 0) return;
    Value& total = rows.variable(name);
    // A total that is not a number counts as zero.
    const Cents now = (total.isNumber() ? Cents::of(total.asNumber()) : Cents()) + Cents::whole(moved);
    total = Value::number(now.amount(), 15, 2);
  };
  add("MTOTIMP", t.taxable);
  add("MTOTIVA", t.tax);
  add("MTOTIMPIND", t.taxableNonDeductible);
  add("MTOTIVAIND", t.taxNonDeductible);
  add("MTOTIMPSOSP", t.taxableSuspended);
  add("MTOTIVASOSP", t.taxSuspended);
}

// When MLLIQUI is "S", the print goes to "nul" with no file, so only the settlement is really
// output. The result is true when dataPrint returns 0.
bool VatRegister::printRegister(const char* message) {
  report::PrintRequest request;
  request.layout = "regiva";
  const bool nul = varText(rt_, "MLLIQUI") == "S";
  request.device = Value::text(nul ? "nul" : device_);
  request.message = message;
  // A named file: one per side ("_a" purchases, "_v" sales).
  if (!registerFile_.empty() && !nul) {
    // Example: a registerFile_ of "reg" gives "reg_a" for class "A" and "reg_v" for any other
    // class.
    request.file = registerFile_ + (varText(rt_, "CLASSE") == "A" ? "_a" : "_v");
  }
  // The RegisterRows run stays in scope for the whole print.
  RegisterRows::Run run(rt_);
  return report::dataPrint(rt_, request) == 0;
}

// The journal under `mov` and the registers' order are released first, because the copy takes the
// `mov` alias.
bool VatRegister::startCopy(dbf::WorkArea*& source, dbf::WorkArea*& copy) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (dbf::WorkArea* mov = areas.find("mov")) areas.close(mov->number());
  rt_.service<RegisterOrder>().drop();
  if (!data::getAreaAlias(rt_, "mov", "movsrc", "", "", false, false)) {
    (void)data::getArea(rt_, "mov", false, false);
    return false;
  }
  source = areas.find("movsrc");
  copy = JournalCopy::open(rt_);
  if (!copy) {
    // On failure the second open is closed and the journal is reopened under `mov`, so callers
    // find it as before.
    areas.close(source->number());
    (void)data::getArea(rt_, "mov", false, false);
    return false;
  }
  // The callers seek a date string on order 1 to start at the beginning of the year.
  source->setOrder(1);
  return true;
}

// The copy under `mov` is closed along with `movsrc` before the real journal is reopened under the
// same alias.
bool VatRegister::endCopy() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  for (const char* alias : {"movsrc", "mov"})
    if (dbf::WorkArea* a = areas.find(alias)) areas.close(a->number());
  return data::getArea(rt_, "mov", false, false);
}

// The period comes from MDATINI and MDATFIN and the register from MNUMREG. RegisterOrder::build
// fills `suspended` while the wait window is shown.
bool VatRegister::orderRegisters(std::vector<uint32_t>& suspended) {
  dbf::WorkArea* mov = rt_.service<dbf::WorkAreas>().find("mov");
  if (!mov) return false;
  mov->clearRelations();
  RegisterOrder::Period period;
  period.first = var(rt_, "MDATINI").asDate();
  period.last = var(rt_, "MDATFIN").asDate();
  period.wantedRegister = varText(rt_, "MNUMREG");
  forms::WaitWindow wait(rt_, "\xA7" "Attendere prego\xA7\xA7" "Elaborazione in corso\xA7");
  return rt_.service<RegisterOrder>().build(*mov, period, suspended);
}

bool VatRegister::printFromJournal(const JournalSide& side) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  if (!mov) return false;
  // The side's rows are those of the period and the chosen register: the
  // print takes every row the layout's skipper moves to.
  mov->clearRelations();
  // Both print conditions are always true, so the print takes exactly the rows that the order's
  // side gives.
  var(rt_, "BFOR") = Value::text(".t.");
  var(rt_, "BWHILE") = Value::text(".t.");
  RegisterOrder& order = rt_.service<RegisterOrder>();
  order.side(*mov, side.cls);
  // Whatever way the print ends, the side's rows are not walked again.
  struct Stop {
    RegisterOrder& order;
    ~Stop() { order.stop(); }
  } stop{order};
  // The journal is selected because the print reads the current area; at end of file the side has
  // no rows and only the message is shown.
  areas.select(mov->number());
  if (mov->eof())
    forms::msgInfo(rt_, side.none);
  else
    printRegister(side.message);
  // Returns true even when the print failed; the result is false only when the journal is not
  // open.
  return true;
}

bool VatRegister::reopenJournal() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (dbf::WorkArea* mov = areas.find("mov")) areas.close(mov->number());
  rt_.service<RegisterOrder>().drop();
  return data::getArea(rt_, "mov", false, false);
}

bool VatRegister::purchases() {
  // TIPOREG and CLASSE are set before the print, and printRegister chooses the file suffix from
  // CLASSE.
  var(rt_, "TIPOREG") = Value::text("Fornitori");
  var(rt_, "CLASSE") = Value::text("A");
  resetTotals(rt_);
  return printFromJournal({'A', "  Reg.IVA Acquisti ",
                           "\xA7Non esistono movimenti di acquisto\xA7\xA7nel periodo specificato.\xA7"});
}

bool VatRegister::collectedSales(const std::vector<uint32_t>& suspended, std::set<std::string>& collected) {
  dbf::WorkArea* mov = rt_.service<dbf::WorkAreas>().find("mov");
  if (!mov) return false;
  // With no suspended sales, `collected` stays empty, so sales() prints straight from the journal.
  if (suspended.empty()) return true;
  const Date first = var(rt_, "MDATINI").asDate(), last = var(rt_, "MDATFIN").asDate();
  // Suspended invoices of earlier years stand as opening memo rows; when
  // that year was on the cash basis too, its journal says what was paid
  // there.
  const bool cashBefore = varTrue(rt_, "OLDCODANIVACASSA");
  std::optional<EarlierJournal> previous;
  // `previous` exists only when cashBefore is true. It is dereferenced only when `memo` is true,
  // and `memo` requires cashBefore.
  if (cashBefore) previous.emplace(rt_, last.year() - 1);
  const JournalFields rows(*mov);
  for (uint32_t recno : suspended) {
    // A record that cannot be reached stops the whole pass.
    if (!mov->goTo(recno)) return false;
    const bool memo = cashBefore && common::rowLetterOf(rows.letter(*mov, JournalFields::RIGA)) == RowLetter::OpenItem;
    const bool paidBefore = memo && previous->paid(PaymentCheck::memoReference(*mov).item);
    PaymentAnswer a = PaymentCheck::check(*mov, first, last, cashBefore, paidBefore);
    // Only invoices collected inside the period are recorded.
    if (a.inPeriod) collected.insert(a.descriptor);
  }
  return true;
}

bool VatRegister::sales(const std::set<std::string>& collected) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  var(rt_, "TIPOREG") = Value::text("Clienti  ");
  var(rt_, "CLASSE") = Value::text("V");
  resetTotals(rt_);
  const Date first = var(rt_, "MDATINI").asDate(), last = var(rt_, "MDATFIN").asDate();
  const Date yearStart = Date::fromYmd(last.year(), 1, 1);
  RegisterFilter ofRegister(rt_, varText(rt_, "MNUMREG"));
  const JournalSide side{'V', "  Reg.IVA Vendite  ",
                         "\xA7Non esistono movimenti di vendita\xA7\xA7nel periodo specificato.\xA7"};
  // The set is ordered, so lower_bound gives the smallest descriptor not below docKey. It belongs
  // to the document only if it begins with docKey; when several do, the smallest is taken.
  auto collectedOf = [&](const std::string& docKey) -> const std::string* {
    auto it = collected.lower_bound(docKey);
    return it != collected.end() && it->compare(0, docKey.size(), docKey) == 0 ? &*it : nullptr;
  };
  // The opening memo row of a suspended invoice of an earlier year,
  // collected in the period: the invoice as the collection's document.
  auto collectedMemo = [&](dbf::WorkArea& memo, const JournalFields& f, dbf::WorkArea& into) {
    const MemoReference ref = PaymentCheck::memoReference(memo);
    // Memo rows of a document type outside the chosen register are skipped, and true lets the loop
    // go on.
    if (!ofRegister.acceptsType(ref.type)) return true;
    // The invoice is looked up first by its own date, type and number, then by the memo row's
    // date, CAUS and NDOC.
    const std::string* paid = collectedOf(ref.date.dtos() + ref.type + ref.number);
    if (!paid)
      paid = collectedOf(f.date(memo, JournalFields::DATA).dtos() + f.text(memo, JournalFields::CAUS) +
                         f.text(memo, JournalFields::NDOC));
    // A memo row that was not collected is left out of the copy without counting as a failure.
    return !paid || copyCollectedMemo(rt_, memo, into, *paid);
  };
  // Without collections the register is the journal's rows of the period.
  if (collected.empty()) return printFromJournal(side);
  // The private copy of the sales rows takes the journal's alias for the
  // print; the journal is read under another alias meanwhile.
  dbf::WorkArea *source = nullptr, *copy = nullptr;
  if (!startCopy(source, copy)) return false;
  const JournalFields f(*source);
  // Reading starts at January 1 rather than MDATINI, because invoices dated before the period but
  // collected in it must be copied. Reading stops at the first row after MDATFIN.
  for ((void)source->seek(Value::text(yearStart.dtos()), true, false); !source->eof(); source->skip(1)) {
    const Date d = f.date(*source, JournalFields::DATA);
    if (d > last) break;
    const RowLetter letter = common::rowLetterOf(f.letter(*source, JournalFields::RIGA));
    // Opening memo rows go only through collectedMemo, never down the normal copy path.
    if (letter == RowLetter::OpenItem && !collected.empty()) {
      if (!collectedMemo(*source, f, *copy)) {
        (void)endCopy();
        return false;
      }
      continue;
    }
    // Only sales rows (CDOC 'V') that are heads or sales VAT rows of the chosen register are
    // copied.
    if (f.letter(*source, JournalFields::CDOC) != 'V' || (letter != RowLetter::Head && letter != RowLetter::SalesVat) ||
        !ofRegister.accepts(*source))
      continue;
    const std::string docKey = d.dtos() + f.text(*source, JournalFields::CAUS) + f.text(*source, JournalFields::NDOC);
    const std::string* paid = collected.empty() ? nullptr : collectedOf(docKey);
    // Rows before the period are kept only when they were collected in it.
    if (!paid && d < first) continue;
    if (!copyRecord(*source, *copy)) {
      (void)endCopy();
      return false;
    }
    // The copied row is rewritten as the document of the collection.
    if (paid) relabelCollected(*copy, *paid);
  }
  // The source is closed before finish, and the copy becomes the `mov` that the print reads.
  areas.close(source->number());
  const bool written = JournalCopy::finish(rt_, *copy);
  if (written) {
    areas.select(copy->number());
    (void)copy->goTop();
    // Restricts the print to rows of class CLASSE whose RIGA is 'A' or 'J'.
    var(rt_, "BFOR") = Value::text(kSalesFor);
    var(rt_, "BWHILE") = Value::text(".t.");
    if (copy->eof())
      forms::msgInfo(rt_, "\xA7Non esistono movimenti di vendita\xA7\xA7nel periodo specificato.\xA7");
    else
      printRegister("  Reg.IVA Vendite  ");
  }
  // The real journal again.
  return endCopy() && written;
}

void VatRegister::settlement(bool hadRows, bool cash) {
  var(rt_, "TIPOREG") = Value::text("Liquidaz.");
  Value& aiva = var(rt_, "AIVA");
  // The AIVA entries are rebuilt sorted for the settlement. On the cash basis the non-deductible
  // keys are renamed before being written back.
  VatAccumulator acc = VatAccumulator::fromArray(aiva);
  acc.sortForSettlement();
  if (cash) acc.renameNonDeductibleKeys();
  aiva = acc.toArray();
  // The company is quarterly when character 1 of A102's FILLER is 'T'. LTRIM and LMESE tell the
  // layout the kind of period.
  const bool quarterly = common::codeRecordChar(rt_, "A102", "FILLER", 1) == 'T';
  const PeriodKind kind = periodKind(quarterly, var(rt_, "MDATINI").asDate(), var(rt_, "MDATFIN").asDate());
  var(rt_, "LTRIM") = Value::logical(kind.quarter);
  var(rt_, "LMESE") = Value::logical(kind.month);
  SettlementPrint print;
  print.acc = &acc;
  // MNIVAP is the carried amount and MNIVAAP the previous year's credit, both in cents and 0 when
  // not a number.
  print.carried = varCents(rt_, "MNIVAP");
  print.previousYearCredit = varCents(rt_, "MNIVAAP");
  print.quarterPeriod = kind.quarter;
  print.figures = settle(acc, print.carried, print.previousYearCredit, kind.quarter);
  // `acc` and `this` must outlive every call of describe; both last until the end of this
  // function.
  print.describe = [this](const std::string& key) { return describeVatKey(rt_, key); };
  // The column arrays are declared in a private scope that lasts through dataPrint and is released
  // on return.
  PrivateScope scope(rt_);
  declareSettlementColumns(scope, settlementLines(print));
  report::PrintRequest request;
  request.layout = "liquiva";
  request.device = Value::text(device_);
  request.file = settlementFile_;
  request.message = "Liquidazione IVA";
  report::dataPrint(rt_, request);
  if (forms::msgNoYes(rt_, "\xA7Si vuole aggiornare il numero delle pagine\xA7\xA7stampate del registro iva?\xA7\xA7(Stampa definitiva)\xA7\xA7",
                      "ATTENZIONE"))
    storePages();
  // The communication is produced only when MLIVP is "S", the period kind settles, and VAT rows
  // were found. If no IVPGENERA is registered, an information message is shown instead.
  if (varText(rt_, "MLIVP") != "S") return;
  if (!kind.settles()) {
    forms::msgStop(rt_, "Periodo di liquidazione non compatibile\n\ncon quello previsto per l'azienda");
    return;
  }
  if (!hadRows) {
    forms::msgStop(rt_, "Non trovati movimenti nel periodo di liquidazione.\n\nLa generazione del file telematico non sar\xE0 effettuata");
    return;
  }
  if (!callIfRegistered(rt_, names::kIvpGenera))
    forms::msgInfo(rt_, "Generazione dei dati della comunicazione di liquidazione non ancora disponibile.");
}

void VatRegister::storePages() {
  dbf::WorkArea* tabe = rt_.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return;
  tabe->setOrder(1);
  // Looks up record "A900" on order 1 and leaves silently when it is not there.
  if (!tabe->seek(Value::text("A900"), false, false) || !tabe->found()) return;
  if (!tabe->lockRecord(tabe->recno(), false)) {
    forms::msgStop(rt_, "Numero delle pagine non aggiornato: il record \"A900\" \xE8 bloccato da un altro utente.", "ERRORE");
    return;
  }
  const long long page = std::llround(var(rt_, "PAGIVA").asNumber());
  std::string text = std::to_string(page);
  // PAGIVA is rounded and right-aligned in 4 characters. Example: 12 becomes "  12"; a number
  // longer than 4 digits is kept whole.
  text = std::string(text.size() < 4 ? 4 - text.size() : 0, ' ') + text;
  // The field's position is reduced by 1 before put().
  tabe->put(tabe->fieldPos("FILLER") - 1, Value::text(text));
  const bool ok = tabe->commit();
  // The record is unlocked whether or not the commit succeeded.
  tabe->unlock(0);
  if (!ok) forms::msgStop(rt_, "Numero delle pagine del registro IVA non scritto.", "ERRORE");
}

void VatRegister::declarePrivates(PrivateScope& scope) {
  const Value* year = rt_.service<Variables>().find("CODAN");
  // The year comes from CODAN when it is text, otherwise from today's date, and the default period
  // is that whole year.
  const int y = year && year->isText() ? std::atoi(year->textCopy().c_str()) : Date::today().year();
  scope.declare("MDATINI", Value::date(Date::fromYmd(y, 1, 1)));
  scope.declare("MDATFIN", Value::date(Date::fromYmd(y, 12, 31)));
  for (const char* n : {"MNIVAP", "MNIVAAP", "MNCREDIMP"}) scope.declare(n, Value::number(0, 12, 2));
  scope.declare("MLLIQUI", Value::text("N"));
  scope.declare("MNUMREG", Value::text("1"));
  scope.declare("NUMERA", Value::text("N"));
  // The first 4 characters of A900's FILLER, in the format that storePages writes.
  const std::string pages = common::codeRecordField(rt_, "A900", "FILLER").value_or("").substr(0, 4);
  scope.declare("PAGIVA", Value::number(parseNumber(pages), 4, 0));
  scope.declare("MLIVP", Value::text("N"));
  for (const char* n : {"TIPOREG", "CLASSE", "BFOR", "BWHILE"}) scope.declare(n, Value::text(""));
  scope.declare("SEMPLI", Value::text(common::codeRecordChar(rt_, "A102", "DESCR", 1) == 'S' ? "S" : "N"));
  for (const char* n : {"MTOTIMP", "MTOTIVA", "MTOTIMPIND", "MTOTIVAIND", "MTOTIMPSOSP", "MTOTIVASOSP"})
    scope.declare(n, Value::number(0, 15, 2));
  scope.declare("LTRIM", Value::logical(false));
  scope.declare("LMESE", Value::logical(false));
  scope.declare("OLDCODANIVACASSA", Value::logical(false));
  // LINCLUDI and AIVA are declared only when they do not already exist, so values set by a caller
  // are kept.
  if (!rt_.service<Variables>().find("LINCLUDI")) scope.declare("LINCLUDI", Value::logical(true));
  if (!rt_.service<Variables>().find("AIVA")) scope.declare("AIVA", Value::array(std::vector<Value>{}));
}

void VatRegister::loop(const std::function<bool()>& onePass, bool cash) {
  // If the archives cannot be opened, the loop never starts. AreasCloser closes the areas on every
  // way out.
  if (!data::netAprFile(rt_, "semnet\xA7tabe\xA7studio\xA7" "ana\xA7pdc\xA7" "fel\xA7mov")) return;
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt_);
  declarePrivates(scope);
  // The year is read from the default MDATFIN, before the form can change it.
  const int year = var(rt_, "MDATFIN").asDate().year();
  if (cash && common::yearFolder(rt_, year - 1).empty()) {
    forms::msgStop(rt_, "Non trovati archivi esercizio precedente", "STAMPA IMPOSSIBILE");
    return;
  }
  // The previous year's basis is looked up only when character 4 of A102's FILLER is 'S';
  // otherwise OLDCODANIVACASSA stays false.
  if (common::codeRecordChar(rt_, "A102", "FILLER", 4) == 'S')
    var(rt_, "OLDCODANIVACASSA") = Value::logical(EarlierJournal::previousYearOnCashBasis(rt_, year));
  for (;;) {
    // Each pass starts with the journal freshly reopened and AIVA empty.
    if (dbf::WorkArea* m = areas.find("mov")) areas.close(m->number());
    if (!data::getArea(rt_, "mov", false, false)) return;
    var(rt_, "AIVA") = Value::array(std::vector<Value>{});
    std::optional<Value> done = callIfRegistered(rt_, forms::names::kDataEntry, {Value::text("regiva")});
    // Anything other than a logical true, including a form that is not registered, ends the loop,
    // as does a failed pass.
    if (!done || !done->isLogical() || !done->asLogical()) return;
    if (!onePass()) return;
  }
}

void VatRegister::run() {
  loop([this] { return pass(); });
}

void VatRegister::runCash(bool include) {
  loop([this, include] { return cashPass(include); }, true);
}

bool VatRegister::cashSide(const char* cls, bool include) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  const bool purchases = std::string(cls) == "A";
  var(rt_, "TIPOREG") = Value::text(purchases ? "Fornitori" : "Clienti  ");
  var(rt_, "CLASSE") = Value::text(cls);
  resetTotals(rt_);
  const Date first = var(rt_, "MDATINI").asDate(), last = var(rt_, "MDATFIN").asDate();
  const Date yearStart = Date::fromYmd(last.year(), 1, 1);
  RegisterFilter ofRegister(rt_, varText(rt_, "MNUMREG"));
  // The rows whose item was collected or paid in the period (or not, for
  // the list), copied; the copy takes the journal's alias for the print.
  // Invoices of the previous year stand as opening memo rows of the side's
  // parties; that year's journal says whether they were paid there.
  const bool cashBefore = varTrue(rt_, "OLDCODANIVACASSA");
  const PartyKind memoParty = purchases ? PartyKind::Supplier : PartyKind::Customer;
  // Unlike in collectedSales, `previous` is always built here, although it is consulted only when
  // cashBefore is true.
  EarlierJournal previous(rt_, last.year() - 1);
  dbf::WorkArea *source = nullptr, *copy = nullptr;
  if (!startCopy(source, copy)) return false;
  const JournalFields f(*source);
  for ((void)source->seek(Value::text(yearStart.dtos()), true, false); !source->eof(); source->skip(1)) {
    if (f.date(*source, JournalFields::DATA) > last) break;
    const RowLetter letter = common::rowLetterOf(f.letter(*source, JournalFields::RIGA));
    // Opening memo rows count only when their party kind matches the side: suppliers for
    // purchases, customers for sales.
    if (letter == RowLetter::OpenItem && common::partyKindOf(f.text(*source, JournalFields::CONTIP)) == memoParty) {
      const MemoReference ref = PaymentCheck::memoReference(*source);
      if (!ofRegister.acceptsType(ref.type)) continue;
      const bool paidBefore = cashBefore && previous.paid(ref.item);
      // With `include` true, the rows of the period are kept for the register; with false, the
      // others are kept for the list.
      if (PaymentCheck::check(*source, first, last, cashBefore, paidBefore).inPeriod != include) continue;
      if (!copyCashMemo(rt_, *source, *copy, previous)) {
        (void)endCopy();
        return false;
      }
      continue;
    }
    // Other rows must be of class `cls` and be either a head or a VAT row.
    if (f.letter(*source, JournalFields::CDOC) != cls[0] || (letter != RowLetter::Head && !common::isVatRow(letter)))
      continue;
    if (!ofRegister.accepts(*source)) continue;
    if (PaymentCheck::check(*source, first, last).inPeriod != include) continue;
    if (!copyRecord(*source, *copy)) {
      (void)endCopy();
      return false;
    }
  }
  areas.close(source->number());
  const bool written = JournalCopy::finish(rt_, *copy);
  if (written) {
    areas.select(copy->number());
    (void)copy->goTop();
    // The print takes the side's rows plus the 'L' memo rows of its party kind, and stops after
    // MDATFIN.
    var(rt_, "BFOR") = Value::text("mov->cdoc==classe.or.(mov->riga=='L'.and.mov->contip==iif(classe=='A','F','C'))");
    var(rt_, "BWHILE") = Value::text("mov->data<=mDatFin");
    if (copy->eof()) {
      forms::msgInfo(rt_, purchases ? "\xA7Non esistono movimenti di acquisto\xA7\xA7nel periodo specificato.\xA7"
                                     : "\xA7Non esistono movimenti di vendita\xA7\xA7nel periodo specificato.\xA7");
    } else {
      report::PrintRequest request;
      request.layout = "regica";
      // Only the register goes to "nul" when MLLIQUI is "S"; the list is always printed.
      request.device = Value::text(varText(rt_, "MLLIQUI") == "S" && include ? "nul" : device_);
      request.message = include ? (purchases ? "  Reg.IVA Acquisti " : "  Reg.IVA Vendite  ")
                                : (purchases ? "Lista fatture sospese acquisti" : "Lista fatture sospese vendite");
      if (!registerFile_.empty()) request.file = registerFile_ + (purchases ? "_a" : "_v");
      RegisterRows::Run run(rt_);
      report::dataPrint(rt_, request);
    }
  }
  return endCopy() && written;
}

bool VatRegister::cashPass(bool include) {
  // The VAT codes and AIVA are reset each pass so no figures carry over from an earlier pass.
  rt_.service<VatCodes>().clear();
  var(rt_, "AIVA") = Value::array(std::vector<Value>{});
  // The purchases side runs first; if it fails, the sales side is not run.
  if (!cashSide("A", include) || !cashSide("V", include)) return false;
  if (include) {
    ArrayData* a = var(rt_, "AIVA").asArray();
    // Only the register (`include` true) is followed by the settlement, and an empty AIVA tells it
    // there were no VAT rows.
    settlement(a && !a->items.empty(), true);
  }
  return true;
}

bool VatRegister::registers() {
  // The suspended sales of the year collected in the period send the
  // sales register through a private copy.
  std::vector<uint32_t> suspended;
  std::set<std::string> collected;  // descriptors
  // The chain stops at the first step that fails. reopenJournal still runs, so the journal is
  // restored either way.
  const bool printed =
      orderRegisters(suspended) && collectedSales(suspended, collected) && purchases() && sales(collected);
  return reopenJournal() && printed;
}

bool VatRegister::pass() {
  rt_.service<VatCodes>().clear();
  var(rt_, "AIVA") = Value::array(std::vector<Value>{});
  if (!registers()) return false;
  ArrayData* a = var(rt_, "AIVA").asArray();
  // The settlement is printed only after both registers, because progIva fills AIVA during their
  // prints.
  settlement(a && !a->items.empty());
  return true;
}

}  // namespace kob::vat
