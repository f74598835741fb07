// Receipts and signed invoices acquired into the register: the receipt
// names, the kinds and their slots, the overwrite question, the mass
// acquisition and the stored name of a signed file.
#include "books/exchange/receipt_acquire.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "books/exchange/receipt_name.h"
#include "books/exchange/receipt_store.h"
#include "books/exchange/register_lines.h"
#include "books/einvoice/signed_envelope.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/memory_peak.h"

namespace kob::exchange::test {
namespace {

// The key that answers Yes in the message boxes; Enter picks the focused button, which the tests
// use as No.
constexpr int kYes = 'S';

// Parsing puts sender, progressive and kind in upper case, drops any directories so that base has
// no '/', reads the "_metaDato.xml" suffix as kind MT with progressive "FPR03.XML", and takes a
// name without underscores whole as the sender, with an empty kind.
TEST(ReceiptNames, PartsKindsAndSlotsIgnoringCase) {
  struct Case {
    const char* name;
    const char* sender;
    const char* progressive;
    const char* kind;
    ReceiptSlot slot;
  } cases[] = {
      {"IT01234567890_00042_RC_001.xml", "IT01234567890", "00042", "RC", ReceiptSlot::kDelivery},
      {"it01234567890_0004a_ns_001.XML", "IT01234567890", "0004A", "NS", ReceiptSlot::kDelivery},
      {"IT01234567890_00042_MC_002.xml", "IT01234567890", "00042", "MC", ReceiptSlot::kDelivery},
      {"IT01234567890_00042_NE_001.xml", "IT01234567890", "00042", "NE", ReceiptSlot::kOutcome},
      {"IT01234567890_00042_DT_001.xml", "IT01234567890", "00042", "DT", ReceiptSlot::kOutcome},
      {"IT01234567890_00042_AT_001.xml", "IT01234567890", "00042", "AT", ReceiptSlot::kOutcome},
      {"IT01234567890_FPR03_MT_001.xml", "IT01234567890", "FPR03", "MT", ReceiptSlot::kDelivery},
      {"IT01234567890_FPR03.xml_metaDato.xml", "IT01234567890", "FPR03.XML", "MT", ReceiptSlot::kDelivery},
      {"IT01234567890_00042_XX_001.xml", "IT01234567890", "00042", "XX", ReceiptSlot::kNone},
      {"../../etc/IT01234567890_00042_RC_001.xml", "IT01234567890", "00042", "RC", ReceiptSlot::kDelivery},
      {"IT01234567890.xml", "IT01234567890.XML", "", "", ReceiptSlot::kNone},
  };
  // The slot depends on the kind alone: RC, NS, MC and MT go to delivery, NE, DT and AT to
  // outcome, and any other kind to none.
  for (const Case& c : cases) {
    const ReceiptName r = ReceiptName::parse(c.name);
    EXPECT_EQ(r.sender, c.sender) << c.name;
    EXPECT_EQ(r.progressive, c.progressive) << c.name;
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(ReceiptName::slot(r.kind), c.slot) << c.name;
    EXPECT_EQ(r.base.find('/'), std::string::npos) << c.name;
  }
  // kindName ignores case, so "ns" is named like NS; an unknown kind gives "".
  EXPECT_EQ(ReceiptName::kindName("ns"), "Notifica di scarto");
  EXPECT_EQ(ReceiptName::kindName("XX"), "");
}

// Every test starts with one sales record of protocol 00042 and number 000017; acquire writes the
// bytes into ricevute/ and hands that path to issuedReceipt.
class Acquisition : public ExchangeTest {
 protected:
  Acquisition() { rec = add({"V", "00042", "FT", "000017", "IT01234567890_00042.XML", "<a/>"}); }
  bool acquire(const std::string& name, const std::string& bytes) {
    return ReceiptAcquirer(rt, fel()).issuedReceipt(put("ricevute/", name, bytes));
  }
  // Replaces the stored invoice of the test record with the compressed text given.
  void setStored(const std::string& file) {
    dbf::WorkArea& f = fel();
    f.goTo(rec);
    f.put(f.fieldPos("FILEXML") - 1, txt(einvoice::StoredMemo::compress(file)));
    f.commit();
  }
  uint32_t rec = 0;
};

TEST_F(Acquisition, ReceiptFileNamesDecideWhatIsStored) {
  const std::string rc = receiptXml("RicevutaConsegna", "111", "2026-01-15T10:20:30.000+01:00");
  struct Case {
    const char* name;
    bool stored;
    const char* message;  // what the user is told ("" none besides success)
  } cases[] = {
      {"IT99999999999_00042_RC_001.xml", false, "Ricevuta non riferita all'azienda corrente"},
      {"IT01234567890_00099_RC_001.xml", false, "Protocollo di invio non presente in archivio"},
      {"IT01234567890_0004_RC_001.xml", false, "Protocollo di invio non presente in archivio"},
      {"IT01234567890_00042_XX_001.xml", false, "Tipo ricevuta non previsto"},
      {"IT01234567890_00042_MT_001.xml", false, "Tipo ricevuta non previsto"},
      {"it01234567890_00042_rc_001.XML", true, "Acquisita la ricevuta della fattura FT 000017"},
  };
  // Each case runs on the same record, so the one stored case must come last for the checks after
  // the loop to read its receipt.
  for (const Case& c : cases) {
    backend->snapshots.clear();
    // Two Enters are queued: one for the outcome message and one for the print question, both
    // answered with the focused button.
    answer({kob::key::kEnter, kob::key::kEnter});  // the message, then "Stampo la ricevuta?" No
    // "0004" has four digits and is not matched to protocol 00042, so the protocol is compared
    // whole; MT is refused for an issued invoice; the lower-case name is accepted.
    EXPECT_EQ(acquire(c.name, rc), c.stored) << c.name;
    EXPECT_TRUE(sawText(c.message)) << c.name;
    // RICINV is filled only in the stored case.
    EXPECT_EQ(field(rec, "RICINV").empty(), !c.stored) << c.name;
    if (!c.stored) backend->key(kob::key::kEnter);  // the unused answer
  }
  // The stored receipt sets TIPINV to its kind, PROTSDI to IdentificativoSdI 111, and DTRASM to
  // the date part of DataOraRicezione, 2026-01-15.
  EXPECT_EQ(memo(rec, "RICINV"), rc);
  EXPECT_EQ(field(rec, "TIPINV"), "RC");
  EXPECT_EQ(trimmed(field(rec, "PROTSDI")), "111");
  fel().goTo(rec);
  EXPECT_EQ(fel().get(fel().fieldPos("DTRASM") - 1).asDate(), Date::fromYmd(2026, 1, 15));
  // Answering No to the print question means nothing is opened.
  EXPECT_TRUE(opened.empty());
}

TEST_F(Acquisition, AReceiptAlreadyThereIsReplacedOnlyOnYesAndTheDatesStay) {
  answer({kob::key::kEnter, kob::key::kEnter});
  ASSERT_TRUE(acquire("IT01234567890_00042_RC_001.xml", receiptXml("RicevutaConsegna", "111", "2026-01-15T10:00:00")));
  const std::string ns = receiptXml("NotificaScarto", "222", "2026-02-20T10:00:00");
  // Enter on the overwrite question answers No, so acquire returns false and the delivery slot
  // still holds RC.
  answer({kob::key::kEnter});  // "Sovrascrivere ...?" No
  EXPECT_FALSE(acquire("IT01234567890_00042_NS_001.xml", ns));
  EXPECT_TRUE(sawText("Sovrascrivere la ricevuta della fattura FT 000017?"));
  EXPECT_EQ(field(rec, "TIPINV"), "RC");
  answer({kYes, kob::key::kEnter, kYes});  // overwrite, success, and show it
  EXPECT_TRUE(acquire("IT01234567890_00042_NS_001.xml", ns));
  EXPECT_EQ(field(rec, "TIPINV"), "NS");
  EXPECT_EQ(memo(rec, "RICINV"), ns);
  // After the overwrite the slot holds the NS receipt, yet PROTSDI stays 111 and DTRASM stays
  // 2026-01-15 from the first receipt, even though the NS receipt carries 222 and 2026-02-20.
  EXPECT_EQ(trimmed(field(rec, "PROTSDI")), "111");
  fel().goTo(rec);
  EXPECT_EQ(fel().get(fel().fieldPos("DTRASM") - 1).asDate(), Date::fromYmd(2026, 1, 15));
  ASSERT_EQ(opened.size(), 1u);
  // The receipt is shown through two files: ricevuta.xml, written on one line with the NS
  // stylesheet instruction, and ricevuta.xml.html, which is the file handed to the opener and
  // contains 222.
  EXPECT_EQ(opened[0], folder("ricevute/") + "ricevuta.xml.html");
  EXPECT_NE(slurp(opened[0]).find("222"), std::string::npos);
  const std::string shown = slurp(folder("ricevute/") + "ricevuta.xml");
  EXPECT_NE(shown.find("<?xml-stylesheet type=\"text/xsl\" href=\"NS_notifica_scarto.xsl\"?>"), std::string::npos);
  EXPECT_EQ(shown.find('\n'), std::string::npos);
}

// An NE receipt fills the outcome slot (TIPESI) and leaves the delivery slot RICINV empty.
TEST_F(Acquisition, AnOutcomeGoesToItsOwnSlotAndUnreadableFilesAreRefused) {
  answer({kob::key::kEnter, kob::key::kEnter});
  ASSERT_TRUE(acquire("IT01234567890_00042_NE_001.xml", receiptXml("NotificaEsito", "9", "2026-03-01T00:00:00")));
  EXPECT_EQ(field(rec, "TIPESI"), "NE");
  EXPECT_TRUE(field(rec, "RICINV").empty());
  answer({kob::key::kEnter});
  // Bytes that are not XML are refused with a message and leave the slot empty.
  EXPECT_FALSE(acquire("IT01234567890_00042_RC_001.xml", "non \xE8 XML <"));
  EXPECT_TRUE(sawText("Il file della ricevuta non"));
  EXPECT_TRUE(field(rec, "RICINV").empty());
}

// Three records: rec with both slots empty, other with nothing that applies to it, and done with
// both slots already holding "<old/>".
TEST_F(Acquisition, MassAcquisitionFillsTheEmptySlotsAndStopsAtAnUnknownFile) {
  const uint32_t other = add({"V", "00043", "FT", "000018", "IT01234567890_00043.XML", "<a/>"});
  const uint32_t done = add({"V", "00044", "FT", "000019", "IT01234567890_00044.XML", "<a/>"});
  fel().goTo(done);
  fel().put(fel().fieldPos("RICINV") - 1, txt(einvoice::StoredMemo::compress("<old/>")));
  fel().put(fel().fieldPos("TIPINV") - 1, txt("RC"));
  fel().put(fel().fieldPos("RICESITO") - 1, txt(einvoice::StoredMemo::compress("<old/>")));
  fel().put(fel().fieldPos("TIPESI") - 1, txt("NE"));
  fel().commit();
  // The receipt folder holds an RC and a lower-case NE for 00042, an RC for 00044 whose slot is
  // full, a file of unknown kind XX for 00043, and an RC from another sender.
  put("ricevute/", "IT01234567890_00042_RC_001.xml", receiptXml("RicevutaConsegna", "1", "2026-01-01T00:00:00"));
  put("ricevute/", "it01234567890_00042_ne_001.xml", receiptXml("NotificaEsito", "1", "2026-01-02T00:00:00"));
  put("ricevute/", "IT01234567890_00044_RC_001.xml", receiptXml("RicevutaConsegna", "4", "2026-01-01T00:00:00"));
  put("ricevute/", "IT01234567890_00043_XX_001.xml", "<x/>");
  put("ricevute/", "IT99999999999_00043_RC_001.xml", receiptXml("RicevutaConsegna", "5", "2026-01-01T00:00:00"));
  // Yes starts the mass acquisition; Enter closes the message about the unknown file.
  answer({kYes, kob::key::kEnter});
  // The run returns false on the XX file. By the end, rec has both its slots and PROTSDI "1", done
  // keeps "<old/>", and 00043 stays empty.
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).massReceipts());
  EXPECT_TRUE(sawText("File non riconosciuto come ricevuta:"));
  EXPECT_TRUE(sawText("IT01234567890_00043_XX_001.xml"));
  EXPECT_EQ(field(rec, "TIPINV"), "RC");
  EXPECT_EQ(field(rec, "TIPESI"), "NE");
  EXPECT_EQ(trimmed(field(rec, "PROTSDI")), "1");
  EXPECT_TRUE(field(other, "RICINV").empty());
  EXPECT_EQ(memo(done, "RICINV"), "<old/>");
  // The RC file of 00042 is still in ricevute/ after it has been acquired.
  EXPECT_TRUE(std::filesystem::exists(folder("ricevute/") + "IT01234567890_00042_RC_001.xml"));
}

