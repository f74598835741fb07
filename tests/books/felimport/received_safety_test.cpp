// Received files that must never cost data or the program: a second file of
// a registered purchase (one body, and a body of a two-body file) leaves the
// stored file untouched; files of 3 GB and 100 GB and a package expanding
// to hundreds of MB are refused in bounded memory; a signed file is taken
// only when its signature verifies; the VAT is the file's summary per rate;
// dates, encodings, rates and messages as the file states them. The checker
// of the books runs after every scenario that writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_paths.h"
#include "books/felimport/invoice_facts.h"
#include "books/invoices/invoice_lent.h"
#include "books/journal/balance.h"
#include "books/felimport/candidate_scan.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/purchase_import.h"
#include "books/felimport/zip_unpack.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/invoice_read.h"
#include "books/invoices/received_invoice.h"
#include "books/withholding/withholding_module.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/handmade_invoices.h"
#include "tests/support/memory_peak.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::felimport::test {
namespace {

// Every scenario uses the same company, a withholding form and a TGSTARCCONTO that always confirm,
// and public dates for 10 February (MDATA) and 1 February (MDACCO).
class ReceivedSafety : public FelImportTest {
 protected:
  ReceivedSafety() {
    setCompany(kCompanyVat, "03533590174");
    rt.service<invoices::InvoiceLent>().withholdingForm = {"VRITEN",
                                                           [](Runtime&, Args&) { return Value::logical(true); }};
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    rt.service<Variables>().setPublic("MDATA", Value::date(day(2, 10)));
    rt.service<Variables>().setPublic("MDACCO", Value::date(day(2, 1)));
  }

  // Scans the inbox with the import's own settings. Foreign files are never erased, so the tests
  // can check that every file is left in place. An empty `acceptSigner` is the default when no
  // signer question is expected.
  ScanResult scan(std::function<bool(const std::string&, const std::string&)> acceptSigner = {}) {
    ScanSettings s = PurchaseImport(rt).settings(inbox);
    s.eraseForeign = [](const std::string&) { return false; };
    s.acceptSigner = std::move(acceptSigner);
    return CandidateScan(rt, s).run(FileSelection::invoiceFiles(rt, inbox));
  }
  static std::set<std::string> listed(const ScanResult& r) {
    std::set<std::string> out;
    // A body of a multi-body file is listed as "name#body", for example
    // "IT01234567890_FPR03.xml#2". A one-body file is listed by its bare name.
    for (const Candidate& c : r.entries) out.insert(c.fileName + (c.bodies > 1 ? "#" + std::to_string(c.body) : ""));
    return out;
  }
  static bool said(const ScanResult& r, const std::string& text) {
    // Matches any notice that contains `text`, so a test can check part of a long message.
    return std::any_of(r.notices.begin(), r.notices.end(),
                       [&](const std::string& n) { return n.find(text) != std::string::npos; });
  }

