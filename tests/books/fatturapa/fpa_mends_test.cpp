// The FatturaPA cases where the document must differ from a naive reading
// of the journal: fund blocks, natural-person names, the data the schema
// refuses, texts outside Latin-1, generic natures, linked invoice numbers,
// instalment remainders, payment methods.
#include <gtest/gtest.h>

#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_rules.h"
#include "books/fatturapa/fpa_text.h"
#include "books/fatturapa/fpa_writer.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/fatturapa/fpa_source_fixture.h"
#include "tests/books/fatturapa/xsd_check.h"

namespace kob::fatturapa {
namespace {

using test::source;
using test::write;
using test::Written;

// Checks the FatturaPA cases where the written document departs from the plain journal values, by
// changing the fixture's source() and reading the resulting XML through text(). A case either
// expects no problems in w.all() and checks nodes by XPath, or expects a problem naming a field.
// Where the schema is needed, XsdCheck must report no errors. The refused cases run as one
// parameterised suite over kRefused. Further tests call FpaRules and FpaText directly for
// instalments, decimals and natures.
std::string text(const Written& w, const char* xpath) { return w.doc.select_node(xpath).node().text().get(); }

TEST(FpaMends, EveryFundBlockIsKeptAfterTheStampDuty) {
  KOB_NEEDS_SCHEMA();
  FpaSource s = source();
  s.company.fundType = "TC22";
  s.company.fundRate = 4;
  SourceRow fund = s.document.rows[0];
  fund.journal.debit = Cents::of(40);
  // Two fund rows: one of 40.00 with 8.80 VAT at 22%, the other at rate zero with code and nature
  // N4.
  fund.journal.vat = Cents::of(8.8);
  fund.fund = true;
  SourceRow fund0 = fund;
  fund0.vatRate = 0;
  fund0.journal.vat = Cents();
  fund0.journal.vatCode = "N4";
  fund0.storedNature = "N4";
  s.document.rows.push_back(fund);
  s.document.rows.push_back(fund0);
  s.form.stampKind = "F";
  s.form.stampAmount = 2;
  // The total adds 1220 + 48.8 for the taxed fund with its VAT and 40 for the fund at zero; the
  // stamp amount is not added.
  s.document.total = 1220 + 48.8 + 40;
  Written w;
  write(s, w);
  EXPECT_EQ(w.all(), "");
  EXPECT_EQ(w.doc.select_nodes("//DatiCassaPrevidenziale").size(), 2u);
  // At fundRate 4, a fund of 40.00 stands for a taxable base of 1000.00 (4% of 1000 is 40).
  EXPECT_EQ(text(w, "//DatiCassaPrevidenziale/ImponibileCassa"), "1000.00");
  // DatiCassaPrevidenziale must come right after DatiBollo to keep the schema's order.
  EXPECT_EQ(std::string(w.doc.select_node("//DatiBollo").node().next_sibling().name()), "DatiCassaPrevidenziale");
  EXPECT_EQ(einvoice::test::XsdCheck::errors(w.xml), "");
}

TEST(FpaMends, AZeroFundRateIsAFailedCheckNotADivision) {
  FpaSource s = source();
  // fundRate is left at its default; the fund row then yields a problem naming AlCassa.
  s.company.fundType = "TC22";
  s.document.rows[0].fund = true;
  Written w;
  write(s, w);
  EXPECT_NE(w.all().find("AlCassa"), std::string::npos) << w.all();
}

TEST(FpaMends, ANaturalPersonCompanyHasItsFirstNameAsNome) {
  FpaSource s = source();
  s.company.legalForm = "F";
  s.company.name = "Verdi";      // surname field
  s.company.nameMore = "Mario";  // first-name field
  Written w;
  write(s, w);
  EXPECT_EQ(text(w, "//CedentePrestatore//Nome"), "Mario");
  EXPECT_EQ(text(w, "//CedentePrestatore//Cognome"), "Verdi");
}

// Each case changes a valid source in one way the checks refuse; field is the text the reported
// problem must contain.
struct RefusedCase {
  const char* name;
  void (*change)(FpaSource&);
  const char* field;  // named in the message
};

const RefusedCase kRefused[] = {
    {"self_invoice_supplier_without_vat",
     [](FpaSource& s) {
       s.document.selfInvoice = true;
       s.form.docType = "TD17";
       s.party.vat = "";
     },
     "Partita IVA fornitore"},
    {"carrier_without_vat",
     [](FpaSource& s) {
       s.document.transport.present = true;
       s.document.transport.hasCarrier = true;
       s.document.transport.carrier = s.party;
       s.document.transport.carrier.vat = "";
     },
     "Partita IVA del vettore"},
    {"empty_rea_number", [](FpaSource& s) { s.company.capital = 10000; }, "Numero REA"},
    {"blank_payment_reason",
     [](FpaSource& s) {
       // A reason of one blank counts as missing once withholding is on.
       s.company.withholdingReason = " ";
       s.document.withholding = true;
       s.document.ritacc = 200;
       s.document.malrit = 20;
     },
     "Causale pagamento"},
    {"over_long_description",
     [](FpaSource& s) {
       s.document.transport.present = true;
       // 120 characters are more than the transport description admits.
       s.document.transport.description = std::string(120, 'x');
     },
     "Descrizione del trasporto"},
    {"malformed_iban",
     [](FpaSource& s) {
       s.form.conditions = "TP02";
       s.form.method = "MP05";
       // A short IBAN with a space inside is refused.
       s.form.iban = "IT60 X054";
     },
     "IBAN"},
    {"generic_nature_n2_after_2020",
     [](FpaSource& s) {
       s.document.rows[0].vatRate = 0;
       s.document.rows[0].journal.vat = Cents();
       s.document.rows[0].journal.vatCode = "NI";
       // Stored nature "C" at rate zero becomes the generic N2, which
       // GenericNatureBefore2021IsAccepted shows is taken in 2020 and refused with the source's
       // later year.
       s.document.rows[0].storedNature = "C";
     },
     "natura N2"},
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, IsAFailedCheckNamingTheField) {
  FpaSource s = source();
  // Applies the single change of the case to a fresh source before writing.
  GetParam().change(s);
  Written w;
  write(s, w);
  EXPECT_NE(w.all().find(GetParam().field), std::string::npos) << w.all();
}

// Each instance is named after its case, so a failure shows which change was refused.
INSTANTIATE_TEST_SUITE_P(FpaMends, Refused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FpaMends, GenericNatureBefore2021IsAccepted) {
  FpaSource s = source();
  s.document.date = Date::fromYmd(2020, 6, 1);
  // Both the date and currentYear move to 2020, since the nature chosen depends on the year.
  s.document.currentYear = 2020;
  s.document.rows[0].vatRate = 0;
  s.document.rows[0].journal.vat = Cents();
  s.document.rows[0].storedNature = "C";
  Written w;
  write(s, w);
  EXPECT_EQ(w.all(), "");
  EXPECT_EQ(text(w, "//DatiRiepilogo/Natura"), "N2");
}

TEST(FpaMends, AForeignIbanHasNoAbiOrCab) {
  KOB_NEEDS_SCHEMA();
  FpaSource s = source();
  s.form.conditions = "TP02";
  s.form.method = "MP05";
  // The trailing blanks are trimmed from the IBAN, and a non-Italian IBAN is written without ABI.
  s.form.iban = "DE89370400440532013000     ";
  Written w;
  write(s, w);
  EXPECT_EQ(w.all(), "");
  EXPECT_EQ(text(w, "//IBAN"), "DE89370400440532013000");
  EXPECT_TRUE(w.doc.select_node("//ABI").node().empty());
  EXPECT_EQ(einvoice::test::XsdCheck::errors(w.xml), "");
}

TEST(FpaMends, TextsAreTransliteratedAndCutByCharacters) {
  KOB_NEEDS_SCHEMA();
  FpaSource s = source();
  // Windows-1252: euro sign, curly quotes, en dash; then 250 accented letters.
  s.form.reason = "Prezzo 10 \x80 \x93speciale\x94 \x96 ok " + std::string(250, '\xE0');
  Written w;
  write(s, w);
  const std::string causale = text(w, "//Causale");
  // In the first 32 bytes the euro sign becomes EUR, the curly quotes plain quotes and the en dash
  // a hyphen, and the first accented letter takes its two UTF-8 bytes.
  EXPECT_EQ(causale.substr(0, 32), "Prezzo 10 EUR \"speciale\" - ok \xC3\xA0");
  // latin1 gives one byte per character, so the first 200 bytes of its result are 200 characters.
  EXPECT_EQ(FpaText::latin1(s.form.reason).substr(0, 200).size(), 200u);
  size_t chars = 0;
  // Counts UTF-8 characters by skipping the continuation bytes of the form 10xxxxxx; Causale is
  // cut at 200 characters, so its 2-byte letters make it longer than 200 bytes.
  for (unsigned char c : causale) chars += (c & 0xC0) != 0x80;
  EXPECT_EQ(chars, 200u);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(w.xml), "");
}

TEST(FpaMends, TheLinkedInvoiceKeepsItsOwnNumberForm) {
  FpaSource s = source();
  s.form.linkType = "F ";
  s.form.linkNumber = "000003";
  s.form.linkDate = Date::fromYmd(2026, 1, 15);
  Written w;
  write(s, w);
  // The link keeps the series and drops the leading zeros: "F " with "000003" becomes "F/3".
  EXPECT_EQ(text(w, "//DatiFattureCollegate/IdDocumento"), "F/3");
  EXPECT_EQ(FpaBuilder::numberText("F ", "000003"), "F/3");
}

TEST(FpaMends, InstalmentsCarryTheRemainderOnTheLast) {
  Instalment model;
  model.method = "MP05";
  // 10000 cents in three parts is 3333, 3333 and the remainder of one cent on the last, 3334. From
  // 10 March the reference is 31 March, and the dues fall 30 and 60 days after it, on 30 April and
  // 30 May.
  const auto three = FpaRules::schedule(10000, {3, 30, true}, Date::fromYmd(2026, 3, 10), model);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].amount, 3333);
  EXPECT_EQ(three[1].amount, 3333);
  EXPECT_EQ(three[2].amount, 3334);
  EXPECT_EQ(three[0].referenceDate, "2026-03-31");
  EXPECT_EQ(three[0].dueDate, "2026-04-30");
  EXPECT_EQ(three[1].dueDate, "2026-05-30");
  EXPECT_EQ(three[1].days, 60);
  // A negative amount also splits so that the three parts sum back exactly to -10000.
  const auto negative = FpaRules::schedule(-10000, {3, 0, false}, Date::fromYmd(2026, 3, 10), model);
  EXPECT_EQ(negative[0].amount + negative[1].amount + negative[2].amount, -10000);
}