TEST_F(Acquisition, ASignedInvoiceReplacesTheStoredOneUnderItsChosenName) {
  const std::string ftel = folder();
  answer({kob::key::kEnter});
  // The first three calls are refused in turn: a valid name whose content is not a signed
  // envelope, protocol 00077 with no record, and another VAT number. The last two hold the same
  // unreadable "x", yet they name their protocol or sender, so the name is checked before the
  // content.
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00042.xml.p7m", "non firmato")));
  EXPECT_TRUE(sawText("non contiene una fattura firmata leggibile"));
  EXPECT_EQ(memo(rec, "FILEXML"), "<a/>");
  answer({kob::key::kEnter});
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00077.xml.p7m", "x")));
  EXPECT_TRUE(sawText("Protocollo di invio non presente in archivio"));
  answer({kob::key::kEnter});
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT11111111111_00042.xml.p7m", "x")));
  EXPECT_TRUE(sawText("Fattura non riferita all'azienda corrente"));
  KOB_NEEDS_SHARED_DATA();
  // The content taken from the shared signed file is what must match the stored invoice.
  const std::string p7m = einvoice::test::received("IT01234567890_FPR03.xml.p7m");
  const std::optional<std::string> content = einvoice::SignedEnvelope::invoiceXml(p7m);
  ASSERT_TRUE(content);
  // A signed invoice that is not the stored one ("<a/>") is refused.
  answer({kob::key::kEnter});
  // The stored invoice is still "<a/>", so a valid signed invoice with other content is refused
  // and FILEXML is left as it was.
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00042.xml.p7m", p7m)));
  EXPECT_TRUE(sawText("non contiene la fattura FT 000017"));
  EXPECT_EQ(memo(rec, "FILEXML"), "<a/>");
  // The stored invoice is the signed content, written without its XML
  // declaration: the same document in canonical form. The signer is not
  // trusted: the question names it, and the register's line says so.
  const size_t root = content->find("<p:");
  ASSERT_NE(root, std::string::npos);
  setStored(content->substr(root));
  backend->snapshots.clear();
  // Yes answers the question naming the unverified signer; Enter closes the success message.
  answer({kYes, kob::key::kEnter});
  EXPECT_TRUE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "it01234567890_00042.xml.p7m", p7m)));
  EXPECT_TRUE(sawText("ATTENZIONE: FIRMA NON VERIFICATA"));
  EXPECT_TRUE(sawText("Acquisita la fattura firmata FT 000017"));
  // FILEXML now holds the signed file's bytes, and NOMEFILE the chosen file name with its lower
  // case kept.
  EXPECT_EQ(memo(rec, "FILEXML"), p7m);
  EXPECT_EQ(trimmed(field(rec, "NOMEFILE")), "it01234567890_00042.xml.p7m");
  fel().goTo(rec);
  // The sales register line of the current record ends with the 22 characters "F firma non
  // verificata".
  const std::string line = RegisterLines(rt).salesLine();
  EXPECT_EQ(line.substr(line.size() - 22), "F firma non verificata") << line;
  answer({kob::key::kEnter});  // "Sovrascrivere il file della fattura ...?" No
  // The record now stores a signed file, and a different one triggers the overwrite question; No
  // keeps the one stored.
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00042.xml.p7m", p7m + " ")));
  EXPECT_TRUE(sawText("Sovrascrivere il file della fattura FT 000017?"));
  EXPECT_EQ(memo(rec, "FILEXML"), p7m);
  // Declining the question about the signer leaves the stored file.
  setStored(*content);
  answer({kob::key::kEnter});
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00042.xml.p7m", p7m)));
  EXPECT_EQ(memo(rec, "FILEXML"), *content);
  // A signature that does not verify is refused with its reason.
  std::string tampered = p7m;
  const size_t at = tampered.find("<Numero>");
  ASSERT_NE(at, std::string::npos);
  // Changes the first digit of the invoice number, 9 to 8 or any other digit to 9, so the signed
  // bytes no longer match their signature.
  tampered[at + 8] = tampered[at + 8] == '9' ? '8' : '9';
  answer({kob::key::kEnter});
  EXPECT_FALSE(ReceiptAcquirer(rt, fel()).signedInvoice(put("", "IT01234567890_00042.xml.p7m", tampered)));
  EXPECT_TRUE(sawText("non \xC3\xA8 valida"));
  EXPECT_EQ(memo(rec, "FILEXML"), *content);
  EXPECT_EQ(ftel, folder());
}

