// The receipt store on its return value: what it refuses and a write that
// fails come back as the outcome's Italian text, the record untouched and
// nothing shown (a failed write's error raised through the handler); a
// signed invoice is stored the same way.
#include "books/exchange/receipt_store.h"

#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/document_writer.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/write_fault.h"

namespace kob::exchange::test {
namespace {

// Adds one sales invoice record to the register and keeps its record number in `rec`. `rc` is a
// delivery receipt XML carrying protocol "111", valid enough to be stored.
class StoreOutcome : public ExchangeTest {
 protected:
  StoreOutcome() { rec = add({"V", "00042", "FT", "000017", "IT01234567890_00042.XML", "<a/>"}); }
  // True as soon as the backend recorded any snapshot, so `EXPECT_FALSE(waited())` checks that no
  // outcome was shown on screen while storing.
  bool waited() const { return !backend->snapshots.empty(); }
  uint32_t rec = 0;
  const std::string rc = receiptXml("RicevutaConsegna", "111", "2026-01-15T10:20:30.000+01:00");
};

TEST_F(StoreOutcome, RefusalsComeBackInTheOutcome) {
  struct Case {
    const char* kind;
    std::string bytes;
    bool onRecord;
    const char* message;  // its beginning
  } cases[] = {
      {"XX", rc, true, "Tipo ricevuta non previsto"},
      {"RC", "<RicevutaConsegna>", true, "Il file della ricevuta non \xE8 leggibile:\n"},
      {"RC", rc, false, "Fattura elettronica non presente in archivio"},
  };
  for (const Case& c : cases) {
    // The third case moves to record 0 instead of the added record, which is what brings back the
    // message about the invoice missing from the archive.
    if (c.onRecord) fel().goTo(rec);
    else fel().goTo(0);
    const common::Outcome out = ReceiptStore::store(rt, fel(), c.kind, c.bytes, true);
    EXPECT_FALSE(out.ok()) << c.kind;
    // `rfind(prefix, 0) == 0` is a starts-with check, since the unreadable-file message goes on
    // after its newline with the parser's own problem text.
    EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;
    EXPECT_EQ(out.title, "ERRORE") << c.kind;
    EXPECT_TRUE(field(rec, "RICINV").empty()) << c.kind;
  }
  EXPECT_FALSE(waited());
  // A valid receipt on the same record then succeeds, so the refusals came from the inputs; the
  // XML lands in the RICINV memo and the protocol in PROTSDI, padded, hence trimmed.
  fel().goTo(rec);
  EXPECT_TRUE(ReceiptStore::store(rt, fel(), "RC", rc, true).ok());
  EXPECT_EQ(memo(rec, "RICINV"), rc);
  EXPECT_EQ(trimmed(field(rec, "PROTSDI")), "111");
}

// The register on "mem:", where a write can be made to fail.
class StoreFault : public StoreOutcome {
 protected:
  // The register is reopened on "mem:" so WriteFaultScope can make its writes fail; `rec` is taken
  // again from the reopened table.
  StoreFault() {
    areas().closeAll();
    rt.settings().defaultPath = "mem:";
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel")}));
    rec = add({"V", "00042", "FT", "000017", "IT01234567890_00042.XML", "<a/>"});
  }
};

TEST_F(StoreFault, AFailedWriteComesBackInTheOutcome) {
  const std::string felFile = fel().table().path();
  std::vector<int> raised;
  // The fault is put first on the table file and then on its memo file, and both stores must fail
  // either way.
  for (const std::string& file : {felFile, dbf::Table::memoPath(felFile)}) {
    kob::testing::WriteFaultScope fault(rt, file);
    fel().goTo(rec);
    const common::Outcome receipt = ReceiptStore::store(rt, fel(), "RC", rc, true);
    fel().goTo(rec);
    const common::Outcome signedFile = ReceiptStore::storeSigned(rt, fel(), "IT01234567890_00042.xml.p7m", "firmato");
    // The scope is ended before the checks so the reads of RICINV and FILEXML below are not
    // faulted; the codes it raised are collected first.
    fault.end();
    raised.insert(raised.end(), fault.raised.begin(), fault.raised.end());
    EXPECT_FALSE(receipt.ok()) << file;
    EXPECT_EQ(receipt.message, "Impossibile scrivere la ricevuta nel registro delle fatture elettroniche") << file;
    EXPECT_FALSE(signedFile.ok()) << file;
    EXPECT_EQ(signedFile.message, "Impossibile scrivere la fattura firmata nel registro") << file;
    for (const common::Outcome* out : {&receipt, &signedFile}) {
      ASSERT_TRUE(out->error) << file;
      EXPECT_EQ(out->error->subCode, data::DocumentWriter::kWrite) << file;
    }
    EXPECT_TRUE(field(rec, "RICINV").empty()) << file;
    EXPECT_EQ(memo(rec, "FILEXML"), "<a/>") << file;
  }
  // Two faulted files times two stores gives four raised errors, each of them kWrite.
  EXPECT_EQ(raised, std::vector<int>(4, data::DocumentWriter::kWrite));
  EXPECT_FALSE(waited());
}

}  // namespace
}  // namespace kob::exchange::test
