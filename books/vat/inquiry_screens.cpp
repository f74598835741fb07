// The screens of the VAT inquiries.
#include "books/vat/inquiry_screens.h"

#include <map>

#include "books/common/journal_row.h"
#include "books/vat/inquiry_prints.h"
#include "books/vat/screen_steps.h"
#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_inquiries.h"
#include "books/vat/vt_summary.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::vat {

using common::MovField;

using common::RowLetter;

namespace {

// When appendItalian reports failure, the amount is written in its unpadded Italian form, so that
// column loses its width of 15.
std::string money(Cents c) {
  std::string out;
  if (!c.appendItalian(out, 15)) out = c.italian();
  return out;
}

std::string padded(std::string s, size_t n) {
  // Pads with spaces or cuts to exactly n characters.
  s.resize(n, ' ');
  return s;
}

struct Closer {
  Runtime& rt;
  // Closes every work area when the inquiry leaves, on any return path after the tables were
  // opened.
  ~Closer() { rt.service<dbf::WorkAreas>().closeAll(); }
};

// The rows of the last VAT-rate search shown, for its print (F9).
struct ShownRateSearch {
  std::string code;
  bool purchases = true;
  std::vector<RateRow> rows;
};

int rateSearchKey(Runtime& rt, Args& a) {
  // The key code is the second argument; when it is missing or not a number, the code is 0 and the
  // key is ignored.
  const int code = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  // Esc answers -1; every other key, F9 included, answers 0.
  if (code == key::kEsc) return -1;
  if (code == key::kF9) {
    const ShownRateSearch& s = rt.service<ShownRateSearch>();
    (void)printRateSearch(rt, s.code, s.purchases, s.rows, {});
  }
  return 0;
}

void rateSearch(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  const Date from = rt.service<Variables>().find("MDATINI")->asDate();
  const Date to = rt.service<Variables>().find("MDATFIN")->asDate();
  ShownRateSearch& shown = rt.service<ShownRateSearch>();
  // Each search replaces the last: code from MALIVA, purchases unless TIPREG is "V", and no rows
  // yet.
  shown = {rt.service<Variables>().text("MALIVA"), rt.service<Variables>().text("TIPREG") != "V", {}};
  // The code's rate gives each row its theoretical VAT.
  const double rate = vatCodeValue(shown.code);
  mov->setOrder(1);
  // Seeks the first row on or after MDATINI in date order and stops at the first row after
  // MDATFIN.
  for ((void)mov->seek(Value::text(from.dtos()), true, false); !mov->eof() && mov->date(MovField::kDate) <= to;
       mov->skip(1)) {
    // Purchases are the rows of letter "I", sales of "J"; the VAT code must equal the one entered,
    // padding included.
    if (mov->text(MovField::kLetter) != (shown.purchases ? "I" : "J") || mov->text(MovField::kVatCode) != shown.code)
      continue;
    // The taxable is the row's debit plus its credit.
    const Cents taxable = mov->cents(MovField::kDebit) + mov->cents(MovField::kCredit);
    const Cents vat = mov->cents(MovField::kVat);
    shown.rows.push_back({mov->date(MovField::kDate), mov->text(MovField::kType) + mov->text(MovField::kNumber),
                          taxable, vat, rateCheck(taxable, vat, rate)});
  }
  // With no rows the list is not shown; shown.rows stays empty.
  if (shown.rows.empty()) {
    forms::msgInfo(rt, "Nessun movimento con l'aliquota richiesta nel periodo.");
    return;
  }
  std::vector<std::string> rows;
  Cents t1, t2, t3, t4;
  for (const RateRow& r : shown.rows) {
    t1 += r.taxable;
    t2 += r.vat;
    t3 += r.check.theoretical;
    t4 += r.check.difference;
    rows.push_back(r.date.format("dd/mm/yyyy") + " " + padded(r.document, 9) + money(r.taxable) + money(r.vat) +
                   money(r.check.theoretical) + money(r.check.difference));
  }
  // The totals line comes last, after the rows, with the four sums in the same columns.
  rows.push_back(padded("  Totali :", 21) + money(t1) + money(t2) + money(t3) + money(t4));
  forms::PickOptions opts;
  opts.header = " Cerca aliquota dal " + from.format("dd/mm/yyyy") + " al " + to.format("dd/mm/yyyy") +
                " |Data       Documento    Imponibile            IVA    IVA teorica     Differenza";
  opts.rows = 15;
  opts.keyFunction = "TROVIVATASTI";
  opts.keys = "-8#Stampa";
  (void)forms::ArrayPickList(rt, rows, opts).run();
}

// The tables and the period of the year for an inquiry; its form until Esc.
bool inquiry(Runtime& rt, const char* form, std::initializer_list<std::pair<const char*, Value>> privates,
             void (*pass)(Runtime&)) {
  // When the tables cannot be opened the form is never shown and the inquiry answers false.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return false;
  // Created only after a successful open, so a failed open closes nothing.
  Closer close{rt};
  const int y = sessionYear(rt);
  PrivateScope scope(rt);
  // The period starts as the whole session year, 1 January to 31 December.
  scope.declare("MDATINI", Value::date(Date::fromYmd(y, 1, 1)));
  scope.declare("MDATFIN", Value::date(Date::fromYmd(y, 12, 31)));
  // Each inquiry's own privates are declared after the dates.
  for (const auto& [name, value] : privates) scope.declare(name, value);
  while (formEntered(rt, form)) pass(rt);
  return true;
}

bool prg141(Runtime& rt) {
  // The VAT code starts as five spaces and the register as "A", so purchases are searched unless
  // it is changed to "V".
  return inquiry(rt, "troviva", {{"MALIVA", Value::text("     ")}, {"TIPREG", Value::text("A")}}, rateSearch);
}

void ventilation(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  const Date from = rt.service<Variables>().find("MDATINI")->asDate();
  const Date to = rt.service<Variables>().find("MDATFIN")->asDate();
  // The group's sub-account is "GRUPP" plus the first character of NGRUPPO, e.g. "1" gives
  // "GRUPP1".
  const std::string group = "GRUPP" + rt.service<Variables>().text("NGRUPPO").substr(0, 1);
  // MCORRIS is the receipts amount; when it is missing or not a number, 0 is ventilated.
  const Value* receipts = rt.service<Variables>().find("MCORRIS");
  std::map<std::string, VentilationLine> byKey;
  mov->setOrder(1);
  for ((void)mov->seek(Value::text(from.dtos()), true, false); !mov->eof() && mov->date(MovField::kDate) <= to;
       mov->skip(1)) {
    // Only purchase-VAT rows of class "A" posted to the group's sub-account take part.
    if (common::rowLetterAt(*mov) != RowLetter::PurchaseVat || mov->text(MovField::kClass) != "A" ||
        mov->text(MovField::kSub) != group)
      continue;
    // Rows are grouped on the first three characters of their VAT code; the map keeps the keys
    // sorted, so the lines come out in key order.
    const std::string key = mov->text(MovField::kVatCode).substr(0, 3);
    VentilationLine& l = byKey[key];
    l.key = key;
    l.purchaseTaxable += mov->cents(MovField::kDebit) + mov->cents(MovField::kCredit);
    l.purchaseTax += mov->cents(MovField::kVat);
  }
  std::vector<VentilationLine> lines;
  for (auto& [k, l] : byKey) lines.push_back(l);
  // No purchases, or ventilate() answering false, shows the same message and prints nothing.
  if (lines.empty() || !ventilate(Cents::of(receipts && receipts->isNumber() ? receipts->asNumber() : 0), lines)) {
    forms::msgInfo(rt, "\xA7Non esistono movimenti di acquisto\xA7\xA7nel periodo specificato.\xA7");
    return;
  }
  (void)printVentilation(rt,
                         "VENTILAZIONE IVA-Gruppo " + group.substr(5) + " dalla data: " + from.format("dd/mm/yyyy") +
                             " alla data: " + to.format("dd/mm/yyyy"),
                         lines, {});
}

bool prg142(Runtime& rt) {
  return inquiry(rt, "corisp", {{"MCORRIS", Value::number(0, 12, 2)}, {"NGRUPPO", Value::text("1")}}, ventilation);
}

// PRG365: the sales to final consumers of the year per region.
bool prg365(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7" "com\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return false;
  Closer close{rt};
  const int year = sessionYear(rt);
  const std::vector<RegionTotal> regions = VtSummary::run(rt, year);
  // An empty year shows a message and still answers true, since the tables were opened.
  if (regions.empty()) {
    forms::msgInfo(rt, "Nessuna vendita a clienti privi di partita IVA nell'anno " + std::to_string(year) + ".");
    return true;
  }
  (void)printVtSummary(rt, year, regions, {});
  return true;
}

}  // namespace

// TROVIVATASTI is the key function that rateSearch names in its list options.
void registerInquiryScreens(Runtime& rt) {
  rt.functions().add("PRG141", [](Runtime& rt, Args&) { return Value::logical(prg141(rt)); });
  rt.functions().add("PRG142", [](Runtime& rt, Args&) { return Value::logical(prg142(rt)); });
  rt.functions().add("TROVIVATASTI", [](Runtime& rt, Args& a) { return Value::integer(rateSearchKey(rt, a)); });
  rt.functions().add("PRG365", [](Runtime& rt, Args&) { return Value::logical(prg365(rt)); });
}

}  // namespace kob::vat