// Every file of the data root with its bytes (the size and time alone for a
// file too large to compare).
std::map<std::string, std::string> rootState(const std::string& root) {
  // Files larger than 8 MiB (8u << 20 = 8388608 bytes) are recorded as size@write-time ticks
  // instead of their bytes, so the 100 GB sparse files are never read into the map.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string path = e.path().string();
    out[path] = e.file_size() > (8u << 20) ? std::to_string(e.file_size()) + "@" +
                                                 std::to_string(e.last_write_time().time_since_epoch().count())
                                           : slurp(path);
  }
  return out;
}

// The files added, removed or changed from `before` to `after`.
std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  // Files added or changed are found by walking after, and files removed by walking before; an
  // empty result means the two snapshots match.
  std::vector<std::string> out;
  for (const auto& [path, bytes] : after)
    if (!before.count(path) || before.at(path) != bytes) out.push_back(path);
  for (const auto& [path, bytes] : before)
    if (!after.count(path)) out.push_back(path);
  return out;
}

// A receipt, a metadata file and a signed invoice of 100 GB (sparse files)
// chosen in the three screens that acquire them: each is refused before
// reading, saying the file and the limit in Italian, in bounded memory; the
// screen goes on to its end and nothing in the data root changes.
class HugeFiles : public Acquisition {
 protected:
  // A purchase record named IT05979361218_FPR03.xml gives the purchase register the one line that
  // its F7 case works on.
  HugeFiles() { received = add({"A", "00001", "FA", "000003", "IT05979361218_FPR03.xml", "<a/>"}); }
  std::string sparse(const std::string& sub, const std::string& name) {
    const std::string path = put(sub, name, "");
    // 100ull << 30 is 107374182400 bytes, reached by resizing an empty file without writing it.
    std::filesystem::resize_file(path, 100ull << 30);
    return path;
  }
  uint32_t received = 0;
};

