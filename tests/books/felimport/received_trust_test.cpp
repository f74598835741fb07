// What a received file says of itself is not taken on its word: the signer's
// name is shown on one line in the program's code page and trusted only
// through the certificates of FELCERTIFICATI for signing; the metadata
// file's hash must be the file's; an element's text is read whole across
// comments and CDATA; a second invoice of a file with the same number is
// named and its file kept; file names that are not the exchange system's
// are stored under a plain, unique name and said; texts are read in the
// encoding libxml2 reads, anything else refused by name or position. The
// checker of the books runs after every scenario that writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_encoding.h"
#include "books/felimport/candidate_scan.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/purchase_import.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/invoice_lent.h"
#include "platform/core/cents.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/handmade_invoices.h"
#include "tests/books/invoices/screen_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::felimport::test {
namespace {

// A plain invoice of 10.00 + 2.20 VAT numbered `number`.
std::string plain(const std::string& number, const std::string& date = "2026-01-10") {
  return invoice(number, date, xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"), "12.20");
}

// The invoice with its body repeated, the copy numbered `second` and worth
// 20.00 + 4.40.
std::string twoBodies(const std::string& first, const std::string& second) {
  std::string text = plain(first);
  const size_t from = text.find("<FatturaElettronicaBody>"), to = text.find("</FatturaElettronicaBody>") + 25;
  std::string body = text.substr(from, to - from);
  body.replace(body.find("<Numero>" + first), 8 + first.size(), "<Numero>" + second);
  for (const auto& [a, b] : {std::pair<std::string, std::string>{"10.00", "20.00"}, {"2.20", "4.40"}, {"12.20", "24.40"}})
    for (size_t at = body.find(">" + a + "<"); at != std::string::npos; at = body.find(">" + a + "<", at + 1))
      body.replace(at + 1, a.size(), b);
  return text.insert(to, body);
}

// The exchange system's metadata file of the invoice `name` with `hash`.
std::string metadata(const std::string& name, const std::string& hash) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:MetadatiInvioFile xmlns:ns2=\"http://ivaservizi."
         "agenziaentrate.gov.it/docs/xsd/fatture/messaggi/v1.0\"><IdentificativoSdI>4444</IdentificativoSdI><NomeFile>" +
         name + "</NomeFile><Hash>" + hash + "</Hash><CodiceDestinatario>0000000</CodiceDestinatario>"
         "<Formato>FPR12</Formato><TentativiInvio>1</TentativiInvio><MessageId>1</MessageId></ns2:MetadatiInvioFile>";
}

template <class Base>
class TrustOver : public FelImportOver<Base> {
 protected:
  using FelImportOver<Base>::rt;
  using FelImportOver<Base>::inbox;

