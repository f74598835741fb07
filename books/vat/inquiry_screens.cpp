// The screens of the VAT inquiries.
#include "books/vat/inquiry_screens.h"

#include <map>

#include "books/common/journal_row.h"
#include "books/vat/screen_steps.h"
#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_inquiries.h"
#include "books/vat/vt_summary.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::vat {

using common::RowLetter;

namespace {

std::string money(Cents c) {
  std::string out;
  if (!c.appendItalian(out, 15)) out = c.italian();
  return out;
}

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

struct Closer {
  Runtime& rt;
  ~Closer() { rt.service<dbf::WorkAreas>().closeAll(); }
};

void show(Runtime& rt, const std::vector<std::string>& rows, const std::string& header) {
  forms::PickOptions opts;
  opts.header = header;
  opts.rows = 15;
  (void)forms::ArrayPickList(rt, rows, opts).run();
}

void rateSearch(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  const Date from = rt.service<Variables>().find("MDATINI")->asDate();
  const Date to = rt.service<Variables>().find("MDATFIN")->asDate();
  const std::string code = rt.service<Variables>().text("MALIVA");
  const bool purchases = rt.service<Variables>().text("TIPREG") != "V";
  const double rate = vatCodeValue(code);
  std::vector<std::string> rows;
  Cents t1, t2, t3, t4;
  mov->setOrder(1);
  for ((void)mov->seek(Value::text(from.dtos()), true, false); !mov->eof() && mov->date("DATA") <= to; mov->skip(1)) {
    if (mov->text("RIGA") != (purchases ? "I" : "J") || mov->text("ALIQUO") != code) continue;
    const Cents taxable = Cents::of(mov->number("DARE")) + Cents::of(mov->number("AVERE"));
    const Cents vat = Cents::of(mov->number("IVA"));
    const RateCheck c = rateCheck(taxable, vat, rate);
    t1 += taxable;
    t2 += vat;
    t3 += c.theoretical;
    t4 += c.difference;
    rows.push_back(mov->date("DATA").format("dd/mm/yyyy") + " " + padded(mov->text("CAUS") + mov->text("NDOC"), 9) +
                   money(taxable) + money(vat) + money(c.theoretical) + money(c.difference));
  }
  if (rows.empty()) {
    forms::msgInfo(rt, "Nessun movimento con l'aliquota richiesta nel periodo.");
    return;
  }
  rows.push_back(padded("  Totali :", 21) + money(t1) + money(t2) + money(t3) + money(t4));
  show(rt, rows,
       " Cerca aliquota dal " + from.format("dd/mm/yyyy") + " al " + to.format("dd/mm/yyyy") +
           " |Data       Documento    Imponibile            IVA    IVA teorica     Differenza");
}

// The tables and the period of the year for an inquiry; its form until Esc.
bool inquiry(Runtime& rt, const char* form, std::initializer_list<std::pair<const char*, Value>> privates,
             void (*pass)(Runtime&)) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return false;
  Closer close{rt};
  const int y = sessionYear(rt);
  PrivateScope scope(rt);
  scope.declare("MDATINI", Value::date(Date::fromYmd(y, 1, 1)));
  scope.declare("MDATFIN", Value::date(Date::fromYmd(y, 12, 31)));
  for (const auto& [name, value] : privates) scope.declare(name, value);
  while (formEntered(rt, form)) pass(rt);
  return true;
}

bool prg141(Runtime& rt) {
  return inquiry(rt, "troviva", {{"MALIVA", Value::text("     ")}, {"TIPREG", Value::text("A")}}, rateSearch);
}

void ventilation(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  const Date from = rt.service<Variables>().find("MDATINI")->asDate();
  const Date to = rt.service<Variables>().find("MDATFIN")->asDate();
  const std::string group = "GRUPP" + rt.service<Variables>().text("NGRUPPO").substr(0, 1);
  const Value* receipts = rt.service<Variables>().find("MCORRIS");
  std::map<std::string, VentilationLine> byKey;
  mov->setOrder(1);
  for ((void)mov->seek(Value::text(from.dtos()), true, false); !mov->eof() && mov->date("DATA") <= to; mov->skip(1)) {
    if (common::rowLetterAt(*mov) != RowLetter::PurchaseVat || mov->text("CDOC") != "A" || mov->text("SCONTO") != group)
      continue;
    const std::string key = mov->text("ALIQUO").substr(0, 3);
    VentilationLine& l = byKey[key];
    l.key = key;
    l.purchaseTaxable += Cents::of(mov->number("DARE")) + Cents::of(mov->number("AVERE"));
    l.purchaseTax += Cents::of(mov->number("IVA"));
  }
  std::vector<VentilationLine> lines;
  for (auto& [k, l] : byKey) lines.push_back(l);
  if (lines.empty() || !ventilate(Cents::of(receipts && receipts->isNumber() ? receipts->asNumber() : 0), lines)) {
    forms::msgInfo(rt, "\xA7Non esistono movimenti di acquisto\xA7\xA7nel periodo specificato.\xA7");
    return;
  }
  std::vector<std::string> rows;
  Cents t1, t2, t3, t4;
  for (const VentilationLine& l : lines) {
    rows.push_back(money(l.purchaseTaxable) + money(l.purchaseTax) + "  " + padded(l.key, 5) + money(l.salesTaxable) +
                   money(l.salesTax));
    t1 += l.purchaseTaxable;
    t2 += l.purchaseTax;
    t3 += l.salesTaxable;
    t4 += l.salesTax;
  }
  rows.push_back(money(t1) + money(t2) + "  " + padded("", 5) + money(t3) + money(t4));
  show(rt, rows,
       "VENTILAZIONE IVA-Gruppo " + group.substr(5) + " dalla data: " + from.format("dd/mm/yyyy") + " alla data: " +
           to.format("dd/mm/yyyy") + "| Acquisti Imponib.      Imposta  IVA   Vendite Imponib.      Imposta");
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
  if (regions.empty()) {
    forms::msgInfo(rt, "Nessuna vendita a clienti privi di partita IVA nell'anno " + std::to_string(year) + ".");
    return true;
  }
  std::vector<std::string> rows;
  Cents taxable, tax;
  for (const RegionTotal& r : regions) {
    rows.push_back(padded(r.name, 25) + money(r.taxable) + money(r.tax));
    taxable += r.taxable;
    tax += r.tax;
  }
  rows.push_back(padded("Totali", 25) + money(taxable) + money(tax));
  show(rt, rows,
       "RIEPILOGO PER QUADRO VT DICHIARAZIONE ANNUALE IVA ANNO :" + std::to_string(year) +
           "|Regione                       Imponibile        Imposta");
  return true;
}

}  // namespace

void registerInquiryScreens(Runtime& rt) {
  rt.functions().add("PRG141", [](Runtime& rt, Args&) { return Value::logical(prg141(rt)); });
  rt.functions().add("PRG142", [](Runtime& rt, Args&) { return Value::logical(prg142(rt)); });
  rt.functions().add("PRG365", [](Runtime& rt, Args&) { return Value::logical(prg365(rt)); });
}

}  // namespace kob::vat