TEST_F(HugeFiles, AreRefusedInEachScreenWithNothingWrittenAndTheProgramGoesOn) {
  struct Case {
    const char* screen;  // the function the menu or the register's key calls
    const char* sub;
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      // "Acquisizione massiva ricevute": Yes to the question, then the refusal.
      {"FTELACQMASRIC", "ricevute/", "IT01234567890_00042_RC_001.xml", {kYes, kob::key::kEnter}},
      // "Acquisizione fatture firmate": the file is the last of the list;
      // after the refusal the list comes back, Esc leaves it.
      {"FTELFIRMATA", "", "IT01234567890_00042.xml.p7m",
       {kob::key::kEnd, kob::key::kEnter, kob::key::kEnter, kob::key::kEsc}},
      // F7 "Acquisisci ricevuta" of the purchase register on its only line.
      {"REGFTELETA", "ricevute/", "IT05979361218_FPR03_MT_001.xml",
       {kob::key::kF7, kob::key::kEnd, kob::key::kEnter, kob::key::kEnter, kob::key::kEsc}},
  };
  folder("ricevute/");
  // The tables the register shows beside it are made once here; the screens
  // open the register themselves, as from the menu: the child must not find
  // it held by its parent.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov\xA7" "ana")}));
  areas().closeAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // The huge file is created before the before snapshot, so it appears in both snapshots as size
    // and time, and only changes made by the screen are compared.
    const std::string path = sparse(c.sub, c.name);
    const std::map<std::string, std::string> before = rootState(dir);
    backend->clearScript();
    backend->snapshots.clear();
    for (int k : c.keys) backend->key(k);
    // grownMb must stay under 100 while the file is 100 GB, so the screen cannot read the file
    // before refusing it; the status codes are listed beside the next expectation.
    const auto [status, grownMb] = kob::testing::inChild([&] {
      const bool ran = ok(c.screen) || true;  // the screen's own answer does not matter here
      const bool said = sawText("Il file " + std::string(c.name)) && sawText("supera il limite di 64 MB");
      // A scriptLeft of zero means every queued key was consumed, so the screen ran through its
      // closing keys to the end.
      return ran && said && backend->scriptLeft() == 0;
    });
    EXPECT_EQ(status, 0) << "0: refused as expected, 1: not said or keys left, 99: the program ended";
    EXPECT_LT(grownMb, 100);
    EXPECT_EQ(changedFiles(before, rootState(dir)), std::vector<std::string>{});
    std::filesystem::remove(path);
  }
  // fel is reopened here, and the records show that no case stored a receipt or replaced the
  // stored invoice.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  EXPECT_TRUE(field(rec, "RICINV").empty());
  EXPECT_EQ(memo(rec, "FILEXML"), "<a/>");
  EXPECT_TRUE(field(received, "RICINV").empty());
}

