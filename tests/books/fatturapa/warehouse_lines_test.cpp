// The e-invoice of a goods invoice takes its lines from the warehouse rows:
// articles with code, quantity, unit and lot, free texts joined to the next
// line or left as reasons, the delivery notes the lines came from, the
// transport data with its carrier; the summaries equal the goods rows and
// the file passes the official schema (libxml2 and xmllint).
#include <gtest/gtest.h>

#include "platform/lang/variables.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/fatturapa/generate_fixture.h"
#include "tests/books/vat/xmllint_check.h"

namespace kob::fatturapa {
namespace {

using test::Generated;

// Fixture for goods invoices: the warehouse switch is on, the four tables are open, there are two
// articles with their units and a lot for each, and customer 000007 serves as the carrier.
class WarehouseLines : public test::GenerateTest {
 protected:
  void SetUp() override {
    test::GenerateTest::SetUp();
    // The switch is set before the tables are opened. Tests that need the journal path turn it off
    // again in their own bodies, after SetUp.
    rt.service<Variables>().setPublic("MAGA", yes(true));
    ASSERT_TRUE(ok("NETAPRFILE", {txt("art\xA7lot\xA7trs\xA7mag")}));
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI INOX")}, {"UM", txt("PZ")}});
    appendAsIs("art", {{"CODICE", txt("ART2")}, {"DENOMI", txt("BULLONI")}, {"UM", txt("KG")}});
    // Only lot L1 has an expiry date. That is why the first lot text carries "Scadenza:
    // 30/06/2027" and the second is just "L2".
    appendAsIs("lot", {{"CODART", txt("ART1")}, {"CODLOT", txt("L1")}, {"SCADENZA", Value::date(Date::fromYmd(2027, 6, 30))}});
    appendAsIs("lot", {{"CODART", txt("ART2")}, {"CODLOT", txt("L2")}});
    // The carrier is looked up by this code from the transport record's VETTORE field, so its VAT
    // number 01122334455 shows up as the carrier's IdCodice.
    customer("V", "000007", "TRASPORTI VELOCI", "S.R.L.", "G", "IT", "01122334455", "015146", "");
  }

  // Every goods row and transport record is dated on this day, and each note date is counted back
  // from it.
  const Date kDay = Date::fromYmd(2026, 3, 10);

  // Appends one warehouse row. Kind "A" is the customer head: RIGA "A", CONTIP "C", amount in
  // DARE. Kind "R" is the revenue row: RIGA "R", CONTIP "G", amount in AVERE. Any other kind goes
  // to RIGA "J" with the kind itself as CONTIP. A note number sets NDOCB, marks CAUSB, and makes
  // DATAB equal to kDay minus that many days. So "000001" gives 2026-03-09 and "000002" gives
  // 2026-03-08.
  void row(const std::string& number, const std::string& kind, const std::string& code, double quantity,
           double credit, const std::string& vatCode, double vat, const std::string& lot = "",
           const std::string& note = "", const std::string& descr = "", const std::string& discount = "") {
    appendAsIs("mag", {{"CAUS", txt("V ")},     {"NDOC", txt(number)},     {"DATA", Value::date(kDay)},
                       {"CDOC", txt("V")},      {"RIGA", txt(kind == "A" || kind == "R" ? kind : "J")},
                       {"CONTIP", txt(kind == "A" ? "C" : kind == "R" ? "G" : kind)},
                       {"CODICE", txt(code)},   {"QUANT", num(quantity)},  {"CODLOT", txt(lot)},
                       {"AVERE", num(kind == "A" ? 0 : credit)},          {"DARE", num(kind == "A" ? credit : 0)},
                       {"ALIQUO", txt(vatCode)}, {"IVA", num(vat)},       {"DESCR", txt(descr)},
                       {"CAUSB", txt(note.empty() ? "" : "S ")},         {"NDOCB", txt(note)},
                       {"DATAB", Value::date(note.empty() ? Date() : kDay.plusDays(-std::stoi(note)))},
                       {"SCONTO", txt(discount)}});
  }

