// Issued e-invoices in the register: numbering, storing, the refusal to
// overwrite a sent invoice, and the linked invoice read back.
#include <gtest/gtest.h>

#include "books/einvoice/einvoice_functions.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/fpa_builder.h"
#include "books/einvoice/fpa_functions.h"
#include "books/einvoice/fpa_store.h"
#include "books/einvoice/stored_memo.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::fatturapa {
namespace {

// Each test gets the e-invoice functions registered and the fel register opened.
class IssuedStore : public data::test::DataTest {
 protected:
  IssuedStore() {
    einvoice::registerEinvoiceFunctions(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  }
  dbf::WorkArea& fel() { return *areas().find("fel"); }
  // A fixed issued invoice; only the progressive and the XML vary. The VAT number and progressive
  // make the file name, here "IT01234567890_00001.XML".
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
};

TEST_F(IssuedStore, StoresRewritesAndRefusesASentInvoice) {
  std::string problem;
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00001");
  // Storing advances the next progressive, from 00001 to 00002.
  ASSERT_TRUE(FpaStore::store(rt, invoice("00001", "<a/>"), problem)) << problem;
  EXPECT_EQ(FpaStore::nextProgressive(rt), "00002");
  // Storing the same progressive again rewrites its record instead of appending, so the count
  // stays at 1.
  ASSERT_TRUE(FpaStore::store(rt, invoice("00001", "<b/>"), problem)) << problem;
  EXPECT_EQ(fel().table().recCount(), 1u);
  fel().goTo(1);
  EXPECT_EQ(einvoice::StoredMemo::expand(fel().get(fel().fieldPos("FILEXML") - 1).textCopy()).value_or(""), "<b/>");
  // Compared trimmed, since the field text comes back with whatever padding the field keeps.
  EXPECT_EQ(trimmed(fel().get(fel().fieldPos("NOMEFILE") - 1).textCopy()), "IT01234567890_00001.XML");

  struct Case {
    const char* field;
    const char* value;
  } sentMarks[] = {{"TIPINV", "RC"}, {"TIPESI", "NE"}, {"IDFT", "123"}, {"PROTSDI", "999"}};
  // Each field alone marks the invoice as sent. The record is locked before the write and unlocked
  // after the commit, and the field is cleared again so that the next case tests only its own
  // field.
  for (const Case& c : sentMarks) {
    fel().goTo(1);
    ASSERT_TRUE(fel().lockRecord(1, true));
    fel().put(fel().fieldPos(c.field) - 1, txt(c.value));
    fel().commit();
    ASSERT_TRUE(fel().unlock(0));
    EXPECT_TRUE(FpaStore::sent(rt, "00001")) << c.field;
    EXPECT_FALSE(FpaStore::store(rt, invoice("00001", "<c/>"), problem)) << c.field;
    EXPECT_EQ(problem, kAlreadySent);
    fel().goTo(1);
    ASSERT_TRUE(fel().lockRecord(1, true));
    fel().put(fel().fieldPos(c.field) - 1, txt(""));
    fel().commit();
    ASSERT_TRUE(fel().unlock(0));
  }
  // After the four refused stores the memo still holds the last accepted XML.
  fel().goTo(1);
  EXPECT_EQ(einvoice::StoredMemo::expand(fel().get(fel().fieldPos("FILEXML") - 1).textCopy()).value_or(""), "<b/>");
}

TEST_F(IssuedStore, TheLinkedInvoiceIsReadBackByItsSeparator) {
  // The linked document number is built with numberText from the series "F " and the number
  // "000003".
  const std::string xml =
      "<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\"><FatturaElettronicaBody><DatiGenerali>"
      "<DatiFattureCollegate><IdDocumento>" + FpaBuilder::numberText("F ", "000003") +
      "</IdDocumento><Data>2025-11-04</Data></DatiFattureCollegate></DatiGenerali></FatturaElettronicaBody>"
      "</p:FatturaElettronica>";
  std::string problem;
  ASSERT_TRUE(FpaStore::store(rt, invoice("00001", xml), problem)) << problem;
  fel().goTo(1);
  // GETFATTURACOLLEGATA reads the current record's XML. It returns the series with its blank kept,
  // the number, the year as text and the date.
  const Value v = call("GETFATTURACOLLEGATA");
  ASSERT_TRUE(v.isArray());
  EXPECT_EQ(v.asArray()->items[0].textCopy(), "F ");
  EXPECT_EQ(v.asArray()->items[1].textCopy(), "000003");
  EXPECT_EQ(v.asArray()->items[2].textCopy(), "2025");
  EXPECT_EQ(v.asArray()->items[3].asDate(), Date::fromYmd(2025, 11, 4));
  // Text without the separator still splits: "FV000012" gives "FV" and "000012".
  const Value legacy = linkedInvoiceOf("FV000012", "");
  EXPECT_EQ(legacy.asArray()->items[0].textCopy(), "FV");
  EXPECT_EQ(legacy.asArray()->items[1].textCopy(), "000012");
}

TEST_F(IssuedStore, CampoDecFel) {
  // The text has at least two decimals and at most eight, rounded: 12.5 gives "12.50" and
  // 0.123456789 gives "0.12345679".
  EXPECT_EQ(call("CAMPODECFEL", {Value::number(12.5)}).textCopy(), "12.50");
  EXPECT_EQ(call("CAMPODECFEL", {Value::number(0.123456789)}).textCopy(), "0.12345679");
}

}  // namespace
}  // namespace kob::fatturapa