  // Body `body` of the inbox file `name` registered as the import does it:
  // the form filled, the rows built, the purchase saved with its file.
  invoices::SaveResult registerBody(const std::string& name, size_t body, size_t bodies, bool asTyped = false) {
    Candidate c;
    c.fileName = name;
    c.body = body;
    c.bodies = bodies;
    // Dismisses the messages `fill` may show. The form is filled from the candidate, which sets
    // the variables read below.
    acceptMessages(10);
    EXPECT_TRUE(PurchaseImport(rt).fill(inbox, c));
    select("mov");
    // PREPRIGAV builds the rows of the body that `fill` left in NCORPOFEL.
    EXPECT_TRUE(ok("PREPRIGAV", {rt.service<Variables>().value("NCORPOFEL")}));
    backend->clearScript();
    invoices::InvoiceHeader h = header('A', "A", "", day(2, 10));
    h.partyCode = rt.service<Variables>().text("MCODICE");
    h.supplierNumber = trimmed(rt.service<Variables>().text("CNUMFAT"));
    h.supplierDate = rt.service<Variables>().value("MDDOCUM").asDate();
    // Without `asTyped` the header keeps `header`'s own total and withholding. With it they are
    // the values the form computed from the file, as a user's save would take them.
    if (asTyped) {
      // The header's total and withholding as the form holds them.
      const invoices::InvoiceHeader typed = invoices::EditorState::header(rt);
      h.total = typed.total;
      h.withholding = typed.withholding;
      h.withholdingRow = typed.withholdingRow;
    }
    acceptMessages(4);
    // Saves the rows and the received file exactly as the editor holds them.
    invoices::SaveResult saved = saveNew(h, invoices::EditorState::lines(rt), invoices::EditorState::receivedFile(rt));
    backend->clearScript();
    return saved;
  }
  // The stored file of the register's "A" entry of the last purchase saved.
  std::string storedFile() {
    // Finds the register record of the purchase last saved. Zero means no entry.
    const uint32_t record = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber);
    EXPECT_NE(record, 0u);
    dbf::WorkArea& fel = area("fel");
    EXPECT_TRUE(fel.goTo(record));
    // Joins content and name, so one comparison covers both.
    return fel.text("FILEXML") + "|" + fel.text("NOMEFILE");
  }
  void changedCopy(const std::string& name, const std::string& as) {
    // Gives a file that differs from the original only in its descriptions: a different file for
    // the same invoice.
    putChanged(name, as, "<Descrizione>", "<Descrizione>ALTRA ");
  }
};

TEST_F(ReceivedSafety, ASecondFileOfARegisteredInvoiceIsADuplicateAndTheStoredFileStays) {
  KOB_NEEDS_SHARED_DATA();
  putShared("IT05979361218_004.xml");
  // Registers body 1 of 1, the first time this invoice is seen.
  ASSERT_TRUE(registerBody("IT05979361218_004.xml", 1, 1).ok());
  const std::string before = storedFile();
  changedCopy("IT05979361218_004.xml", "IT05979361218_904.xml");
  ScanResult r = scan();
  // The changed copy is not offered. It is counted as a duplicate and not attached.
  EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(r.duplicates, std::vector<std::string>{"IT05979361218_904.xml"});
  EXPECT_TRUE(r.attached.empty());
  EXPECT_TRUE(said(r, "Il file IT05979361218_904.xml riguarda la fattura"));
  EXPECT_TRUE(said(r, "con il file IT05979361218_004.xml"));
  EXPECT_EQ(storedFile(), before);  // byte for byte
  EXPECT_TRUE(fs::exists(inbox + "IT05979361218_904.xml"));
  expectSoundBooks();
}

TEST_F(ReceivedSafety, ABodyOfATwoBodyFileAlreadyRegisteredIsSaidAndSkipped) {
  KOB_NEEDS_SHARED_DATA();
  putShared("IT01234567890_FPR03.xml");
  ASSERT_TRUE(registerBody("IT01234567890_FPR03.xml", 1, 2).ok());
  const std::string before = storedFile();
  changedCopy("IT01234567890_FPR03.xml", "IT01234567890_FPR93.xml");
  ScanResult r = scan();
  // Body 1 of both files is already registered and is left out. Body 2 of each is still offered.
  EXPECT_EQ(listed(r), (std::set<std::string>{"IT01234567890_FPR03.xml#2", "IT01234567890_FPR93.xml#2"}));
  EXPECT_TRUE(said(r, "Il file IT01234567890_FPR93.xml contiene 2 fatture:\nla fattura n. 123 (1/2)"));
  EXPECT_EQ(storedFile(), before);
  EXPECT_TRUE(fs::exists(inbox + "IT01234567890_FPR93.xml"));
  expectSoundBooks();
}

using kob::testing::inChild;