  // A goods invoice of two notes, two lots and two rates, with transport
  // data; its e-invoice.
  std::string goodsInvoice() {
    // The journal's VAT lines must match the goods rows. At 22% that is 150+100 = 250 taxable and
    // 33+22 = 55 VAT; at 10% it is 100 and 10. The document total is 415.
    EXPECT_TRUE(saveNew(header('V', "V", "", kDay),
                        {line("800101", 250.00, " 22", 55.00), line("800101", 100.00, " 10", 10.00)})
                    .ok());
    // The goods rows and the transport record are keyed to the number the save just assigned.
    const std::string n = lastNumber;
    // The head amount is the document total: 250+55+100+10 = 415.
    row(n, "A", "000001", 0, 415.00, "", 0);
    row(n, "M", "ART1", 10, 150.00, " 22", 33.00, "L1", "000001");
    // A free text followed by an article is joined to that article's description, giving "BULLONI
    // Imballo speciale".
    row(n, "D", "", 0, 0, "", 0, "", "", "Imballo speciale");
    row(n, "M", "ART2", 4, 100.00, " 22", 22.00, "L2", "000002");
    // This article has no lot and goes to the 10% rate. Its unit price is 100/3, expected as
    // 33.33333333.
    row(n, "M", "ART1", 3, 100.00, " 10", 10.00, "", "000002");
    // A free text with no article after it becomes the document's Causale, not a line.
    row(n, "D", "", 0, 0, "", 0, "", "", "Merce resa franco destino");
    // The revenue row carries the tax: 55+10 = 65.
    row(n, "R", "360101", 0, 65.00, "", 0);
    // Date and time together give DataOraRitiro. The carrier code points at the customer added in
    // SetUp.
    appendAsIs("trs", {{"CAUS", txt("V ")}, {"NDOC", txt(n)}, {"DTRAS", Value::date(kDay)}, {"OTRAS", txt("08:30")},
                       {"ASPETTO", txt("SCATOLE")}, {"NCOLLI", num(3)}, {"CTRAS", txt("VENDITA")},
                       {"VETTORE", txt("000007")}});
    // When nothing is stored this returns an empty string, and each caller asserts against that.
    const Generated g = generate("V", n, kDay);
    EXPECT_TRUE(g.stored);
    return g.stored ? file(g.path) : std::string();
  }

  // An invoice of one article row and, when given, a pension-fund article
  // row; its e-invoice parsed.
  bool shortInvoice(xml::Document& x, const std::string& discount, double fund = 0) {
    // A single 150/33 line at 22%. A nonzero fund adds a journal line on account 230101 with 22%
    // VAT on the fund amount.
    std::vector<invoices::VatLine> lines{line("800101", 150.00, " 22", 33.00)};
    if (fund != 0) lines.push_back(line("230101", fund, " 22", fund * 0.22));
    EXPECT_TRUE(saveNew(header('V', "V", "", kDay), lines).ok());
    const std::string n = lastNumber;
    // With a fund of 40 the head is 183 + 48.80 = 231.80.
    row(n, "A", "000001", 0, 183.00 + fund * 1.22, "", 0);
    // The discount code goes into SCONTO. The tests pass "Z01", which they also put in the table
    // as a type "P" entry.
    row(n, "M", "ART1", 10, 150.00, " 22", 33.00, "", "000001", "", discount);
    if (fund != 0) row(n, "M", "ART3", 1, fund, " 22", fund * 0.22);
    // The revenue row carries all the VAT: 33 + 0.22 × fund, so 41.80 for a fund of 40.
    row(n, "R", "360101", 0, 33.00 + fund * 0.22, "", 0);
    // This transport record has no date and no carrier, only the appearance and two packages.
    appendAsIs("trs", {{"CAUS", txt("V ")}, {"NDOC", txt(n)}, {"ASPETTO", txt("SCATOLE")}, {"NCOLLI", num(2)}});
    const Generated g = generate("V", n, kDay);
    EXPECT_TRUE(g.stored);
    // Returns false when nothing was stored or the file does not parse.
    return g.stored && x.load_string(file(g.path).c_str());
  }