  void prepare() {
    this->setCompany(kCompanyVat, "03533590174");
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    Variables& v = rt.template service<Variables>();
    v.setPublic("MDATA", Value::date(this->day(2, 10)));
    v.setPublic("MDACCO", Value::date(this->day(2, 1)));
  }
  ScanResult scan(std::function<bool(const std::string&, const std::string&)> acceptSigner = {}) {
    ScanSettings s = PurchaseImport(rt).settings(inbox);
    s.eraseForeign = [](const std::string&) { return false; };
    s.acceptSigner = std::move(acceptSigner);
    return CandidateScan(rt, s).run(FileSelection::invoiceFiles(rt, inbox));
  }
  static std::set<std::string> listed(const ScanResult& r) {
    std::set<std::string> out;
    for (const Candidate& c : r.entries) out.insert(c.fileName + (c.bodies > 1 ? "#" + std::to_string(c.body) : ""));
    return out;
  }
  static bool said(const ScanResult& r, const std::string& text) {
    return std::any_of(r.notices.begin(), r.notices.end(),
                       [&](const std::string& n) { return n.find(text) != std::string::npos; });
  }
  // What a register entry stores as its file's name, by the document's number.
  std::string storedName(const std::string& number) {
    const uint32_t record = einvoice::FelRegister::recordOf(rt, "A", "A ", number);
    EXPECT_NE(record, 0u);
    dbf::WorkArea& fel = this->area("fel");
    return fel.goTo(record) ? trimmed(fel.text("NOMEFILE")) : std::string();
  }
};

class ReceivedTrust : public TrustOver<invoices::test::InvoiceTest> {
 protected:
  ReceivedTrust() {
    prepare();
    rt.service<invoices::InvoiceLent>().withholdingForm = {"VRITEN",
                                                           [](Runtime&, Args&) { return Value::logical(true); }};
  }
  // Body `body` of the inbox file `name` filled and saved as the import does.
  invoices::SaveResult registerBody(const std::string& name, size_t body = 1, size_t bodies = 1) {
    Candidate c;
    c.fileName = name;
    c.body = body;
    c.bodies = bodies;
    acceptMessages(10);
    EXPECT_TRUE(PurchaseImport(rt).fill(inbox, c));
    select("mov");
    EXPECT_TRUE(ok("PREPRIGAV", {rt.service<Variables>().value("NCORPOFEL")}));
    backend->clearScript();
    invoices::InvoiceHeader h = header('A', "A", "", day(2, 10));
    h.partyCode = rt.service<Variables>().text("MCODICE");
    h.supplierNumber = trimmed(rt.service<Variables>().text("CNUMFAT"));
    h.supplierDate = rt.service<Variables>().value("MDDOCUM").asDate();
    acceptMessages(4);
    invoices::SaveResult saved = saveNew(h, invoices::EditorState::lines(rt), invoices::EditorState::receivedFile(rt));
    backend->clearScript();
    return saved;
  }
};

class ReceivedTrustScreen : public TrustOver<invoices::test::InvoiceScreens> {
 protected:
  void SetUp() override {
    TrustOver<invoices::test::InvoiceScreens>::SetUp();
    prepare();
  }
  // F7 in a new purchase, the first line of the list, the messages
  // acknowledged (`messages`), F10 on the header and on the VAT grid.
  void importFirstAndSave(int notices, int messages) {
    openDocument("A", "", "10022026");
    backend->key(key::kF7);
    for (int i = 0; i < notices; ++i) backend->key(key::kEnter);
    backend->key(key::kEnter);  // the list: the first invoice
    for (int i = 0; i < messages; ++i) backend->key(key::kEnter);
    backend->key(key::kF10);
    backend->key(key::kF10);
    backend->key(key::kEsc);
    run();
    backend->clearScript();
  }
};

// ---- The signer and the trust in it ----

class SignedTrust : public ReceivedTrust {
 protected:
  void SetUp() override {
    ReceivedTrust::SetUp();
    openssl = kob::testing::findInPath("openssl");
    keys = dir + "/keys/";
    fs::create_directories(keys);
  }
  void TearDown() override {
    ::unsetenv("SSL_CERT_FILE");
    ReceivedTrust::TearDown();
  }
  // A self-signed certificate `name` (cert and key in the keys folder) with
  // the subject's common name `cn` and the extra extension `ext`.
  void certificate(const std::string& name, const std::string& cn, const std::string& ext = "") {
    std::vector<std::string> args{openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-utf8", "-subj", "/CN=" + cn,
                                  "-days", "2", "-keyout", keys + name + ".key", "-out", keys + name + ".pem"};
    if (!ext.empty()) args.insert(args.end(), {"-addext", ext});
    int rc = -1;
    kob::testing::runProgram(args, rc);
    ASSERT_EQ(rc, 0);
  }
  // `text` signed with the certificate `name`.
  std::string sign(const std::string& name, const std::string& text) {
    std::ofstream(keys + "in.xml", std::ios::binary) << text;
    int rc = -1;
    kob::testing::runProgram({openssl, "cms", "-sign", "-nodetach", "-binary", "-outform", "DER", "-in", keys + "in.xml",
                              "-signer", keys + name + ".pem", "-inkey", keys + name + ".key", "-out", keys + "out.p7m"},
                             rc);
    EXPECT_EQ(rc, 0);
    return einvoice::test::readFile(keys + "out.p7m");
  }
  void trust(const std::string& path) { rt.settings().others["FELCERTIFICATI"] = Value::text(path); }
  std::string openssl, keys;
};

TEST_F(SignedTrust, TheSignersNameIsOneLineOfTheProgramsCodePageInTheQuestion) {
  KOB_REQUIRE_OUTSIDE(!openssl.empty(), "openssl is not on PATH");
  certificate("forged", "Rossi\nFIRMA VERIFICATA - certificato attendibile \\/ premere S\xC3\xAC");
  put("IT01879020517_F1.xml.p7m", sign("forged", plain("F1")));
  const einvoice::Signature s = einvoice::SignedEnvelope::verify(einvoice::test::readFile(inbox + "IT01879020517_F1.xml.p7m"),
                                                                 einvoice::SignedEnvelope::trustFile(rt));
  EXPECT_EQ(s.state, einvoice::Signature::State::Untrusted);
  EXPECT_EQ(s.signer, "Rossi FIRMA VERIFICATA - certificato attendibile / premere S\xEC");

  // Through the import: the question names the signer on one line, in
  // quotes; No leaves the file where it is and out of the list.
  acceptMessages(4);
  EXPECT_FALSE(PurchaseImport(rt).gather());
  EXPECT_TRUE(sawText("ATTENZIONE: FIRMA NON VERIFICATA"));
  EXPECT_TRUE(sawText("\"Rossi FIRMA VERIFICATA - certificato attendibile / premere S\xC3\xAC\""));
  for (const Screen& sc : backend->snapshots)
    for (int r = 0; r < sc.rows(); ++r) {
      const std::string row = sc.rowText(r);
      if (row.find("FIRMA VERIFICATA -") != std::string::npos) {
        EXPECT_NE(row.find("\"Rossi"), std::string::npos) << row;
      }
      EXPECT_EQ(row.find("S\xC3\x83\xC2\xAC"), std::string::npos) << row;  // never the UTF-8 bytes read as 1252
    }
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_F1.xml.p7m"));
  EXPECT_EQ(einvoice::FileNames::shown("a\r\nb\xC2\xA7" "c\x7F"), "a b c");
}

TEST_F(SignedTrust, OnlyTheCertificatesOfTheSettingTrustAndOnlyForSigning) {
  KOB_REQUIRE_OUTSIDE(!openssl.empty(), "openssl is not on PATH");
  certificate("signer", "Firmatario Qualificato");
  certificate("web", "www.esempio.it", "extendedKeyUsage=serverAuth");
  const std::string bySigner = sign("signer", plain("Q1")), byWeb = sign("web", plain("Q2"));
  using State = einvoice::Signature::State;
  struct Case {
    const char* what;
    std::string systemStore, setting;
    const std::string& envelope;
    State expected;
  };
  const Case cases[] = {
      {"the system's store names the signer, the setting is empty", keys + "signer.pem", "", bySigner, State::Untrusted},
      {"the setting names the signer", "", keys + "signer.pem", bySigner, State::Verified},
      {"the setting names a folder holding the signer", "", keys, bySigner, State::Verified},
      {"the setting names another certificate", "", keys + "web.pem", bySigner, State::Untrusted},
      {"the setting names a web server's certificate", keys + "web.pem", keys + "web.pem", byWeb, State::Untrusted},
      {"the setting names a file that is not there", "", keys + "none.pem", bySigner, State::Untrusted},
  };
  // A folder of certificates is looked up by their hashed names.
  int rc = -1;
  kob::testing::runProgram({openssl, "rehash", keys}, rc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.systemStore.empty()) {
      ::unsetenv("SSL_CERT_FILE");
    } else {
      ::setenv("SSL_CERT_FILE", c.systemStore.c_str(), 1);
    }
    trust(c.setting);
    const einvoice::Signature s = einvoice::SignedEnvelope::verify(c.envelope, einvoice::SignedEnvelope::trustFile(rt));
    EXPECT_EQ(s.state, c.expected);
  }

