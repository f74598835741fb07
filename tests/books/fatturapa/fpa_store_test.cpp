// Issued e-invoices in the register: numbering, storing, the refusal to
// overwrite a sent invoice, and the linked invoice read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/einvoice/einvoice_module.h"
#include "books/fatturapa/fatturapa_module.h"
#include "books/einvoice/fel_register.h"
#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_functions.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_writer.h"
#include "platform/lang/variables.h"
#include "books/einvoice/stored_memo.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "tests/support/write_fault.h"
#include "vorlan/data/document_writer.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::fatturapa {
namespace {

// Each test registers the einvoice and fatturapa functions on rt, then opens the fel register
// through NETAPRFILE, so every test starts with an open, empty fel work area.
class IssuedStore : public data::test::DataTest {
 protected:
  IssuedStore() {
    einvoice::registerEinvoice(rt);
    fatturapa::registerFatturapa(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  }
  // This dereferences the lookup without a check, so it holds only while fel is open. Tests that
  // close every area reopen fel before calling it.
  dbf::WorkArea& fel() { return *areas().find("fel"); }
  // Only the progressive and the XML vary. The VAT number 01234567890 and progressive 00001 give
  // the file name IT01234567890_00001.XML checked below.
  IssuedInvoice invoice(const std::string& prot, const std::string& xml) {
    IssuedInvoice i;
    i.progressive = prot;
    i.docType = "FV";
    i.docNumber = "000012";
    i.xml = xml;
    i.vatNumber = "01234567890";
    i.sentDate = Date::fromYmd(2026, 3, 10);
    i.note = "nota";
    return i;
  }
  ::testing::AssertionResult stored(const IssuedInvoice& i) {
    // The outcome becomes an AssertionResult, so a failed store prints its message.
    const common::Outcome out = FpaStore::store(rt, i);
    if (out.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out.message;
  }
};

TEST_F(IssuedStore, StoresRewritesAndRefusesASentInvoice) {
  // Numbering starts at "00001" on an empty register and follows the highest stored progressive.
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00001");
  ASSERT_TRUE(stored(invoice("00001", "<a/>")));
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00002");
  // Storing the same progressive again rewrites its record instead of appending one: the count
  // stays 1 and FILEXML now holds "<b/>".
  ASSERT_TRUE(stored(invoice("00001", "<b/>")));
  EXPECT_EQ(fel().table().recCount(), 1u);
  fel().goTo(1);
  // fieldPos is 1-based and get is 0-based, hence the -1. FILEXML holds the memo in stored form,
  // so it is expanded before comparing; a failed expand yields "" and fails the check.
  EXPECT_EQ(einvoice::StoredMemo::expand(fel().get(fel().fieldPos("FILEXML") - 1).textCopy()).value_or(""), "<b/>");
  EXPECT_EQ(trimmed(fel().get(fel().fieldPos("NOMEFILE") - 1).textCopy()), "IT01234567890_00001.XML");

  struct Case {
    const char* field;
    const char* value;
  } sentMarks[] = {{"TIPINV", "RC"}, {"TIPESI", "NE"}, {"IDFT", "123"}, {"PROTSDI", "999"}};
  // For each field the loop sets it alone, checks that sent() and store report kAlreadySent, then
  // blanks it again, so the next field starts from an unsent record.
  for (const Case& c : sentMarks) {
    fel().goTo(1);
    // Every write to the area takes the record lock before put and releases it after commit.
    ASSERT_TRUE(fel().lockRecord(1, true));
    fel().put(fel().fieldPos(c.field) - 1, txt(c.value));
    fel().commit();
    ASSERT_TRUE(fel().unlock(0));
    EXPECT_TRUE(FpaStore::sent(rt, "00001")) << c.field;
    const common::Outcome refused = FpaStore::store(rt, invoice("00001", "<c/>"));
    EXPECT_FALSE(refused.ok()) << c.field;
    EXPECT_EQ(refused.message, kAlreadySent);
    fel().goTo(1);
    ASSERT_TRUE(fel().lockRecord(1, true));
    fel().put(fel().fieldPos(c.field) - 1, txt(""));
    fel().commit();
    ASSERT_TRUE(fel().unlock(0));
  }
  fel().goTo(1);
  // After four refusals the XML is still "<b/>", so no refused store wrote anything.
  EXPECT_EQ(einvoice::StoredMemo::expand(fel().get(fel().fieldPos("FILEXML") - 1).textCopy()).value_or(""), "<b/>");
}

TEST_F(IssuedStore, TheLinkedInvoiceIsReadBackByItsSeparator) {
  // numberText joins the type "F " and the number. GETFATTURACOLLEGATA on the current fel record
  // splits them apart and returns [type, number, year, date], the year taken from Data.
  const std::string xml =
      "<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\"><FatturaElettronicaBody><DatiGenerali>"
      "<DatiFattureCollegate><IdDocumento>" + FpaBuilder::numberText("F ", "000003") +
      "</IdDocumento><Data>2025-11-04</Data></DatiFattureCollegate></DatiGenerali></FatturaElettronicaBody>"
      "</p:FatturaElettronica>";
  ASSERT_TRUE(stored(invoice("00001", xml)));
  fel().goTo(1);
  const Value v = call("GETFATTURACOLLEGATA");
  ASSERT_TRUE(v.isArray());
  EXPECT_EQ(v.asArray()->items[0].textCopy(), "F ");
  EXPECT_EQ(v.asArray()->items[1].textCopy(), "000003");
  EXPECT_EQ(v.asArray()->items[2].textCopy(), "2025");
  EXPECT_EQ(v.asArray()->items[3].asDate(), Date::fromYmd(2025, 11, 4));
  // A reference with no separator still gives type FV and number 000012.
  const Value legacy = linkedInvoiceOf("FV000012", "");
  EXPECT_EQ(legacy.asArray()->items[0].textCopy(), "FV");
  EXPECT_EQ(legacy.asArray()->items[1].textCopy(), "000012");
}

TEST_F(IssuedStore, TheNumberGoesOnFromLastYearsRegister) {
  // nextProgressive takes the highest progressive across the fel registers that are open.
  ASSERT_TRUE(stored(invoice("00137", "<a/>")));
  // Last year's register: this one moved to a folder of its own.
  ASSERT_TRUE(areas().closeAll());
  namespace fs = std::filesystem;
  // Every regular file whose name starts with "fel" is moved to old/, so the reopened fel is empty
  // and numbering restarts at 00001.
  fs::create_directory(fs::path(dir) / "old");
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string().rfind("fel", 0) == 0)
      fs::rename(e.path(), fs::path(dir) / "old" / e.path().filename());
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00001");
  std::string oldTable;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir) / "old"))
    if (e.path().extension() == ".dbf" || e.path().extension() == ".DBF") oldTable = e.path().string();
  ASSERT_NE(areas().use(oldTable, "oldfel", false, true), nullptr);
  // With last year's register open as oldfel, the next number is 137 + 1 = 00138.
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00138");
  // This year's numbers above last year's win.
  ASSERT_TRUE(stored(invoice("00200", "<b/>")));
  // The maximum of both registers is 200, so the next number is 00201.
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00201");
}