  // Collects the text of every node the XPath selects, in document order.
  static std::vector<std::string> texts(const xml::Document& x, const char* path) {
    std::vector<std::string> out;
    for (const xml::XPathNode& n : x.select_nodes(path)) out.push_back(n.node().text().get());
    return out;
  }
};

TEST_F(WarehouseLines, LinesSummariesTransportAndNotesComeFromTheGoodsRows) {
  KOB_NEEDS_SCHEMA();
  const std::string xml = goodsInvoice();
  ASSERT_FALSE(xml.empty());
  expectAccepted(xml);
  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  // Only the three "M" rows become lines. Free-text rows never add one.
  EXPECT_EQ(texts(x, "//DettaglioLinee/CodiceArticolo/CodiceValore"), (std::vector<std::string>{"ART1", "ART2", "ART1"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/Descrizione"),
            (std::vector<std::string>{"VITI INOX", "BULLONI Imballo speciale", "VITI INOX"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/Quantita"), (std::vector<std::string>{"10.00", "4.00", "3.00"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/UnitaMisura"), (std::vector<std::string>{"PZ", "KG", "PZ"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/PrezzoUnitario"), (std::vector<std::string>{"15.00", "25.00", "33.33333333"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/PrezzoTotale"), (std::vector<std::string>{"150.00", "100.00", "100.00"}));
  EXPECT_EQ(texts(x, "//DettaglioLinee/AliquotaIVA"), (std::vector<std::string>{"22.00", "22.00", "10.00"}));
  // Only the two rows that carry a lot give a text. The third row has none.
  EXPECT_EQ(texts(x, "//AltriDatiGestionali/RiferimentoTesto"),
            (std::vector<std::string>{"L1 - Scadenza: 30/06/2027", "L2"}));
  // Each rate's summary equals the sum of its goods rows, as set up in goodsInvoice.
  EXPECT_EQ(texts(x, "//DatiRiepilogo/ImponibileImporto"), (std::vector<std::string>{"250.00", "100.00"}));
  EXPECT_EQ(texts(x, "//DatiRiepilogo/Imposta"), (std::vector<std::string>{"55.00", "10.00"}));
  EXPECT_EQ(texts(x, "//DatiGeneraliDocumento/Causale"), std::vector<std::string>{"Merce resa franco destino"});
  // Two notes: each names its lines.
  EXPECT_EQ(texts(x, "//DatiDDT/NumeroDDT"), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(texts(x, "//DatiDDT/DataDDT"), (std::vector<std::string>{"2026-03-09", "2026-03-08"}));
  EXPECT_EQ(texts(x, "//DatiDDT/RiferimentoNumeroLinea"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(texts(x, "//DatiTrasporto/DatiAnagraficiVettore/IdFiscaleIVA/IdCodice"),
            std::vector<std::string>{"01122334455"});
  EXPECT_EQ(texts(x, "//DatiTrasporto/NumeroColli"), std::vector<std::string>{"3"});
  EXPECT_EQ(texts(x, "//DatiTrasporto/Descrizione"), std::vector<std::string>{"SCATOLE"});
  EXPECT_EQ(texts(x, "//DatiTrasporto/DataOraRitiro"), std::vector<std::string>{"2026-03-10T08:30:00"});
  expectSoundBooks();
}

// The same invoice is checked again with the external xmllint tool against the same schema file.
TEST_F(WarehouseLines, XmllintAcceptsTheGoodsInvoice) {
  KOB_NEEDS_XMLLINT("fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
  const std::string xml = goodsInvoice();
  ASSERT_FALSE(xml.empty());
  // Zero means the tool accepted the file. On failure the XML is printed.
  EXPECT_EQ(kob::test::xmllint(xml, "fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"), 0) << xml;
}

// With the warehouse off, the two lines come from the two journal VAT lines. No transport or
// delivery-note data is written.
TEST_F(WarehouseLines, WithTheWarehouseOffTheLinesComeFromTheJournal) {
  KOB_NEEDS_SCHEMA();
  rt.service<Variables>().setPublic("MAGA", yes(false));
  const std::string xml = goodsInvoice();
  ASSERT_FALSE(xml.empty());
  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  EXPECT_EQ(texts(x, "//DettaglioLinee/Descrizione"),
            (std::vector<std::string>{"RICAVI DA VENDITE", "RICAVI DA VENDITE"}));
  EXPECT_TRUE(texts(x, "//DatiTrasporto/NumeroColli").empty());
  EXPECT_TRUE(texts(x, "//DatiDDT/NumeroDDT").empty());
}

// Company 777 still reads the goods rows even with the switch off. The row's SCONTO entry text is
// appended to the article name, and no note link is written.
TEST_F(WarehouseLines, CompanySevenSevenSevenReadsTheGoodsRowsWithTheirPaymentTermAndNoNote) {
  KOB_NEEDS_SCHEMA();
  rt.service<Variables>().setPublic("MAGA", yes(false));
  rt.service<Variables>().setPublic("CODAZ", txt("777"));
  put("tabe", {{"TIPO", "P"}, {"CODICE", "Z01"}, {"DESCR", "BONIFICO 30 GG"}});
  xml::Document x;
  ASSERT_TRUE(shortInvoice(x, "Z01"));
  // The description is the article name plus the "P" table text for Z01.
  EXPECT_EQ(texts(x, "//DettaglioLinee/Descrizione"), std::vector<std::string>{"VITI INOX BONIFICO 30 GG"});
  EXPECT_EQ(texts(x, "//DettaglioLinee/CodiceArticolo/CodiceValore"), std::vector<std::string>{"ART1"});
  EXPECT_TRUE(texts(x, "//DatiDDT/NumeroDDT").empty());
  // The package count comes from the transport record that shortInvoice writes.
  EXPECT_EQ(texts(x, "//DatiTrasporto/NumeroColli"), std::vector<std::string>{"2"});
  expectSoundBooks();
}

// Under the default company, the same row keeps only the article name and links its note.
TEST_F(WarehouseLines, OtherCompaniesKeepTheArticleNameAndLinkTheNote) {
  KOB_NEEDS_SCHEMA();
  put("tabe", {{"TIPO", "P"}, {"CODICE", "Z01"}, {"DESCR", "BONIFICO 30 GG"}});
  xml::Document x;
  ASSERT_TRUE(shortInvoice(x, "Z01"));
  EXPECT_EQ(texts(x, "//DettaglioLinee/Descrizione"), std::vector<std::string>{"VITI INOX"});
  EXPECT_EQ(texts(x, "//DatiDDT/NumeroDDT"), std::vector<std::string>{"000001"});
  expectSoundBooks();
}

// The fund article ART3 points to account 230101, which table entry U/030 names as the fund
// account. Its row therefore turns into DatiCassaPrevidenziale rather than a line.
TEST_F(WarehouseLines, AFundArticleRowGivesItsCreditOnTheContributionBase) {
  KOB_NEEDS_SCHEMA();
  // Sets the contribution rate to 4.00.
  setting("103", "TC22", "4.00");
  tableCode("U", "030", "CONTRIBUTO CASSA", "230101");
  put("pdc", {{"CODICE", "230101"}, {"DENOMI", "CONTRIBUTO INTEGRATIVO"}});
  appendAsIs("art", {{"CODICE", txt("ART3")}, {"DENOMI", txt("CONTRIBUTO")}, {"CPARTV", txt("230101")}});
  // The base typed in the invoice, not the amount divided by the rate.
  rt.service<Variables>().setPublic("LORDO", num(1500.00));
  xml::Document x;
  ASSERT_TRUE(shortInvoice(x, "", 40.00));
  EXPECT_EQ(texts(x, "//DatiCassaPrevidenziale/ImportoContributoCassa"), std::vector<std::string>{"40.00"});
  // Dividing 40 by 4% would give 1000, but the expected base is the 1500 set in LORDO.
  EXPECT_EQ(texts(x, "//DatiCassaPrevidenziale/ImponibileCassa"), std::vector<std::string>{"1500.00"});
  // The fund row is not listed among the lines. Only ART1 remains.
  EXPECT_EQ(texts(x, "//DettaglioLinee/CodiceArticolo/CodiceValore"), std::vector<std::string>{"ART1"});
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::fatturapa
