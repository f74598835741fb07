// Annulments and rectifications of an invoice-data file already sent: the
// agency's identifier read from a receipt of its message schema (CDATA
// included), the invoices listed by position, the annulment and the
// rectification files passing the official schema.
#include <gtest/gtest.h>

#include "books/vatcomm/df_amend.h"
#include "books/vatcomm/dati_fattura.h"
#include "tests/books/vat/xmllint_check.h"
#include "tests/books/vatcomm/df_receipt.h"

namespace kob::vatcomm {
namespace {

// A local name for the shared receipt, whose IDFile is wrapped in CDATA.
const std::string& kReceipt = kDfReceipt;

TEST(DfAmendments, TheReceiptGivesTheFileIdentifier) {
  // Checked against the message schema only when that schema is present, and the rest of the test
  // runs either way.
  if (::kob::test::schemaAvailable("datifattura/DatiFatturaMessaggiv2.0.xsd")) {
    EXPECT_EQ(::kob::test::xmllint(kReceipt, "datifattura/DatiFatturaMessaggiv2.0.xsd"), 0);
  }
  EXPECT_EQ(DfAmendments::fileId(kReceipt), std::optional<std::string>("123456789012345"));
  // A receipt with no IDFile gives no identifier, and so does one whose IDFile is an entity
  // reference declared in a DOCTYPE.
  EXPECT_FALSE(DfAmendments::fileId("<EsitoFile><Esito>ES01</Esito></EsitoFile>"));
  EXPECT_FALSE(DfAmendments::fileId("<!DOCTYPE x [<!ENTITY e \"1\">]><EsitoFile><IDFile>&e;</IDFile></EsitoFile>"));
}

// Every purchase has the same supplier, registration date 2021-03-04 and document date 2021-03-01;
// only the number, code and amounts vary.
DftRow purchase(const char* number, const char* code, double taxable, double tax) {
  DftRow r;
  r.party = "F000010";
  r.sconto = "      ";
  r.date = Date::fromYmd(2021, 3, 4);
  r.documentDate = Date::fromYmd(2021, 3, 1);
  r.type = "A ";
  r.number = number;
  r.code = code;
  r.cls = 'A';
  r.account = "600101";
  r.taxable = Cents::of(taxable);
  r.tax = Cents::of(tax);
  return r;
}

// One supplier for any key and nature N2.1 for every code; representative and leftOut are not set,
// and the progressive given is the first for every side.
DfSources sources(int progressive) {
  DfSources s;
  s.party = [](const std::string&) {
    DfParty p;
    p.kind = "F";
    p.code = "000010";
    p.vatNumber = "FR12345678901";
    p.nation = "FR";
    p.countryCode = "FR";
    p.name = "FOURNITURES DE PARIS";
    p.address = {"RUE DE RIVOLI 10", "", "PARIS", "", "FR"};
    return std::optional(p);
  };
  s.nature = [](const std::string&, const std::string&) { return std::optional<std::string>("N2.1"); };
  s.firstProgressive = [progressive](char) { return progressive; };
  return s;
}

DfCompany company() {
  DfCompany c;
  c.vatNumber = c.fiscalCode = c.declarant = "01234567897";
  c.name = "ROSSI SRL";
  c.address = {"VIA ROMA 1", "20100", "MILANO", "MI", "IT"};
  return c;
}

TEST(DfAmendments, InvoicesAreListedByPosition) {
  const DfResult r = DatiFattura::build({purchase("000010", " 22  ", 100, 22), purchase("000011", " 22  ", 50, 11)},
                                        company(), 2021, '3', sources(1));
  ASSERT_TRUE(r.ok()) << r.message;
  const std::vector<DfInvoiceRef> list = DfAmendments::invoices(r.files.at(0).xml);
  ASSERT_EQ(list.size(), 2u);
  // The second invoice: position padded to four digits, TD01, the number with its type, and the
  // registration date 04/03/2021 rather than the document date.
  EXPECT_EQ(list[1].line(), "0002. TD01 A 000011 04/03/2021 ");
}

TEST(DfAmendments, AnnulmentsPassTheOfficialSchema) {
  KOB_NEEDS_XMLLINT(::kob::test::kDatiFatturaSchema);
  // An annulment takes the file key, the agency's identifier and a position; positions 2 and 0
  // both pass the schema.
  EXPECT_EQ(::kob::test::xmllint(DfAmendments::annulment("213F2", "123456789012345", 2), ::kob::test::kDatiFatturaSchema), 0);
  EXPECT_EQ(::kob::test::xmllint(DfAmendments::annulment("213F3", "123456789012345", 0), ::kob::test::kDatiFatturaSchema), 0);
}

TEST(DfAmendments, ARectificationPassesTheOfficialSchema) {
  // Two rows of invoice 000010, with codes 22 and N21, rectify position 1 of the identified file;
  // progressive 2 gives key "213F2".
  const DfResult r = DatiFattura::rectify({purchase("000010", " 22  ", 110, 24.2), purchase("000010", "N21  ", 10, 0)},
                                          company(), 2021, '3', sources(2), {"123456789012345", 1});
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.files.size(), 1u);
  const std::string xml = r.files[0].xml;
  EXPECT_EQ(r.files[0].key, "213F2");
  // Unlike a generated file, the rectification's own xml already carries Numero 0, and it has no
  // Deducibile element.
  EXPECT_NE(xml.find("<Numero>0</Numero>"), std::string::npos);
  EXPECT_EQ(xml.find("Deducibile"), std::string::npos);
  EXPECT_NE(xml.find("<Rettifica><IdFile>123456789012345</IdFile><Posizione>1</Posizione></Rettifica></DTR>"),
            std::string::npos)
      << xml;
  // The schema check comes last, so a missing xmllint skips only this check.
  KOB_NEEDS_XMLLINT(::kob::test::kDatiFatturaSchema);
  EXPECT_EQ(::kob::test::xmllint(xml, ::kob::test::kDatiFatturaSchema), 0) << xml;
}

TEST(DfAmendments, TheSixteenthFileIsRefusedByARectification) {
  // A rectification shares the limit: progressive 16 is refused with the same message.
  const DfResult r = DatiFattura::rectify({purchase("000010", " 22  ", 110, 24.2)}, company(), 2021, '3', sources(16),
                                          {"123456789012345", 1});
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message.find("Superato il numero massimo"), std::string::npos);
}

}  // namespace
}  // namespace kob::vatcomm
