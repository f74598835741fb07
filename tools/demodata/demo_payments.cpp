// The demo company's payments and its invoice with a withholding.
#include "tools/demodata/demo_payments.h"

#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/invoices/invoice_save.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "books/masterdata/party_save.h"
#include "books/payments/open_items.h"
#include "books/withholding/withholding_module.h"
#include "books/withholding/withholding_payment.h"
#include "books/withholding/withholding_row.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "tools/demodata/demo_parties.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/util/identifiers.h"

namespace kob::demodata {
namespace {

// Both codes are party codes without their kind letter: kCustomer's unpaid items are the ones
// paid, and kProfessional is saved with kind "F", its presence marking a company already done.
constexpr const char* kCustomer = "000001";
constexpr const char* kProfessional = "000004";

// True only when the seek on order 1 with "F" + kProfessional succeeds and finds the record; add
// stops here on a second run, so nothing is saved twice.
bool hasProfessional(Runtime& rt) {
  data::TableVisit ana(rt, "ana");
  ana->setOrder(1);
  return ana->seek(Value::text(std::string("F") + kProfessional), false, false) && ana->found();
}

// The professional, a natural person, saved as the supplier form saves it:
// VAT number, fiscal code and the suppliers' link account.
masterdata::PartyData professional() {
  masterdata::PartyData p;
  p.kind = "F";
  p.code = kProfessional;
  p.name = "VERDI";
  p.secondLine = "MARIO";
  p.person = "F";
  p.address = "VIA DANTE 5";
  p.municipality = "015146";
  p.postcode = "20121";
  p.fiscalCode = "VRDMRA70A01F205";
  // The check character is computed from the characters above and appended to them.
  p.fiscalCode += util::fiscalCodeCheckChar(p.fiscalCode);
  // The supplier's VAT number is built from these ten digits.
  p.vatNumber = DemoParties::vatNumber("0345678901");
  return p;
}

// Each derived amount is computed from the fields set before it: the VAT after fee, contribution
// and VAT rate, the withheld amount after the rate.
withholding::WithholdingValues professionalFee() {
  withholding::WithholdingValues v;
  v.fee = 1000.00;
  v.contribution = 40.00;
  v.vatRate = 22;
  v.vat = withholding::WithholdingAmounts::vatOf(v);
  v.rate = 20;
  v.withheld = withholding::WithholdingAmounts::withheldOf(v);
  return v;
}

// The number is drawn from the "A " numbering at `date` and handed back through `number`, so that
// payWithholding can find the invoice again by date, type and number.
bool saveProfessionalInvoice(Runtime& rt, Date date, std::string& number) {
  const withholding::WithholdingValues v = professionalFee();
  invoices::InvoiceHeader h;
  number = journal::Numbering::next(rt, "A ", date);
  h.key = {date, "A ", number, 'A'};
  h.partyKind = "F";
  h.partyCode = kProfessional;
  h.paymentCode = "001";
  h.dueDate = date;
  h.supplierNumber = "12/" + std::to_string(date.year());
  h.supplierDate = date;
  h.descr = "CONSULENZA FISCALE";
  h.withholding = v.kind;
  // The withholding row is built from the same values as the VAT line, so the two agree.
  h.withholdingRow.push_back(withholding::WithholdingRow::journalRow(v));
  invoices::VatLine line;
  line.kind = "G";
  line.code = "600101";
  line.vatCode = " 22";
  // With the figures of professionalFee, 1000.00 + 40.00 gives a taxable amount of 1040.00.
  line.taxable = v.fee + v.contribution;
  line.vat = v.vat;
  return invoices::InvoiceSave::save(rt, h, {line}).ok();
}

// A new payment "P " of `date` in the editor's variables, the edit copy empty.
void startPayment(Runtime& rt, Date date) {
  // Every payment starts here: a fresh "P " number and date in the editor's variables, and an
  // emptied tmov, so rows of the previous payment are not saved again.
  Variables& v = rt.service<Variables>();
  v.setPublic("MTDOC", Value::text("P "));
  v.setPublic("MNDOC", Value::text(journal::Numbering::next(rt, "P ", date)));
  v.setPublic("MDATA", Value::date(date));
  v.setPublic("MCLASDOC", Value::text("P"));
  v.setPublic("ESISTE", Value::logical(false));
  v.setPublic("EDIREC", Value::number(0));
  v.setPublic("ACCESSNUM", Value::text(" "));
  v.setPublic("MSTRREC", Value::text(""));
  v.setPublic("ARITEN", Value::array(std::vector<Value>{}));
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) tmov->zap();
}

// Two rows of the same amount: the party on side "A", referring to the open item's date, type and
// number so that the item is settled, and account 160201 on side "D"; the rows are committed
// before the journal save runs.
bool payItem(Runtime& rt, const payments::OpenItem& item, double amount, Date date) {
  startPayment(rt, date);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  journal::EditRow party;
  party.kind = item.key.kind;
  party.code = item.key.code;
  party.side = "A";
  party.amount = amount;
  party.refDate = item.key.date;
  party.refType = item.key.type;
  party.refNumber = item.key.number;
  party.descr = item.key.description();
  journal::EditRow cash;
  cash.kind = "G";
  cash.code = "160201";
  cash.side = "D";
  cash.amount = amount;
  cash.descr = party.descr;
  journal::appendEditRow(*tmov, party);
  journal::appendEditRow(*tmov, cash);
  tmov->commit();
  return journal::JournalSave::save(rt);
}

// The invoice is sought with the same date, type, number and class that saveProfessionalInvoice
// gave its key; false when it is absent, and the journal is saved only after prepare succeeds.
bool payWithholding(Runtime& rt, Date invoiceDate, const std::string& number, Date date) {
  startPayment(rt, date);
  {
    data::TableVisit mov(rt, "mov", data::TableVisit::Keep::selection);
    mov->setOrder(journal::Numbering::kByDate);
    if (!mov->seek(Value::text(invoiceDate.dtos() + "A " + number + "A"), false, false) || !mov->found()) return false;
  }
  return withholding::WithholdingPayment::prepare(rt) && journal::JournalSave::save(rt);
}

}  // namespace