TEST(FpaMends, PaymentMethodMp23IsAdmitted) {
  KOB_NEEDS_SCHEMA();
  FpaSource s = source();
  s.form.conditions = "TP02";
  s.form.method = "MP23";
  Written w;
  write(s, w);
  EXPECT_EQ(w.all(), "");
  EXPECT_EQ(text(w, "//ModalitaPagamento"), "MP23");
  EXPECT_EQ(einvoice::test::XsdCheck::errors(w.xml), "");
}

TEST(FpaRules, DecimalTextsAndNatures) {
  EXPECT_EQ(FpaText::decimal(12.5), "12.50");
  // Decimals keep at least two places and at most eight: 0.123456789 rounds to 0.12345679, while
  // 1.005 keeps its three places.
  EXPECT_EQ(FpaText::decimal(0.123456789), "0.12345679");
  EXPECT_EQ(FpaText::decimal(3), "3.00");
  EXPECT_EQ(FpaText::decimal(1.005), "1.005");
  // amount reads cents, so -5 is -0.05; rate reads hundredths, so 400 is 4.00.
  EXPECT_EQ(FpaText::amount(-5), "-0.05");
  EXPECT_EQ(FpaText::rate(400), "4.00");
  struct Case {
    const char *regime, *code, *stored;
    int year;
    const char* expected;
  } cases[] = {{"RF02", "22", "", 2021, "N2.2"}, {"RF02", "22", "", 2020, "N2"}, {"RF01", "M1", "N1", 2021, "N5"},
               {"RF01", "X", "2", 2021, "N3"},    {"RF01", "X", "D", 2021, "N6.9"}, {"RF01", "X", "D", 2020, "N6"},
               {"RF01", "X", "1", 2021, ""},      {"RF01", "X", "N3.5", 2021, "N3.5"}};
  for (const Case& c : cases)
    EXPECT_EQ(FpaRules::nature(c.regime, c.code, c.stored, c.year).value_or("?"), c.expected) << c.code << c.stored;
  EXPECT_FALSE(FpaRules::nature("RF01", "X", " ", 2021).has_value());
}

}  // namespace
}  // namespace kob::fatturapa