  // Through the import: a signer the setting trusts is taken without a
  // question; one it does not is asked about.
  ::setenv("SSL_CERT_FILE", (keys + "web.pem").c_str(), 1);
  trust(keys + "signer.pem");
  put("IT01879020517_Q1.xml.p7m", bySigner);
  put("IT01879020517_Q2.xml.p7m", byWeb);
  std::vector<std::string> asked;
  ScanResult r = scan([&](const std::string& name, const std::string&) {
    asked.push_back(name);
    return false;
  });
  EXPECT_EQ(asked, std::vector<std::string>{"IT01879020517_Q2.xml.p7m"});
  EXPECT_EQ(listed(r), std::set<std::string>{"IT01879020517_Q1.xml.p7m"});
  ASSERT_TRUE(registerBody("IT01879020517_Q1.xml.p7m").ok());
  const uint32_t record = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber);
  ASSERT_TRUE(area("fel").goTo(record));
  EXPECT_EQ(trimmed(area("fel").text("DESCR")), "");  // verified: no mark
  expectSoundBooks();
}

// ---- The metadata file's hash ----

TEST_F(ReceivedTrust, AMetadataFileWhoseHashIsNotTheFilesStopsTheImport) {
  const std::string good = plain("H1"), other = plain("H2");
  put("IT01879020517_HA001.xml", good);
  put("IT01879020517_HA001_MT_001.xml", metadata("IT01879020517_HA001.xml", einvoice::sha256Hex(other)));
  put("IT01879020517_HB001.xml", other);
  put("IT01879020517_HB001_MT_001.xml", metadata("IT01879020517_HB001.xml", upperAscii(einvoice::sha256Hex(other))));
  ScanResult r = scan();
  EXPECT_EQ(listed(r), std::set<std::string>{"IT01879020517_HB001.xml"});
  EXPECT_TRUE(said(r, "Il file dei metadati IT01879020517_HA001_MT_001.xml indica per la fattura IT01879020517_HA001.xml"
                      "\nl'impronta SHA-256 " + einvoice::sha256Hex(other) + "\nma il file ha l'impronta " +
                          einvoice::sha256Hex(good)));
  ASSERT_FALSE(r.entries.empty());
  EXPECT_EQ(r.entries.front().sdiId, "4444");

  // Through the import: the notice is shown, and the file chosen anyway
  // (its metadata file given) is refused before anything is written.
  acceptMessages(3);
  EXPECT_TRUE(PurchaseImport(rt).gather());
  EXPECT_TRUE(sawText("ma il file ha l'impronta " + einvoice::sha256Hex(good)));
  backend->clearScript();
  Candidate c;
  c.fileName = "IT01879020517_HA001.xml";
  c.metaPath = inbox + "IT01879020517_HA001_MT_001.xml";
  acceptMessages(2);
  EXPECT_FALSE(PurchaseImport(rt).fill(inbox, c));
  EXPECT_TRUE(sawText("l'impronta SHA-256 " + einvoice::sha256Hex(other)));
  EXPECT_TRUE(sawText("La fattura non viene acquisita."));
  EXPECT_EQ(trimmed(rt.service<Variables>().text("CFELXML")), "");
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_HA001.xml"));
  expectSoundBooks();
}