// Unreadable receipts are said in Italian (a link, a device), never with
// the system's English text; a signed file of base64 padding alone is
// refused as not holding a signed invoice.
TEST_F(Acquisition, UnreadableFilesAreSaidInItalian) {
  // A link with a receipt's name points at a real receipt; the mass acquisition names the link and
  // refuses it in Italian, and RICINV stays empty.
  const std::string target = put("ricevute/", "vera.xml", receiptXml("RicevutaConsegna", "1", "2026-01-01T00:00:00"));
  std::filesystem::create_symlink(target, folder("ricevute/") + "IT01234567890_00042_RC_001.xml");
  answer({kYes, kob::key::kEnter});
  EXPECT_TRUE(ok("FTELACQMASRIC"));
  EXPECT_TRUE(sawText("IT01234567890_00042_RC_001.xml: collegamento simbolico non ammesso."));
  EXPECT_FALSE(sawText("symbolic"));
  EXPECT_TRUE(field(rec, "RICINV").empty());

  std::filesystem::remove(folder("ricevute/") + "IT01234567890_00042_RC_001.xml");
  // A FIFO with a receipt's name, created with mode 0600, is refused with Italian text and not
  // with the system's message.
  ASSERT_EQ(::mkfifo((folder("ricevute/") + "IT01234567890_00042_NS_001.xml").c_str(), 0600), 0);
  backend->snapshots.clear();
  answer({kYes, kob::key::kEnter});
  EXPECT_TRUE(ok("FTELACQMASRIC"));
  EXPECT_TRUE(sawText("IT01234567890_00042_NS_001.xml: operazione non consentita."));
  EXPECT_FALSE(sawText("Operation not permitted"));
  std::filesystem::remove(folder("ricevute/") + "IT01234567890_00042_NS_001.xml");

  // A file of base64 padding alone is refused by FTELFIRMATA as holding no readable signed
  // invoice.
  put("", "IT01234567890_00042.xml.p7m", "====");
  backend->snapshots.clear();
  answer({kob::key::kEnd, kob::key::kEnter, kob::key::kEnter, kob::key::kEsc});
  EXPECT_FALSE(ok("FTELFIRMATA"));
  EXPECT_TRUE(sawText("non contiene una fattura firmata leggibile"));
  EXPECT_EQ(memo(rec, "FILEXML"), "<a/>");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// The record is a received invoice, kind A, whose file name matches the NomeFile of the metadata
// below.
class Metadata : public ExchangeTest {
 protected:
  Metadata() { rec = add({"A", "00001", "FA", "000003", "IT01234567890_FPR03.xml", "<a/>"}); }
  uint32_t rec = 0;
};

TEST_F(Metadata, TheMetadataFileOfTheCurrentReceivedInvoice) {
  const std::string meta = "<?xml version=\"1.0\"?><ns:FileMetadati xmlns:ns=\"x\"><IdentificativoSdI>77"
                           "</IdentificativoSdI><NomeFile>IT01234567890_FPR03.xml</NomeFile></ns:FileMetadati>";
  struct Case {
    const char* name;
    bool stored;
    const char* message;
  } cases[] = {
      {"IT09999999999_FPR03_MT_001.xml", false, "Ricevuta non riferita alla fattura corrente"},
      {"IT01234567890_FPR03_RC_001.xml", false, "Tipo ricevuta non previsto"},
      {"it01234567890_fpr03_mt_001.xml", true, "Acquisita la ricevuta della fattura FA 000003"},
  };
  for (const Case& c : cases) {
    answer({kob::key::kEnter, kob::key::kEnter});
    // The record is made current before each call, because the metadata is checked against the
    // current received invoice.
    fel().goTo(rec);
    EXPECT_EQ(ReceiptAcquirer(rt, fel()).receivedMetadata(put("ricevute/", c.name, meta)), c.stored) << c.name;
    EXPECT_TRUE(sawText(c.message)) << c.name;
    if (!c.stored) backend->key(kob::key::kEnter);
  }
  EXPECT_EQ(field(rec, "TIPINV"), "MT");
  EXPECT_EQ(memo(rec, "RICINV"), meta);
  // The metadata is stored as kind MT, but PROTSDI stays empty even though it carries
  // IdentificativoSdI 77.
  EXPECT_TRUE(trimmed(field(rec, "PROTSDI")).empty());
}

TEST_F(Acquisition, TheStoreByNameForTheServiceChannel) {
  const std::string rc = receiptXml("RicevutaConsegna", "31", "2026-04-01T08:00:00");
  // The arguments are type, protocol, kind and content, plus an optional flag; storing into an
  // empty slot succeeds without a question.
  EXPECT_TRUE(ok("FTELSTORERICEVUTA", {txt("V"), txt("00042"), txt("RC"), txt(rc)}));
  EXPECT_EQ(memo(rec, "RICINV"), rc);
  // Without the flag a filled slot is not replaced and TIPINV stays RC; with yes(true) it becomes
  // NS.
  EXPECT_FALSE(ok("FTELSTORERICEVUTA", {txt("V"), txt("00042"), txt("NS"), txt(rc)}));
  EXPECT_EQ(field(rec, "TIPINV"), "RC");
  EXPECT_TRUE(ok("FTELSTORERICEVUTA", {txt("V"), txt("00042"), txt("NS"), txt(rc), yes(true)}));
  EXPECT_EQ(field(rec, "TIPINV"), "NS");
  backend->key(kob::key::kEnter);
  // An unknown protocol is refused with a message, closed by the Enter queued just before.
  EXPECT_FALSE(ok("FTELSTORERICEVUTA", {txt("V"), txt("00050"), txt("RC"), txt(rc)}));
  EXPECT_TRUE(sawText("Protocollo di invio non presente in archivio"));
}

}  // namespace
}  // namespace kob::exchange::test