// The steps run in order: scope, withholding module, tables, early stop when the professional
// exists, party, invoice on 2 March, then the payments on 5, 10 and 16 March.
bool DemoPayments::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Pagamenti e ritenute dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  withholding::registerWithholding(rt);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "fel\xA7*tmov\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  if (hasProfessional(rt)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  if (const common::Outcome out = masterdata::PartySave::save(rt, professional()); !out.ok()) {
    report.push_back(what + ": anagrafica F" + kProfessional + " non memorizzata: " + out.message);
    return false;
  }
  // std::stoi throws when `year` does not start with a number.
  const int y = std::stoi(std::string(year));
  const Date invoiceDate = Date::fromYmd(y, 3, 2);
  std::string number;
  if (!saveProfessionalInvoice(rt, invoiceDate, number)) {
    report.push_back(what + ": fattura con ritenuta non memorizzata");
    return false;
  }
  // Fewer than two unpaid items refuses all three payments; otherwise the chain stops at the first
  // failure, and the payments saved before it stay written.
  std::vector<payments::OpenItem> open = payments::OpenItems::unpaid(rt, "C", kCustomer);
  if (open.size() < 2 || !payItem(rt, open[0], open[0].residual(), Date::fromYmd(y, 3, 5)) ||
      !payItem(rt, open[1], 200.00, Date::fromYmd(y, 3, 10)) ||
      !payWithholding(rt, invoiceDate, number, Date::fromYmd(y, 3, 16))) {
    report.push_back(what + ": pagamenti non memorizzati");
    return false;
  }
  report.push_back(what + ": fattura con ritenuta e 3 pagamenti creati");
  return true;
}

}  // namespace kob::demodata
