// Files the exchange system accepts: each case a document the writer once
// produced wrongly (a PEC beside a real recipient code, a fund block
// withheld without withholding data, a regime or a payment reason the
// schema refuses, the intermediary left out, a credit note with negative
// amounts, a foreign recipient's code on a credit note). Every file written
// is validated against the official schema and passes the program's own
// pre-send checks; the enumerated codes of the writer are the schema's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_codes.h"
#include "books/fatturapa/fpa_writer.h"
#include "books/fatturapa/sdi_checks.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/fatturapa/fpa_source_fixture.h"
#include "tests/books/fatturapa/xsd_check.h"

namespace kob::fatturapa {
namespace {

using test::source;
using test::write;
using test::Written;

// A credit note of 1,000 + 220 VAT typed with the sign `typed`.
void creditNote(FpaSource& s, int typed) {
  // The sign is -1 in both variants. Typed 1 keeps 1000, 220 and 1220 positive; typed -1 makes
  // them -1000, -220 and -1220. Both must write the same positive figures.
  s.document.type = "NC";
  s.document.sign = -1;
  s.form.docType = "TD04";
  s.document.rows[0].journal.debit = Cents::of(1000 * typed);
  s.document.rows[0].journal.vat = Cents::of(220 * typed);
  s.document.total = 1220 * typed;
}

// A pension-fund contribution of 40 + VAT, withheld (INPS4).
void withheldFund(FpaSource& s) {
  // A copy of row 0 keeps its account, VAT code "22" and rate 22. Flagged as fund with 40 and 8.8
  // of VAT (22% of 40), it raises the total to 1220 + 48.8 = 1268.8, which the fund cases set.
  s.company.fundType = "TC22";
  s.company.fundRate = 4;
  SourceRow fund = s.document.rows[0];
  fund.journal.debit = Cents::of(40);
  fund.journal.vat = Cents::of(8.8);
  fund.fund = true;
  s.document.rows.push_back(fund);
  s.document.inps4 = 40;
}

// Withholding of 200 at 20%.
void withholding(FpaSource& s) {
  // The 200 withheld is 20% of the 1,000 taxable.
  s.document.withholding = true;
  s.document.ritacc = 200;
  s.document.malrit = 20;
}

// The source of the fixture changed by `change`, written.
void writeChanged(void (*change)(FpaSource&), Written& w) {
  // Each case starts from a fresh source(), so no change carries over to another case.
  FpaSource s = source();
  change(s);
  write(s, w);
}

// name becomes the test's suffix, change edits the source and expect checks the written file.
struct Case {
  const char* name;
  void (*change)(FpaSource&);
  void (*expect)(const Written&);
};

const Case kAccepted[] = {
    {"pec_only_with_code_0000000",
     [](FpaSource& s) { s.party.pec = "bianchi@pec.it"; },
     [](const Written& w) {
       // With a real recipient code set, the PEC is left out.
       EXPECT_EQ(w.at("//CodiceDestinatario"), "ABC1234");
       EXPECT_FALSE(w.has("//PECDestinatario"));
     }},
    {"pec_kept_beside_0000000",
     [](FpaSource& s) {
       s.party.pec = "bianchi@pec.it";
       s.party.recipientCode = "";
     },
     [](const Written& w) {
       // An empty recipient code is written as 0000000, with the PEC kept beside it.
       EXPECT_EQ(w.at("//CodiceDestinatario"), "0000000");
       EXPECT_EQ(w.at("//PECDestinatario"), "bianchi@pec.it");
     }},
    {"fund_withheld_only_with_withholding_data",
     [](FpaSource& s) {
       withheldFund(s);
       s.document.total = 1268.8;
     },
     [](const Written& w) {
       // The fund block is written, but without withholding data it has no Ritenuta.
       EXPECT_TRUE(w.has("//DatiCassaPrevidenziale"));
       EXPECT_FALSE(w.has("//Ritenuta"));
     }},
    {"fund_withheld_with_withholding_data",
     [](FpaSource& s) {
       withheldFund(s);
       withholding(s);
       s.document.total = 1268.8;
     },
     [](const Written& w) {
       // With withholding, the fund block says SI and the payment reason comes from the company,
       // "A".
       EXPECT_EQ(w.at("//DatiCassaPrevidenziale/Ritenuta"), "SI");
       EXPECT_EQ(w.at("//DatiRitenuta/CausalePagamento"), "A");
     }},
    {"two_character_payment_reason",
     [](FpaSource& s) {
       s.company.withholdingReason = "M2";
       withholding(s);
     },
     [](const Written& w) { EXPECT_EQ(w.at("//DatiRitenuta/CausalePagamento"), "M2"); }},
    {"intermediary_transmits_and_is_named",
     [](FpaSource& s) {
       s.company.intermediaryAccount = "000123";
       s.company.intermediaryVat = "07654321098";
       s.company.intermediaryName = "Servizi Telematici S.r.l.";
       s.company.email = "info@rossi.it";
     },
     [](const Written& w) {
       // The intermediary's VAT number serves as transmitter IdCodice and, in the third-party
       // block, as both IdCodice and CodiceFiscale. No transmitter contacts are written even with
       // an email set.
       EXPECT_EQ(w.at("//IdTrasmittente/IdCodice"), "07654321098");
       EXPECT_EQ(w.at("//TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici/IdFiscaleIVA/IdCodice"), "07654321098");
       EXPECT_EQ(w.at("//TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici/CodiceFiscale"), "07654321098");
       EXPECT_EQ(w.at("//TerzoIntermediarioOSoggettoEmittente//Denominazione"), "Servizi Telematici S.r.l.");
       EXPECT_FALSE(w.has("//ContattiTrasmittente"));
     }},
    {"credit_note_typed_positive",
     [](FpaSource& s) { creditNote(s, 1); },
     [](const Written& w) {
       EXPECT_EQ(w.at("//ImportoTotaleDocumento"), "1220.00");
       EXPECT_EQ(w.at("//DettaglioLinee/PrezzoTotale"), "1000.00");
       EXPECT_EQ(w.at("//DatiRiepilogo/Imposta"), "220.00");
     }},
    {"credit_note_typed_negative",
     [](FpaSource& s) { creditNote(s, -1); },
     [](const Written& w) {
       // A negatively typed credit note writes the same positive figures as a positively typed
       // one.
       EXPECT_EQ(w.at("//ImportoTotaleDocumento"), "1220.00");
       EXPECT_EQ(w.at("//DettaglioLinee/PrezzoTotale"), "1000.00");
       EXPECT_EQ(w.at("//DatiRiepilogo/ImponibileImporto"), "1000.00");
     }},
    {"foreign_recipient_on_a_credit_note",
     [](FpaSource& s) {
       creditNote(s, 1);
       s.party.nation = "DE";
       s.party.countryCode = "DE";
       s.party.vat = "123456789";
       s.party.province = "";
       s.party.pec = "mueller@example.de";
     },
     [](const Written& w) {
       // A foreign recipient gets XXXXXXX as its code, and the PEC is dropped even though it is
       // set.
       EXPECT_EQ(w.at("//CodiceDestinatario"), "XXXXXXX");
       EXPECT_FALSE(w.has("//PECDestinatario"));
     }},
    {"san_marino_on_a_credit_note",
     [](FpaSource& s) {
       creditNote(s, 1);
       s.party.nation = "SM";
       s.party.countryCode = "SM";
       s.party.province = "";
     },
     [](const Written& w) { EXPECT_EQ(w.at("//CodiceDestinatario"), "2R4GTO8"); }},
};

class Accepted : public ::testing::TestWithParam<Case> {};

// Each accepted case must leave no writer problems, no schema errors and no pre-send findings
// before its own expectations run.
TEST_P(Accepted, ValidAgainstTheSchemaAndThePreSendChecks) {
  KOB_NEEDS_SCHEMA();
  Written w;
  writeChanged(GetParam().change, w);
  EXPECT_EQ(w.problems, std::vector<std::string>{});
  EXPECT_EQ(einvoice::test::XsdCheck::errors(w.xml), "") << w.xml;
  EXPECT_EQ(SdiChecks::content(w.xml), std::vector<std::string>{}) << w.xml;
  GetParam().expect(w);
}

INSTANTIATE_TEST_SUITE_P(SdiAcceptance, Accepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// said is matched as a substring of the joined problems; an empty element means only the problem
// is checked.
struct RefusedCase {
  const char* name;
  void (*change)(FpaSource&);
  const char* said;     // in the writer's problems
  const char* element;  // the element whose value the schema refuses
  const char* value;
};

const RefusedCase kRefused[] = {
    {"regime_rf03", [](FpaSource& s) { s.document.headerVatRegime = "RF03"; }, "Regime fiscale", "RegimeFiscale",
     "RF03"},
    {"payment_reason_f",
     [](FpaSource& s) {
       s.company.withholdingReason = "F";
       withholding(s);
     },
     "Causale pagamento", "CausalePagamento", "F"},
    {"payment_reason_k",
     [](FpaSource& s) {
       s.company.withholdingReason = "K";
       withholding(s);
     },
     "Causale pagamento", "CausalePagamento", "K"},
    {"intermediary_without_its_identity", [](FpaSource& s) { s.company.intermediaryAccount = "000123"; },
     "intermediario", "", ""},
};

class RefusedCode : public ::testing::TestWithParam<RefusedCase> {};

// The writer refuses what the schema refuses, so no such file is stored.
TEST_P(RefusedCode, IsAProblemAsTheSchemaSays) {
  KOB_NEEDS_SCHEMA();
  Written w;
  writeChanged(GetParam().change, w);
  std::string all;
  for (const std::string& p : w.problems) all += p + "|";
  EXPECT_NE(all.find(GetParam().said), std::string::npos) << all;
  // The intermediary case has no element value to try against the schema, so it ends here.
  if (*GetParam().element == '\0') return;
  // Put where it belongs, the value fails the official schema too.
  FpaSource plain = source();
  plain.company.withholdingReason = "A";
  withholding(plain);
  Written ok;
  write(plain, ok);
  ASSERT_EQ(einvoice::test::XsdCheck::errors(ok.xml), "");
  xml::Node n = ok.doc.select_node((std::string("//") + GetParam().element).c_str()).node();
  ASSERT_FALSE(n.empty());
  n.text().set(GetParam().value);
  std::ostringstream out;
  ok.doc.save(out, "", xml::kRaw);
  EXPECT_NE(einvoice::test::XsdCheck::errors(out.str()), "");
}

INSTANTIATE_TEST_SUITE_P(SdiAcceptance, RefusedCode, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The writer's table of codes is the official schema's, type by type.
TEST(SdiAcceptance, TheCodeTableIsTheSchemasEnumerations) {
  KOB_NEEDS_SCHEMA();
  xml::Document xsd;
  ASSERT_TRUE(xsd.load_file(einvoice::test::XsdCheck::schemaPath().c_str()));
  std::map<std::string, std::vector<std::string>> fromSchema, fromTable;
  // Every top-level simpleType with at least one enumeration is keyed by its name, with its codes
  // in schema order.
  for (const xml::XPathNode& t : xsd.select_nodes("/*/*[local-name()='simpleType']")) {
    std::vector<std::string> codes;
    for (const xml::XPathNode& e : t.node().select_nodes(".//*[local-name()='enumeration']"))
      codes.push_back(e.node().attribute("value").value());
    if (!codes.empty()) fromSchema[t.node().attribute("name").value()] = codes;
  }
  for (const FpaCodes::List& l : FpaCodes::all()) fromTable[l.type] = l.codes;
  EXPECT_FALSE(fromSchema.empty());
  // Map equality needs the same type names and the same codes in the same order. The non-empty
  // check stops two empty maps from passing.
  EXPECT_EQ(fromTable, fromSchema);
}

TEST(SdiAcceptance, ThePreSendChecksNameTheRules) {
  // The file carries a six-character recipient code with a PEC beside it, and a line marked
  // Ritenuta SI with no withholding data.
  const std::string head =
      "<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\" versione=\"FPA12\"><FatturaElettronicaHeader>"
      "<DatiTrasmissione><FormatoTrasmissione>FPA12</FormatoTrasmissione><CodiceDestinatario>UFABCD</"
      "CodiceDestinatario>";
  const std::string pec = "<PECDestinatario>a@pec.it</PECDestinatario>";
  const std::string body =
      "</DatiTrasmissione></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
      "</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi><DettaglioLinee><Ritenuta>SI</Ritenuta>"
      "</DettaglioLinee></DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>";
  const std::vector<std::string> found = SdiChecks::beforeSending(head + pec + body, "IT1_00001.xml");
  // The three findings come back in this order: the 00426 rule, the 00415 rule, then the
  // signed-invoices message.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_NE(found[0].find("00426"), std::string::npos);
  EXPECT_NE(found[1].find("00415"), std::string::npos);
  EXPECT_NE(found[2].find("Acquisizione fatture firmate"), std::string::npos);
  // Without the PEC, the same file counts as unsigned by unsignedPublicAdmin.
  EXPECT_TRUE(SdiChecks::unsignedPublicAdmin(head + body));
}

}  // namespace
}  // namespace kob::fatturapa