TEST_F(ReceivedSafety, HugeFilesAreRefusedBeforeReadingInBoundedMemory) {
  for (const auto& [name, size] : {std::pair<std::string, uintmax_t>{"IT05979361218_3GB.xml", 3ull << 30},
                                   {"IT05979361218_100GB.xml.p7m", 100ull << 30}}) {
    put(name, "");
    // Extends the empty file to the full size without writing, so the scan sees the size while no
    // data is read.
    fs::resize_file(inbox + name, size);  // sparse: no disk used
  }
  const auto start = std::chrono::steady_clock::now();
  // Runs the scan in a child process. The child's exit status reports the result and its peak
  // memory is measured apart from the test's.
  const auto [status, peakMb] = inChild([&] {
    ScanResult r = scan();
    // Both files must be hidden with the 64 MB notice and nothing offered. The 200 MB and 20
    // second bounds below show the files were not read.
    return r.entries.empty() && r.hidden.size() == 2 &&
           said(r, "Il file IT05979361218_3GB.xml supera il limite di 64 MB: non viene letto.") &&
           said(r, "Il file IT05979361218_100GB.xml.p7m supera il limite di 64 MB: non viene letto.");
  });
  EXPECT_EQ(status, 0);
  EXPECT_LT(peakMb, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // The refused files stay in the inbox.
  EXPECT_EQ(inboxFiles().size(), 2u);  // left where they are
}

// Signed files of base64 padding alone, or padding where it cannot stand,
// are read as what they are: not an envelope, left out with the reason; the
// scan goes on to the sound file beside them.
TEST_F(ReceivedSafety, SignedFilesOfBase64PaddingAreLeftOutWithTheirReason) {
  // The first file is padding alone. The second has padding between otherwise valid base64 lines.
  put("IT01879020517_PAD.xml.p7m", "====");
  put("IT01879020517_PAD2.xml.p7m", "TQ==\n====\nTWFu");
  put("IT01879020517_OK.xml", invoice("K1", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"),
                                      "12.20"));
  ScanResult r = scan();
  // Only the sound invoice beside them is offered. Each padded file gets the no-XML reason and
  // stays in the inbox.
  EXPECT_EQ(listed(r), std::set<std::string>{"IT01879020517_OK.xml"});
  for (const char* name : {"IT01879020517_PAD.xml.p7m", "IT01879020517_PAD2.xml.p7m"}) {
    EXPECT_TRUE(said(r, std::string("Errore in lettura del file ") + name + ":\n" + einvoice::kNoXmlInEnvelope)) << name;
    EXPECT_TRUE(fs::exists(inbox + name)) << name;
  }
}

// A package of `count` entries of `mb` MB each, written a piece at a time.
void largePackage(const std::string& path, int count, int mb) {
  // Writes with minizip one entry after another, 1 MB of zeros at a time, so building the package
  // never needs a whole entry in memory.
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  const std::string piece(1 << 20, '\0');
  for (int i = 0; i < count; ++i) {
    zip_fileinfo info{};
    const std::string name = "IT05979361218_B" + std::to_string(i) + ".xml";
    // Deflate at level 1 with zero bytes compresses very well: 12 entries of 60 MB, 720 MB in all,
    // fit under 5 MB, as the assertion below requires.
    ASSERT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1), ZIP_OK);
    for (int m = 0; m < mb; ++m) ASSERT_EQ(zipWriteInFileInZip(z, piece.data(), static_cast<unsigned>(piece.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
  }
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

TEST_F(ReceivedSafety, APackageOfManyLargeEntriesIsRefusedInBoundedMemory) {
  const std::string zip = dir + "/large.zip";
  largePackage(zip, 12, 60);
  ASSERT_LT(fs::file_size(zip), 5u << 20);
  const auto start = std::chrono::steady_clock::now();
  const auto [status, peakMb] = inChild([&] {
    // Unpacks into the in-memory folder "mem:". The package must be refused for its expanded size
    // before any entry is written.
    UnpackReport r = ZipUnpack::unpack(rt, zip, "mem:");
    const bool refused = !r.opened && r.openProblem.find("archivio troppo grande una volta estratto") != std::string::npos;
    const bool nothingLeft = r.written.empty() && rt.service<files::FileSystem>().list("mem:", "*.xml").empty();
    // Prints what went wrong, so a failure in the child leaves a trace.
    if (!refused || !nothingLeft) std::fprintf(stderr, "refused %d left %d: %s\n", refused, nothingLeft, r.openProblem.c_str());
    return refused && nothingLeft;
  });
  EXPECT_EQ(status, 0);
  EXPECT_LT(peakMb, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(ReceivedSafety, ZipAndParseErrorsKeepTheirReasonInItalian) {
  // Both codes map to fixed Italian texts.
  EXPECT_EQ(zipErrorText(-103), "archivio zip danneggiato o non valido");
  EXPECT_EQ(zipErrorText(-105), "contenuto danneggiato (controllo CRC non superato)");
  const std::string whole = invoice("T1", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"), "12.20");
  // Cutting the text at half its length leaves the XML unclosed, which must be reported as a
  // truncated file.
  put("IT01879020517_TRUNC.xml", whole.substr(0, whole.size() / 2));
  // A document with a DTD must be refused with its own reason, not read.
  put("IT01879020517_DTD.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>");
  put("IT01879020517_EBCDIC.xml", "<?xml version=\"1.0\" encoding=\"EBCDIC-IT\"?><a/>");
  ScanResult r = scan();
  // \xE8 is the Latin-1 byte for "è" in the expected message.
  EXPECT_TRUE(said(r, "Errore in lettura del file IT01879020517_TRUNC.xml:\nIl file XML non \xE8 leggibile: file troncato"));
  EXPECT_TRUE(said(r, "Errore in lettura del file IT01879020517_DTD.xml:\nIl file XML contiene una dichiarazione di tipo"));
  EXPECT_TRUE(said(r, "IT01879020517_EBCDIC.xml:\nIl file XML usa la codifica EBCDIC-IT, non gestita."));
}

TEST_F(ReceivedSafety, DatesAreReadAsXsDatesAndImpossibleOnesRefused) {
  const std::string lines = xmlLine(1, "10.00", "22.00"), sum = summary("22.00", "10.00", "2.20");
  // The "+01:00" and "Z" suffixes must be accepted. The day stays as written: 2026-01-18+01:00 is
  // still 18 January.
  put("IT01879020517_TZ.xml", invoice("T1", "2026-01-18+01:00", lines, sum, "12.20"));
  put("IT01879020517_Z.xml", invoice("T2", "2026-01-19Z", lines, sum, "12.20"));
  // 30 February is refused with the date as written, and the file stays in the inbox.
  put("IT01879020517_FEB30.xml", invoice("T3", "2026-02-30", lines, sum, "12.20"));
  ScanResult r = scan();
  EXPECT_EQ(listed(r), (std::set<std::string>{"IT01879020517_TZ.xml", "IT01879020517_Z.xml"}));
  ASSERT_FALSE(r.entries.empty());
  EXPECT_EQ(r.entries.front().invoiceDate, day(1, 18));
  EXPECT_TRUE(said(r, "La data della fattura nel file IT01879020517_FEB30.xml ('2026-02-30') non \xE8 valida."));
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_FEB30.xml"));
}

TEST_F(ReceivedSafety, TheDeclaredEncodingIsHonouredAndNamesAreUpperCased) {
  // "Società Latina" in ISO-8859-1 bytes, a town with an umlaut.
  std::string text = invoice("L1", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"), "12.20",
                             "Societ\xE0 Latina srl", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  // Puts a name with a non-ASCII byte into the town, to check that the parsed text keeps the
  // file's bytes.
  text.replace(text.find("ROMA</Comune>"), 4, "M\xFCnchen");
  put("IT01879020517_LAT.xml", text);
  ScanResult r = scan();
  ASSERT_EQ(r.entries.size(), 1u);
  // The supplier name is upper-cased byte by byte in Latin-1, accented letters included.
  EXPECT_EQ(r.entries.front().supplier, "SOCIET\xC0 LATINA SRL");
  EXPECT_EQ(upperText("M\xFCnchen \xE9t\xE9"), "M\xDCNCHEN \xC9T\xC9");
  einvoice::XmlDocument doc;
  std::string problem;
  ASSERT_TRUE(doc.parse(text, problem)) << problem;
  // The town read from the parsed document is not upper-cased.
  EXPECT_EQ(einvoice::textAt(doc, "Sede/Comune").value_or(""), "M\xFCnchen");
}

TEST_F(ReceivedSafety, TheVatOfEachRateIsTheFilesSummary) {
  std::string ten, many;
  // Ten lines of 1.01 at 22 % give 0.2222 each, rounded 0.22, so 2.20 by rows. The summary says
  // 2.22.
  for (int i = 1; i <= 10; ++i) ten += xmlLine(i, "1.01", "22.00");
  // 2000 lines of 0.01 at 22 % round to 0.00 each, yet the summary says 4.40.
  for (int i = 1; i <= 2000; ++i) many += xmlLine(i, "0.01", "22.00");
  put("IT01879020517_V10.xml", invoice("V10", "2026-01-10", ten, summary("22.00", "10.10", "2.22"), "12.32"));
  put("IT01879020517_V2K.xml", invoice("V2K", "2026-01-11", many, summary("22.00", "20.00", "4.40"), "24.40"));
  for (const auto& [name, vat] : {std::pair<std::string, int64_t>{"IT01879020517_V10.xml", 222},
                                  {"IT01879020517_V2K.xml", 440}}) {
    SCOPED_TRACE(name);
    const invoices::SaveResult saved = registerBody(name, 1, 1);
    EXPECT_TRUE(saved.ok());
    int64_t rowVat = 0;
    for (const invoices::VatLine& l : invoices::EditorState::lines(rt)) rowVat += Cents::of(l.vat).count();
    // The row VAT must add up to the summary's figure (222 and 440 cents), not to what the rows
    // give alone.
    EXPECT_EQ(rowVat, vat);
    EXPECT_TRUE(fs::exists(inbox + "acquisite/" + name));
  }
  expectSoundBooks();
}

TEST_F(ReceivedSafety, ARateWithoutItsOwnCodeIsLeftToTheUser) {
  acceptMessages(1);
  // 21.5 % has no code, so "000" is returned and the user is told.
  EXPECT_EQ(invoices::ReceivedInvoice::rateToVatCode(rt, 21.5), "000");
  EXPECT_TRUE(sawText("Nessun codice IVA con aliquota 21.50%"));
  backend->clearScript();
  // 22 % maps to " 22", a three-character code with a leading space.
  EXPECT_EQ(invoices::ReceivedInvoice::rateToVatCode(rt, 22), " 22");
}

TEST_F(ReceivedSafety, AReverseChargeSelfInvoiceSaysTheUserMustChooseItsType) {
  std::string text = invoice("R1", "2026-01-10", xmlLine(1, "100.00", "22.00"), summary("22.00", "100.00", "22.00"),
                             "122.00");
  // Turns the document type into TD17, the only change to the invoice.
  text.replace(text.find("TD01"), 4, "TD17");
  put("IT01879020517_TD17.xml", text);
  Candidate c;
  c.fileName = "IT01879020517_TD17.xml";
  acceptMessages(6);
  ASSERT_TRUE(PurchaseImport(rt).fill(inbox, c));
  EXPECT_TRUE(sawText("Documento di tipo TD17: integrazione o autofattura in inversione contabile."));
}

// The enumeration values of a simple type of the FatturaPA schema, in order.
std::vector<std::string> schemaValues(const std::string& type) {
  // A missing schema file gives empty text, and so an empty list that the test below reports.
  const fs::path xsd = fs::path(KOB_SHARED_DIR) / "schemas" / "fatturapa" / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
  const std::string text = fs::exists(xsd) ? einvoice::test::readFile(xsd.string()) : std::string();
  std::vector<std::string> out;
  // A text search, not an XML parse: a type that is not found gives an empty list.
  const size_t start = text.find("<xs:simpleType name=\"" + type + "\"");
  if (start == std::string::npos) return out;
  const size_t end = text.find("</xs:simpleType>", start);
  const std::string tag = "<xs:enumeration value=\"";
  // Once no tag is left, `find` gives npos, which is larger than `end`, so the loop stops inside
  // the simpleType.
  for (size_t p = text.find(tag, start); p < end; p = text.find(tag, p + 1))
    out.push_back(text.substr(p + tag.size(), text.find('"', p + tag.size()) - p - tag.size()));
  return out;
}

// Every fund kind of the schema, with and without a withholding, and every
// withholding kind, beside an ENASARCO fund subject to it and alone: the
// proposal balances and saves, the withholding row holds the file's
// withholding and other withholding, and the books stay sound.
TEST_F(ReceivedSafety, EveryFundAndWithholdingKindSavesAsTheFileStates) {
  const std::vector<std::string> funds = schemaValues("TipoCassaType"), kinds = schemaValues("TipoRitenutaType");
  KOB_REQUIRE_OUTSIDE(!funds.empty() && !kinds.empty(), "the FatturaPA schema is missing");
  EXPECT_EQ(funds.size(), 22u);
  EXPECT_EQ(kinds.size(), 6u);
  withholding::registerWithholding(rt);
  // The withholding form confirmed as proposed.
  rt.service<invoices::InvoiceLent>().withholdingForm = {"VRITEN", [](Runtime&, Args&) { return Value::logical(true); }};
  struct Case {
    std::string fund;
    bool fundWithheld;
    std::string kind;
  };
  // Each fund appears twice: alone, and with an RT01 withholding where only TC07 is itself
  // withheld. Each withholding kind appears beside a withheld TC07 fund and alone. That makes 22·2
  // + 6·2 = 56 cases.
  std::vector<Case> cases;
  for (const std::string& f : funds) {
    cases.push_back({f, false, ""});
    cases.push_back({f, f == "TC07", "RT01"});
  }
  for (const std::string& k : kinds) {
    cases.push_back({"TC07", true, k});
    cases.push_back({"", false, k});
  }
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "W" + std::to_string(++n);
    SCOPED_TRACE(number + " " + c.fund + (c.fundWithheld ? " SI " : " ") + c.kind);
    const std::string name = "IT01879020517_" + number + ".xml";
    put(name, withheldInvoice(number, c.fund, c.fundWithheld, c.kind));
    // Saved as typed, so the form's withholding total and row are the ones stored.
    const invoices::SaveResult saved = registerBody(name, 1, 1, true);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(fs::exists(inbox + "acquisite/" + name));
    const std::optional<invoices::StoredInvoice> stored = invoices::InvoiceRead::read(rt, "A ", lastNumber);
    ASSERT_TRUE(stored);
    // There is one withholding record exactly when the file has a withholding kind.
    ASSERT_EQ(stored->header.withholdingRecords.size(), c.kind.empty() ? 0u : 1u);
    if (c.kind.empty()) continue;
    dbf::WorkArea& mov = area("mov");
    ASSERT_TRUE(mov.goTo(stored->header.withholdingRecords.front()));
    // RT01 and RT02 are expected as 200.00 in AVERE. Every other kind is expected as 40.00 in IVA.
    const bool own = c.kind == "RT01" || c.kind == "RT02";
    EXPECT_EQ(Cents::of(mov.number("AVERE")).count(), own ? 20000 : 0);
    EXPECT_EQ(Cents::of(mov.number("IVA")).count(), own ? 0 : 4000);
    // The kind letter is the fifth character of SCONTO.
    const std::string kindLetter = mov.text("SCONTO").substr(4, 1);
    // The other withholding's kind, else the fund's (ENASARCO beside an
    // other withholding), else "S".
    const char* expected = c.kind == "RT03" || c.fund == "TC22" ? "I"
                           : c.kind == "RT04" || (c.fund == "TC07" && !own) ? "E"
                                                                           : "S";
    EXPECT_EQ(kindLetter, expected);
  }
  expectSoundBooks();
}

// Adds signing through the openssl program found on PATH. The test requires it and is reported
// when it is absent.
class SignedFiles : public ReceivedSafety {
 protected:
  void SetUp() override {
    ReceivedSafety::SetUp();
    openssl = kob::testing::findInPath("openssl");
  }
  // The shared invoice signed by a throwaway key and certificate.
  std::string sign(const std::string& plainName) {
    const std::string tmp = dir + "/keys";
    fs::create_directories(tmp);
    int rc = -1;
    // A self-signed key and certificate valid for two days. Its common name is the signer the
    // question must show.
    kob::testing::runProgram({openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Firma di Prova",
                              "-days", "2", "-keyout", tmp + "/key.pem", "-out", tmp + "/cert.pem"},
                             rc);
    EXPECT_EQ(rc, 0);
    // `-nodetach` keeps the invoice inside the DER envelope, so the file can be read and the
    // signature checked from the envelope alone.
    kob::testing::runProgram({openssl, "cms", "-sign", "-nodetach", "-binary", "-outform", "DER", "-in",
                              einvoice::test::receivedFolder() + plainName, "-signer", tmp + "/cert.pem", "-inkey",
                              tmp + "/key.pem", "-out", tmp + "/signed.p7m"},
                             rc);
    EXPECT_EQ(rc, 0);
    return einvoice::test::readFile(tmp + "/signed.p7m");
  }
  std::string openssl;
};

TEST_F(SignedFiles, AnUntrustedSignatureIsTakenAfterTheQuestionAndATamperedOneRefused) {
  KOB_NEEDS_SHARED_DATA();
  KOB_REQUIRE_OUTSIDE(!openssl.empty(), "openssl is not on PATH");
  const std::string envelope = sign("IT05979361218_004.xml");
  ASSERT_FALSE(envelope.empty());
  put("IT05979361218_S04.xml.p7m", envelope);
  std::string tampered = envelope;
  // Changes one byte of the embedded invoice, so the content no longer matches the signature.
  const size_t at = tampered.find("VIALE ROMA");
  ASSERT_NE(at, std::string::npos);
  tampered[at] = 'W';
  put("IT05979361218_T04.xml.p7m", tampered);

  std::vector<std::string> asked;
  // Records every signer question and accepts it. Only the file whose signature verifies may be
  // asked about.
  ScanResult r = scan([&](const std::string& name, const std::string& signer) {
    asked.push_back(name + ":" + signer);
    return true;
  });
  EXPECT_EQ(asked, std::vector<std::string>{"IT05979361218_S04.xml.p7m:Firma di Prova"});
  EXPECT_EQ(listed(r), std::set<std::string>{"IT05979361218_S04.xml.p7m"});
  EXPECT_TRUE(said(r, "La firma del file IT05979361218_T04.xml.p7m non \xE8 valida"));
  EXPECT_FALSE(einvoice::SignedEnvelope::isSigned(tampered));
  // The tampered envelope yields no invoice. The sound one holds its own invoice and not another.
  EXPECT_FALSE(einvoice::SignedEnvelope::invoiceXml(tampered));
  EXPECT_TRUE(einvoice::SignedEnvelope::holdsInvoice(envelope, einvoice::test::received("IT05979361218_004.xml")));
  EXPECT_FALSE(einvoice::SignedEnvelope::holdsInvoice(envelope, einvoice::test::received("IT05979361218_005.xml")));

  // Through the screens: the question names the signer; No leaves the file out.
  fs::remove(inbox + "IT05979361218_T04.xml.p7m");
  // The messages are dismissed with their defaults, so the signer question is answered No.
  acceptMessages(4);
  // With the only signed file refused, the gather returns false and the file stays in the inbox.
  EXPECT_FALSE(PurchaseImport(rt).gather());
  EXPECT_TRUE(sawText("ATTENZIONE: FIRMA NON VERIFICATA"));
  EXPECT_TRUE(sawText("Firma di Prova"));
  EXPECT_TRUE(fs::exists(inbox + "IT05979361218_S04.xml.p7m"));

  // Taken after the question, its register entry says the signature is not verified.
  ASSERT_TRUE(registerBody("IT05979361218_S04.xml.p7m", 1, 1).ok());
  const uint32_t record = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber);
  ASSERT_NE(record, 0u);
  ASSERT_TRUE(area("fel").goTo(record));
  // The register entry's description records that the signature was not verified.
  EXPECT_EQ(trimmed(area("fel").text("DESCR")), einvoice::kUnverifiedSignature);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
