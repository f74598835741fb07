// The supplier of a received invoice created from the file: a natural
// person by a 16-character fiscal code, a body with an 11-character code
// and no VAT number, long names split, the municipality by name and then by
// postal code, the next free code, and payment data that never stop it.
#include <gtest/gtest.h>

#include "books/felimport/supplier_import.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "platform/core/text.h"
#include "vorlan/util/identifiers.h"

namespace kob::felimport::test {
namespace {

// Tries each last digit from 0 to 9 and returns the first 11-digit number util::isValidVatNumber
// accepts, or an empty string when none does, so the tests get valid VAT numbers from any 10-digit
// prefix.
std::string vatNumber(const std::string& first10) {
  for (char c = '0'; c <= '9'; ++c)
    if (util::isValidVatNumber(first10 + c)) return first10 + c;
  return {};
}

// Appends the check character util::fiscalCodeCheckChar computes for the first 15 characters,
// giving a 16-character fiscal code.
std::string withCheck(const std::string& first15) { return first15 + util::fiscalCodeCheckChar(first15); }

// One seller of the generated invoice; the default town and postal code match the first
// municipality row the fixture adds, so the municipality is found by name unless a test changes
// them.
struct Seller {
  std::string vat;          // "" none
  std::string fiscalCode;   // "" none
  std::string anagrafica;   // inside Anagrafica
  std::string town = "MILANO", postcode = "20100";
  std::string iban;
};

// Builds the smallest invoice the supplier import reads: the VAT block and the fiscal code only
// when set, the Anagrafica text as given, a fixed address and contacts, and payment data only when
// an IBAN is set.
std::string invoice(const Seller& s) {
  std::string x =
      "<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
      "<FatturaElettronicaHeader><CedentePrestatore><DatiAnagrafici>";
  if (!s.vat.empty()) x += "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + s.vat + "</IdCodice></IdFiscaleIVA>";
  if (!s.fiscalCode.empty()) x += "<CodiceFiscale>" + s.fiscalCode + "</CodiceFiscale>";
  x += "<Anagrafica>" + s.anagrafica + "</Anagrafica><RegimeFiscale>RF19</RegimeFiscale></DatiAnagrafici>"
       "<Sede><Indirizzo>Via Roma</Indirizzo><NumeroCivico>12</NumeroCivico><CAP>" + s.postcode +
       "</CAP><Comune>" + s.town + "</Comune><Provincia>MI</Provincia><Nazione>IT</Nazione></Sede>"
       "<Contatti><Telefono>02123456</Telefono><Email>a@b.it</Email></Contatti></CedentePrestatore>"
       "</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali/>";
  if (!s.iban.empty())
    x += "<DatiPagamento><CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05"
         "</ModalitaPagamento><ImportoPagamento>1.00</ImportoPagamento><IBAN>" + s.iban +
         "</IBAN></DettaglioPagamento></DatiPagamento>";
  return x + "</FatturaElettronicaBody></p:FatturaElettronica>";
}

class SupplierFromFile : public FelImportTest {
 protected:
  // Closes every area first because addCom opens the com table itself and then closes all areas
  // again; open() brings back the tables the tests use.
  SupplierFromFile() {
    areas().closeAll();
    addCom("015146", "MILANO", "20100");
    addCom("015147", "SEGRATE", "20090");
    open();
  }
  void addCom(const char* code, const char* name, const char* cap) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
    dbf::WorkArea* a = areas().find("com");
    ASSERT_TRUE(a->append(false));
    // fieldPos counts fields from 1 while put takes a 0-based index, hence the minus one here and
    // in every put of these tests.
    for (auto [f, v] : {std::pair{"CODICE", code}, {"COMUNE", name}, {"PROVINCIA", "MI"}, {"CAP", cap}, {"CODNAZ", "IT"}})
      a->put(a->fieldPos(f) - 1, txt(v));
    a->commit();
    a->unlock(0);
    areas().closeAll();
  }
  Ref<einvoice::XmlDocument> parse(const std::string& xml) {
    auto doc = makeRef<einvoice::XmlDocument>();
    std::string problem;
    // A parse failure is reported with its problem text, but the document is still returned so the
    // caller goes on and fails on its own checks.
    EXPECT_TRUE(doc->parse(xml, problem)) << problem;
    return doc;
  }
  // The created record's fields.
  std::map<std::string, std::string> created(const Seller& s, std::vector<std::string>* skipped = nullptr) {
    Ref<einvoice::XmlDocument> doc = parse(invoice(s));
    // create() writes the record; a non-empty message means the creation failed, and skipped lists
    // the parts of the file it left out.
    NewSupplier made = SupplierImport(rt, *doc).create();
    EXPECT_EQ(made.message, "");
    if (skipped) *skipped = made.skipped;
    std::map<std::string, std::string> out;
    dbf::WorkArea& ana = area("ana");
    ana.setOrder(1);
    // Suppliers are keyed by the kind letter F before the code; when the record is missing the map
    // stays empty and every later check compares against an empty string.
    if (!ana.seek(txt("F" + made.code), false, false)) return out;
    for (const char* f : {"CODICE", "RAGSOC", "ULTRAG", "PERSON", "PARIVA", "CODFIS", "CODCOM", "CAP", "CITTA", "INDIRI",
                          "TELEFO", "EMAIL", "REGFISC", "IBAN", "TIPPAG", "SCONTO"})
      out[f] = trimRight(ana.text(f));
    return out;
  }
};

TEST_F(SupplierFromFile, PersonsCompaniesAndLongNames) {
  const std::string vat1 = vatNumber("0123456789"), vat2 = vatNumber("0987654321");
  const std::string person = withCheck("RSSMRA80A01F205");
  const std::string body = vatNumber("9000000000");
  // A natural person: last name in RAGSOC, first name in ULTRAG.
  auto p = created({vat1, person, "<Nome>Mario</Nome><Cognome>Rossi</Cognome>"});
  // Names are stored in capitals; PERSON F marks a natural person, the case a 16-character fiscal
  // code selects.
  EXPECT_EQ(p["RAGSOC"], "ROSSI");
  EXPECT_EQ(p["ULTRAG"], "MARIO");
  EXPECT_EQ(p["PERSON"], "F");
  EXPECT_EQ(p["CODFIS"], person);
  EXPECT_EQ(p["PARIVA"], vat1);
  // The first supplier of an empty table gets code 000001; the next one created below gets 000002.
  EXPECT_EQ(p["CODICE"], "000001");
  // Street and house number from Sede are joined with a comma.
  EXPECT_EQ(p["INDIRI"], "VIA ROMA, 12");
  EXPECT_EQ(p["CODCOM"], "015146");
  EXPECT_EQ(p["TELEFO"], "02123456");
  EXPECT_EQ(p["REGFISC"], "RF19");
  // TIPPAG and SCONTO get these values although the file carries no payment data.
  EXPECT_EQ(p["TIPPAG"], "001");
  EXPECT_EQ(p["SCONTO"], "N");
  // A long company name split at 40 characters; the municipality by postal code.
  Seller longName{vat2, "", "<Denominazione>Societa' Cooperativa Agricola dei Produttori Riuniti Srl</Denominazione>"};
  // No municipality row is named SEGRATE CENTRO, so the lookup by name fails and postal code 20090
  // picks row 015147.
  longName.town = "SEGRATE CENTRO";
  longName.postcode = "20090";
  auto c = created(longName);
  // RAGSOC keeps the first 40 characters: SOCIETA' is 8, and with the spaces and following words
  // the cut falls right after PRODUT; the rest goes to ULTRAG.
  EXPECT_EQ(c["RAGSOC"], "SOCIETA' COOPERATIVA AGRICOLA DEI PRODUT");
  EXPECT_EQ(c["ULTRAG"], "TORI RIUNITI SRL");
  // G for a company with a VAT number and no fiscal code.
  EXPECT_EQ(c["PERSON"], "G");
  EXPECT_EQ(c["CODCOM"], "015147");
  EXPECT_EQ(c["CODICE"], "000002");
  // An 11-character fiscal code without a VAT number.
  auto e = created({"", body, "<Denominazione>Ente Morale</Denominazione>"});
  // E for an 11-character code without VAT number; the code passes the VAT check only because
  // vatNumber built it that way.
  EXPECT_EQ(e["PERSON"], "E");
  EXPECT_EQ(e["PARIVA"], "");
  EXPECT_EQ(e["CODFIS"], body);
  // The supplier is then found by its VAT identifier.
  Ref<einvoice::XmlDocument> again = parse(invoice({vat2, "", "<Denominazione>X</Denominazione>"}));
  // find() looks the supplier up by the VAT identifier in the file; value_or turns a miss into
  // none so the failure message shows it.
  EXPECT_EQ(SupplierImport(rt, *again).find().value_or("none"), "000002");
}

TEST_F(SupplierFromFile, PaymentDataNeverStopTheCreation) {
  auto good = created({vatNumber("0123456789"), "", "<Denominazione>Alfa</Denominazione>", "MILANO", "20100",
                       "IT60X0542811101000000123456"});
  EXPECT_EQ(good["IBAN"], "IT60X0542811101000000123456");
  // Each case pairs an IBAN with a piece of the skip message: check digits that fail, the IBAN
  // already stored on supplier 000001 above, and a string far too short.
  struct Case {
    const char* iban;
    const char* says;
  } cases[] = {{"IT00X0542811101000000123456", "non valido"},
               {"IT60X0542811101000000123456", "presente nell'anagrafica 000001"},
               {"XX", "non valido"}};
  // A VAT prefix of its own per case so every call creates a new supplier.
  const char* firsts[] = {"1111111111", "2222222222", "3333333333"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> skipped;
    auto s = created({vatNumber(firsts[i]), "", "<Denominazione>Beta</Denominazione>", "MILANO", "20100",
                      cases[i].iban}, &skipped);
    EXPECT_FALSE(s["CODICE"].empty()) << cases[i].iban;
    // The supplier is created without the IBAN, and exactly one skipped message says why.
    EXPECT_EQ(s["IBAN"], "") << cases[i].iban;
    ASSERT_EQ(skipped.size(), 1u) << cases[i].iban;
    EXPECT_NE(skipped[0].find(cases[i].says), std::string::npos) << skipped[0];
  }
}

TEST_F(SupplierFromFile, TheCodeAfterTheHighestOrTheFirstFree) {
  Ref<einvoice::XmlDocument> doc = parse(invoice({vatNumber("0123456789"), "", "<Denominazione>A</Denominazione>"}));
  SupplierImport s(rt, *doc);
  // With no suppliers yet the first code is 000001.
  EXPECT_EQ(s.nextCode(), "000001");
  for (const char* code : {"000001", "000002", "999999"}) {
    masterdata::PartyData p;
    p.kind = "F";
    p.code = code;
    p.name = "P" + std::string(code);
    p.vatNumber = vatNumber(std::string("55555") + code + std::string(10 - 5 - 6 + 5, '0')).substr(0, 11);
    // Each party gets a VAT number built from its own code, so no two share one.
    p.vatNumber = vatNumber("55" + std::string(code) + "00");
    ASSERT_EQ(masterdata::PartySave::save(rt, p).message, "") << code;
  }
  // After 000001, 000002 and 999999 there is no code above the highest, so the first free one,
  // 000003, is returned.
  EXPECT_EQ(s.nextCode(), "000003");
}

TEST(IbanCheck, WellFormedIbans) {
  EXPECT_TRUE(SupplierImport::ibanWellFormed("IT60X0542811101000000123456"));
  EXPECT_TRUE(SupplierImport::ibanWellFormed("GB82WEST12345698765432"));
  // Changing the check digits from 60 to 61 makes the IBAN fail; spaces and the empty string fail
  // too.
  EXPECT_FALSE(SupplierImport::ibanWellFormed("IT61X0542811101000000123456"));
  EXPECT_FALSE(SupplierImport::ibanWellFormed("IT60 X054 2811"));
  EXPECT_FALSE(SupplierImport::ibanWellFormed(""));
}

}  // namespace
}  // namespace kob::felimport::test