// ---- The whole text of an element ----

TEST_F(ReceivedTrust, AnElementsTextIsReadWholeAcrossCommentsAndCdata) {
  std::string text = plain("N12-<!-- -->A7");
  text.replace(text.find("<ImportoTotaleDocumento>12.20"), 29, "<ImportoTotaleDocumento>1<!-- x -->2.20");
  text.replace(text.find(kCompanyVat), 11, "802133<!-- -->30584");
  text.replace(text.find("PROVE SRL"), 9, "<![CDATA[PROVE]]> S<!---->RL");
  put("IT01879020517_C1.xml", text);
  ScanResult r = scan();
  ASSERT_EQ(r.entries.size(), 1u);  // the company's: the VAT number read whole
  EXPECT_EQ(r.entries.front().number, "N12-A7");
  EXPECT_EQ(Cents::of(r.entries.front().total).count(), 1220);
  EXPECT_EQ(r.entries.front().supplier, "PROVE SRL");
  ASSERT_TRUE(registerBody("IT01879020517_C1.xml").ok());
  EXPECT_EQ(trimmed(rt.service<Variables>().text("CNUMFAT")), "N12-A7");
  EXPECT_EQ(Cents::of(rt.service<Variables>().value("MTOTFT").asNumber()).count(), 1220);
  xml::Document d;
  ASSERT_TRUE(d.load_string("<a>2<!-- -->5.00</a>"));
  EXPECT_EQ(einvoice::elementText(d.first_child()), "25.00");
  ASSERT_TRUE(d.load_string("<a><b>x<![CDATA[<y>]]>z</b></a>"));
  EXPECT_EQ(einvoice::elementText(d.first_child()), "x<y>z");
  expectSoundBooks();
}