TEST_F(IssuedStore, AWriteFaultComesBackWithTheErrorRaised) {
  ASSERT_TRUE(areas().closeAll());
  // The "mem:" path reopens fel in memory, and the fault scope is aimed at that table's path.
  rt.settings().defaultPath = "mem:";
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  kob::testing::WriteFaultScope fault(rt, fel().table().path());
  const common::Outcome out = FpaStore::store(rt, invoice("00001", "<a/>"));
  // Ending the fault before the checks lets later writes through.
  fault.end();
  EXPECT_FALSE(out.ok());
  ASSERT_TRUE(out.error);
  // The outcome carries the raised error: subCode kWrite, exactly one raise, and untold() false.
  EXPECT_EQ(out.error->subCode, data::DocumentWriter::kWrite);
  EXPECT_EQ(fault.raised, std::vector<int>{data::DocumentWriter::kWrite});
  // rfind(prefix, 0) == 0 checks that the message starts with the prefix.
  EXPECT_EQ(out.message.rfind("Registrazione interrotta nell'archivio FEL", 0), 0u) << out.message;
  EXPECT_FALSE(out.untold());
  EXPECT_TRUE(backend->snapshots.empty());
}

// Every form field goes through the builder, the writer and the store. FELREADVARS then sets one
// FEL_ variable per field from the stored record.
TEST_F(IssuedStore, FelReadVarsRestoresEveryFieldOfAStoredInvoice) {
  FpaSource s;
  s.company.name = "Rossi";
  s.company.vat = "01234567890";
  s.party.kind = "G";
  s.party.name = "Bianchi";
  s.party.vat = "09876543210";
  s.document.type = "FV";
  s.document.number = "000012";
  s.document.date = Date::fromYmd(2026, 3, 10);
  SourceRow r;
  r.journal.debit = Cents::of(100);
  r.vatRate = 22;
  r.journal.vat = Cents::of(22);
  r.journal.vatCode = "22";
  s.document.rows = {r};
  s.document.total = 122;
  FormData& f = s.form;
  f.docType = "TD01";
  f.progressive = "00001";
  // The non-ASCII byte must come back unchanged, padded to 200.
  f.reason = "Causale \xE8 lunga";
  f.adminRef = "RIF-AMM-1";
  f.orderKind = "3";
  f.orderId = "CTR-9";
  f.orderDate = Date::fromYmd(2026, 1, 2);
  f.orderJob = "COMM1";
  f.cup = "CUP123";
  f.cig = "CIG456";
  f.conditions = "TP02";
  f.method = "MP08";
  f.amount = 122;
  f.iban = "IT60X0542811101000000123456";
  f.bic = "BPMOIT22XXX";
  f.attachmentName = "ore.pdf";
  f.attachmentBytes = "pdf";
  f.attachmentDescription = "Dettaglio";
  f.linkType = "FV";
  f.linkNumber = "000003";
  f.linkDate = Date::fromYmd(2026, 1, 15);
  std::vector<std::string> problems;
  const std::string xml = FpaWriter::write(FpaBuilder::build(s, problems), problems);
  ASSERT_TRUE(stored(invoice("00001", xml)));
  fel().goTo(1);
  rt.service<Variables>().assign("MTOTFT", Value::number(122, 12, 2));
  // The call returns logical true when the record was read.
  ASSERT_TRUE(call("FELREADVARS", {Value::logical(false)}).asLogical());
  auto var = [&](const char* name) { return rt.service<Variables>().find(name)->textCopy(); };
  // Text variables are padded to fixed widths (200, 20, 100, 15, 60, 100), while codes such as
  // TD01, TP02 and MP08 and the IBAN and BIC come back unpadded.
  EXPECT_EQ(var("FEL_CAUSALE"), padRight("Causale \xE8 lunga", 200));
  EXPECT_EQ(var("FEL_TIPDOC"), "TD01");
  EXPECT_EQ(var("FEL_RIFAMM"), padRight("RIF-AMM-1", 20));
  EXPECT_EQ(var("FEL_TIPORD"), "3");
  EXPECT_EQ(var("FEL_IDDOC"), padRight("CTR-9", 20));
  EXPECT_EQ(rt.service<Variables>().find("FEL_DATAORD")->asDate(), Date::fromYmd(2026, 1, 2));
  EXPECT_EQ(var("FEL_CCC"), padRight("COMM1", 100));
  EXPECT_EQ(var("FEL_CUP"), padRight("CUP123", 15));
  EXPECT_EQ(var("FEL_CIG"), padRight("CIG456", 15));
  EXPECT_EQ(var("FEL_CPAG"), "TP02");
  EXPECT_EQ(var("FEL_PAG"), "MP08");
  EXPECT_EQ(rt.service<Variables>().find("FEL_IMPORTO")->asNumber(), 122);
  EXPECT_EQ(var("FEL_AFN"), padRight("ore.pdf", 60));
  EXPECT_EQ(var("FEL_ADF"), padRight("Dettaglio", 100));
  EXPECT_EQ(var("FEL_IBAN"), "IT60X0542811101000000123456");
  EXPECT_EQ(var("FEL_BIC"), "BPMOIT22XXX");
  // FEL_DOCLINK has the same shape as GETFATTURACOLLEGATA's result; the year at index 2 is not
  // checked.
  const Value link = *rt.service<Variables>().find("FEL_DOCLINK");
  EXPECT_EQ(link.asArray()->items[0].textCopy(), "FV");
  EXPECT_EQ(link.asArray()->items[1].textCopy(), "000003");
  EXPECT_EQ(link.asArray()->items[3].asDate(), Date::fromYmd(2026, 1, 15));
  // These getters read the same current record. The description is padded to 100, as FEL_ADF is.
  EXPECT_EQ(call("GETIBAN").textCopy(), "IT60X0542811101000000123456");
  EXPECT_EQ(call("GETBIC").textCopy(), "BPMOIT22XXX");
  EXPECT_EQ(call("GETDESCRIZIONEALLEGATO").textCopy(), padRight("Dettaglio", 100));
}

TEST_F(IssuedStore, CampoDecFel) {
  // 12.5 is written with two decimals. 0.123456789 is rounded to eight, its ninth digit 9 carrying
  // up.
  EXPECT_EQ(call("CAMPODECFEL", {Value::number(12.5)}).textCopy(), "12.50");
  EXPECT_EQ(call("CAMPODECFEL", {Value::number(0.123456789)}).textCopy(), "0.12345679");
}

}  // namespace
}  // namespace kob::fatturapa
