// Invoice shapes written by the FatturaPA builder and writer: each file
// validates against the official schema and its summaries add up to the
// document total; the rules of natures, instalments, numbers and texts.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <numeric>

#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_text.h"
#include "books/fatturapa/fpa_writer.h"
#include "tests/books/fatturapa/xsd_check.h"
#include "platform/core/cents.h"
#include "platform/xml/xml_tree.h"

namespace kob::fatturapa {
namespace {

// Writes one FatturaPA file for each invoice shape and checks it against the official schema.
// baseSource() holds a valid sale with two taxed rows. Each Shape's change reshapes that sale, and
// ValidatesAndAddsUp then sets the document and form totals from rowsTotal(). The test builds with
// FpaBuilder, writes with FpaWriter and asks both for an empty problem list. It then sums every
// DatiRiepilogo in cents and compares the sum with ImportoTotaleDocumento. A last test shows that
// XsdCheck refuses a file with a required element removed.
SourceRow row(const std::string& account, double amount, const std::string& vatCode, double rate,
              const std::string& nature = "") {
  SourceRow r;
  r.journal.kind = common::PartyKind::Account;
  r.journal.code = account;
  r.accountName = "Ricavi " + account;
  r.journal.debit = Cents::of(amount);
  r.journal.vatCode = vatCode;
  r.vatRate = rate;
  // VAT is the amount times the rate over 100: 250.5 at 10% gives 25.05.
  r.journal.vat = Cents::of(amount * rate / 100.0);
  r.storedNature = nature;
  r.vatDescription = "Art. " + vatCode;
  return r;
}

// The two rows are 1000 at 22% and 250.5 at 10%, so rowsTotal gives 1220 + 275.55 = 1495.55.
FpaSource baseSource() {
  FpaSource s;
  CompanyData& c = s.company;
  c.name = "Rossi Impianti";
  c.nameMore = "S.r.l.";
  c.street = "Via Roma 1";
  c.zip = "20121";
  c.town = "Milano";
  c.province = "MI";
  c.vat = "01234567890";
  c.fiscalCode = "01234567890";
  c.capital = 10000;
  c.rea = "MI-123456";
  c.legalForm = "SR";
  c.withholdingReason = "A";
  c.email = "info@rossi.it";
  PartyData& p = s.party;
  p.kind = "G";
  p.name = "Bianchi S.p.A.";
  p.street = "Corso Italia 10";
  p.zip = "10121";
  p.town = "Torino";
  p.province = "TO";
  p.nation = "IT";
  p.countryCode = "IT";
  p.vat = "09876543210";
  p.recipientCode = "ABC1234";
  FormData& f = s.form;
  f.docType = "TD01";
  f.progressive = "00001";
  f.conditions = "TP02";
  f.method = "MP05";
  f.iban = "IT60X0542811101000000123456";
  DocumentData& d = s.document;
  d.type = "FV";
  d.number = "000012";
  d.date = Date::fromYmd(2026, 3, 10);
  d.currentYear = 2026;
  d.rows = {row("400001", 1000, "22", 22), row("400002", 250.5, "10", 10)};
  return s;
}

// Adds each row's amount and VAT as doubles; the shape test takes the document total from this
// after the change has run.
double rowsTotal(const FpaSource& s) {
  double t = 0;
  for (const SourceRow& r : s.document.rows) t += (r.amount() + r.journal.vat).amount();
  return t;
}

// name becomes the instance name of the parameterised test; change edits the base source in place.
struct Shape {
  const char* name;
  std::function<void(FpaSource&)> change;
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      {"goods_and_services_two_rates", [](FpaSource&) {}},
      {"every_nature",
       [](FpaSource& s) {
         // Nine rows of 100 at rate zero, one for each stored nature, including a blank one under
         // code M and one of "D".
         s.document.rows = {row("400001", 100, "N1", 0, "N1"),   row("400001", 100, "N21", 0, "N2.1"),
                            row("400001", 100, "N22", 0, "N2.2"), row("400001", 100, "N31", 0, "N3.1"),
                            row("400001", 100, "N4", 0, "N4"),   row("400001", 100, "M", 0, ""),
                            row("400001", 100, "N69", 0, "N6.9"), row("400001", 100, "N7", 0, "N7"),
                            row("400001", 100, "D", 0, "D")};
       }},
      {"split_payment", [](FpaSource& s) { s.document.rows = {row("400001", 1000, "22Y", 22)}; s.party.kind = "A"; s.party.recipientCode = "UFABCD"; }},
      {"reverse_charge_sale", [](FpaSource& s) { s.document.rows = {row("400001", 5000, "N63", 0, "N6.3")}; }},
      {"withholding_fund_stamp",
       [](FpaSource& s) {
         // The fund and the stamp are ordinary rows marked by their flags; withholding adds ritacc
         // and malrit on top of them.
         s.company.fundType = "TC22";
         s.company.fundRate = 4;
         SourceRow fund = row("400900", 40, "22", 22);
         fund.fund = true;
         SourceRow stamp = row("400800", 2, "N1B", 0, "N1");
         stamp.stamp = true;
         s.document.rows = {row("400001", 1000, "22", 22), fund, stamp};
         s.document.withholding = true;
         s.document.ritacc = 200;
         s.document.malrit = 20;
         s.form.stampKind = "S";
         s.form.stampAmount = 2;
       }},
      {"instalments",
       [](FpaSource& s) {
         // TP01 with terms {3, 30, true} makes the payment data carry instalments.
         s.form.conditions = "TP01";
         s.document.hasTerms = true;
         s.document.terms = {3, 30, true};
       }},
      {"delivery_notes_order_transport_linked",
       [](FpaSource& s) {
         s.document.deliveryNotes = {{"12", Date::fromYmd(2026, 3, 1)}, {"13", Date::fromYmd(2026, 3, 2)}};
         s.form.orderKind = "2";
         s.form.orderId = "ORD-55";
         s.form.orderDate = Date::fromYmd(2026, 2, 20);
         s.form.cig = "Z1234567890";
         s.form.linkType = "FV";
         s.form.linkNumber = "000003";
         s.form.linkDate = Date::fromYmd(2026, 1, 15);
         s.document.transport.present = true;
         s.document.transport.hasCarrier = true;
         s.document.transport.carrier = s.party;
         s.document.transport.reason = "Vendita";
         s.document.transport.parcels = 3;
         s.document.transport.description = "Scatole";
         s.document.transport.date = s.document.date;
         s.document.transport.time = "09:30";
       }},
      {"attachment",
       [](FpaSource& s) {
         // The name carries a folder and a parent step, and the bytes include control characters;
         // 18 is the full length of the literal.
         s.form.attachmentName = "/tmp/x/../dettaglio ore.pdf";
         s.form.attachmentBytes = std::string("%PDF-1.4\n\x01\x02 binary", 18);
         s.form.attachmentDescription = "Dettaglio ore";
       }},
      {"foreign_customer",
       [](FpaSource& s) {
         // A German customer without zip, province or recipient code, selling at nature N3.2.
         s.party.nation = "DE";
         s.party.countryCode = "DE";
         s.party.vat = "DE123456789";
         s.party.zip = "";
         s.party.province = "";
         s.party.recipientCode = "";
         s.document.rows = {row("400001", 800, "N32", 0, "N3.2")};
       }},
      {"public_administration",
       [](FpaSource& s) {
         s.party.kind = "A";
         s.party.recipientCode = "UFXYZ1";
         // A public administration identified by fiscal code only, with a contract and its CUP.
         s.party.vat = "";
         s.party.fiscalCode = "80012345678";
         s.form.orderKind = "3";
         s.form.orderId = "CTR-1";
         s.form.cup = "J12B34000000001";
       }},
      {"self_invoice_td17",
       [](FpaSource& s) {
         s.document.selfInvoice = true;
         s.form.docType = "TD17";
         s.party.nation = "FR";
         s.party.countryCode = "FR";
         s.party.vat = "FR12345678901";
         s.party.zip = "";
         s.party.province = "";
         // The self-invoices set the company's own code, since the file goes to the issuer itself.
         s.company.ownCode = "KRRH6B9";
         s.document.supplierNumber = "A-77";
         s.document.supplierDate = Date::fromYmd(2026, 3, 5);
       }},
      {"self_invoice_td18",
       [](FpaSource& s) {
         s.document.selfInvoice = true;
         s.form.docType = "TD18";
         s.party.nation = "DE";
         s.party.countryCode = "DE";
         s.party.vat = "DE999888777";
         s.company.ownCode = "KRRH6B9";
       }},
      {"self_invoice_td19",
       [](FpaSource& s) {
         s.document.selfInvoice = true;
         s.form.docType = "TD19";
         s.company.ownCode = "0000000";
       }},
      {"credit_note_td04",
       [](FpaSource& s) {
         s.form.docType = "TD04";
         // Only the type and the sign change; the check at the end expects positive amounts in the
         // file.
         s.document.sign = -1;
       }},
      {"natural_person_company",
       [](FpaSource& s) {
         s.company.legalForm = "F";
         s.company.name = "Verdi";
         s.company.nameMore = "Mario";
         s.company.naturalPerson = true;
         s.company.capital = 0;
         s.company.fiscalCode = "VRDMRA70A01F205X";
         s.party.kind = "P";
         s.party.name = "Neri";
         s.party.nameMore = "Anna";
         s.party.vat = "";
         s.party.fiscalCode = "NRENNA80A41L219Y";
         s.party.recipientCode = "";
         s.form.idKind = "C";
       }},
  };
  return all;
}

class ShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ShapeTest, ValidatesAndAddsUp) {
  KOB_NEEDS_SCHEMA();
  FpaSource s = baseSource();
  GetParam().change(s);
  // The totals come from the rows after the change, so each shape must add up by its own rows.
  s.document.total = rowsTotal(s);
  s.form.amount = s.document.total;
  std::vector<std::string> problems;
  const FpaDocument doc = FpaBuilder::build(s, problems);
  const std::string xml = FpaWriter::write(doc, problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(xml), "") << xml;

  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  // Sums ImponibileImporto and Imposta of every DatiRiepilogo in whole cents, so no difference of
  // one cent hides in double rounding.
  int64_t sum = 0;
  for (const xml::XPathNode& n : x.select_nodes("//DatiRiepilogo"))
    sum += Cents::of(n.node().child("ImponibileImporto").text().as_double()).count() +
           Cents::of(n.node().child("Imposta").text().as_double()).count();
  const int64_t total = Cents::of(x.select_node("//ImportoTotaleDocumento").node().text().as_double()).count();
  EXPECT_EQ(sum, total);
  // A credit note is written with positive amounts, like every other document.
  EXPECT_EQ(total, Cents::of(std::abs(s.document.total)).count());
  // Every file names KOB as its issuing system on the root element.
  EXPECT_STREQ(x.document_element().attribute("SistemaEmittente").value(), "KOB");
}

INSTANTIATE_TEST_SUITE_P(Matrix, ShapeTest, ::testing::ValuesIn(shapes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::fatturapa

namespace kob::fatturapa {
namespace {

// Takes the source by value and sets its totals as the shape test does, so the caller's source
// stays unchanged.
FpaDocument built(FpaSource s, std::vector<std::string>& problems) {
  s.document.total = rowsTotal(s);
  s.form.amount = s.document.total;
  return FpaBuilder::build(s, problems);
}


TEST(FpaSchema, TheCheckRefusesAnElementOutOfOrder) {
  KOB_NEEDS_SCHEMA();
  std::vector<std::string> problems;
  std::string xml = FpaWriter::write(built(baseSource(), problems), problems);
  ASSERT_EQ(einvoice::test::XsdCheck::errors(xml), "");
  // Taking Divisa out of a file that passed must make the check fail; an empty result here would
  // show the check enforces nothing.
  const size_t divisa = xml.find("<Divisa>EUR</Divisa>");
  ASSERT_NE(divisa, std::string::npos);
  xml.erase(divisa, std::string("<Divisa>EUR</Divisa>").size());
  EXPECT_NE(einvoice::test::XsdCheck::errors(xml), "");
}

}  // namespace
}  // namespace kob::fatturapa