// ---- Encodings ----

std::string utf16(const std::string& utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = static_cast<unsigned char>(utf8[i]);
    size_t len = cp < 0x80 ? 1 : cp < 0xE0 ? 2 : 3;
    if (len == 2) cp = ((cp & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
    if (len == 3) cp = ((cp & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
    i += len;
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

TEST_F(ReceivedTrust, TextsAreReadInTheEncodingLibxml2ReadsAndTheRestRefusedByName) {
  const std::string decl16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
  const std::string accented = invoice("E1", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"),
                                       "12.20", "Societ\xC3\xA0 Sedici", decl16);
  put("IT01879020517_E16LE.xml", utf16(accented, true));
  std::string be = accented;
  be.replace(be.find("<Numero>E1"), 10, "<Numero>E2");
  put("IT01879020517_E16BE.xml", utf16(be, false));
  // ISO-8859-15: the euro sign is 0xA4, "à" 0xE0.
  std::string latin9 = invoice("E3", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"), "12.20",
                               "Euro \xA4 Societ\xE0", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>");
  put("IT01879020517_E15.xml", latin9);
  // Latin-1 bytes in a text said to be UTF-8.
  const std::string lying = invoice("E4", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"),
                                    "12.20", "SOCIET\xC0 LATINA");
  put("IT01879020517_E8.xml", lying);
  put("IT01879020517_EX.xml", plain("E5").replace(30, 5, "X-NONE"));
  ScanResult r = scan();
  EXPECT_EQ(listed(r), (std::set<std::string>{"IT01879020517_E16LE.xml", "IT01879020517_E16BE.xml",
                                              "IT01879020517_E15.xml"}));
  for (const Candidate& c : r.entries) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(c.supplier, c.fileName == "IT01879020517_E15.xml" ? "EURO \x80 SOCIET\xC0" : "SOCIET\xC0 SEDICI");
    EXPECT_EQ(Cents::of(c.total).count(), 1220);
  }
  EXPECT_TRUE(said(r, "IT01879020517_E8.xml:\nIl file XML non \xE8 leggibile: testo non valido nella codifica UTF-8 "
                      "(posizione " + std::to_string(lying.find('\xC0')) + ")."));
  EXPECT_TRUE(said(r, "IT01879020517_EX.xml:\nIl file XML usa la codifica X-NONE, non gestita."));
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_E8.xml"));
  ASSERT_TRUE(registerBody("IT01879020517_E16LE.xml").ok());
  EXPECT_EQ(trimmed(rt.service<Variables>().text("CNUMFAT")), "E1");

  struct Case {
    std::string bytes;
    size_t invalidAt;
  };
  for (const Case& c : {Case{"abc", std::string::npos}, Case{"a\xC3\xA0", std::string::npos}, Case{"ab\xE0", 2},
                        Case{"\xC0\x80", 0}, Case{"x\xED\xA0\x80", 1}, Case{"\xF4\x90\x80\x80", 0},
                        Case{"\xF0\x9F\x98\x80!", std::string::npos}, Case{"\xE2\x82", 0}})
    EXPECT_EQ(einvoice::XmlEncoding::invalidUtf8(c.bytes), c.invalidAt) << c.bytes;
  expectSoundBooks();
}

// ---- A second invoice of a file with the same number ----

TEST_F(ReceivedTrustScreen, ASecondBodyWithTheSameNumberIsNamedAndItsFileNeverErased) {
  put("IT01879020517_D0001.xml", twoBodies("D1", "D1"));
  // F7: the second body is named, the first registered.
  importFirstAndSave(1, 1);
  EXPECT_TRUE(sawText("la fattura n. D1 (2/2) ha lo stesso numero della fattura (1/2)"));
  EXPECT_FALSE(saved("A", "000001").empty());
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_D0001.xml"));
  // Again: nothing left to offer, the body still named, the file kept.
  open();
  ScanResult r = scan();
  EXPECT_TRUE(r.entries.empty());
  EXPECT_TRUE(said(r, "(2/2) ha lo stesso numero della fattura (1/2)"));
  EXPECT_TRUE(r.erased.empty());
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_D0001.xml"));
  backend->clearScript();
  acceptMessages(2);
  EXPECT_FALSE(PurchaseImport(rt).gather());
  EXPECT_TRUE(sawText("e non pu\xC3\xB2 essere registrata: non viene proposta."));
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_D0001.xml"));
  expectSoundBooks();
}

// ---- Names ----

TEST_F(ReceivedTrustScreen, ANameThatIsNotTheExchangeSystemsIsStoredPlainAndUniqueAndSaid) {
  put("IT01879020517_a\\..\\back.xml", plain("B1"));
  fs::create_directories(inbox + "acquisite");
  put("acquisite/back.xml", "anything");
  importFirstAndSave(0, 2);  // the missing metadata, the new name
  EXPECT_TRUE(sawText("la fattura viene registrata con il file IT01879020517_a_._back.xml."));
  EXPECT_FALSE(saved("A", "000001").empty());
  EXPECT_EQ(einvoice::test::readFile(inbox + "acquisite/back.xml"), "anything");
  EXPECT_TRUE(fs::exists(inbox + "acquisite/IT01879020517_a_._back.xml"));
  open();
  EXPECT_EQ(storedName("000001"), "IT01879020517_a_._back.xml");
  expectSoundBooks();
}

TEST_F(ReceivedTrust, LongControlAndAccentedNamesAreStoredUniqueWithinTheField) {
  const std::string stem = "IT01879020517_" + std::string(42, 'L');
  struct Case {
    std::string file, number, stored;
  };
  const Case cases[] = {
      {stem + "1.xml", "L1", stem.substr(0, 46) + ".xml"},  // 61 characters
      {stem + "2.xml", "L2", stem.substr(0, 44) + "_1.xml"},
      {"IT01879020517_\x01\nctl.xml", "K1", "IT01879020517___ctl.xml"},
      {"Societ\xC3\xA0 \xC3\xBC.xml", "U1", "Societa_u.xml"},
      {"IT01879020517_00001.xml", "X1", "IT01879020517_00001.xml"},  // the exchange system's: kept
      {"77_IT01879020517_00002.xml.p7m", "", "77_IT01879020517_00002.xml.p7m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.number.empty()) {
      EXPECT_TRUE(einvoice::FileNames::exchangeName(c.file, 50));
      continue;
    }
    put(c.file, plain(c.number));
    ASSERT_TRUE(registerBody(c.file).ok());
    EXPECT_EQ(rt.service<Variables>().text("CFELXML"), inbox + c.stored);
    EXPECT_EQ(storedName(lastNumber), c.stored);
    EXPECT_LE(c.stored.size(), 50u);
    EXPECT_TRUE(fs::exists(inbox + "acquisite/" + c.stored));
    EXPECT_FALSE(fs::exists(inbox + c.file));
    if (c.stored != c.file) {
      EXPECT_TRUE(sawText("la fattura viene registrata con il file " + c.stored));
    }
    backend->clearScript();
  }
  // The list shows a name in the program's code page.
  put("Societ\xC3\xA0 bis.xml", plain("U2"));
  ScanResult r = scan();
  ASSERT_EQ(r.entries.size(), 1u);
  Gathered g{inbox, r.entries};
  backend->key(key::kEsc);
  EXPECT_FALSE(PurchaseImport(rt).choose(g));
  EXPECT_TRUE(sawText("Societ\xC3\xA0 bis.xml"));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
