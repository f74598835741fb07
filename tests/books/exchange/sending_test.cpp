// Mass sending (channel, certified e-mail, save) with its tally, the zip
// export checked by python3's zipfile, and the files linked to a document.
#include "books/exchange/mass_send.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "books/exchange/exchange_lent.h"
#include "books/exchange/export_zip.h"
#include "books/exchange/linked_files.h"
#include "platform/os/process.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/outside_tools.h"

namespace kob::exchange::test {
namespace {

// The intermediary's answer by the file sent: 00001 an identifier, 00002
// "NOMESSAGE" (true without items), anything else "ERRORE".
Value fakeSend(Runtime&, Args& a) {
  // A non-text first argument counts as an empty name and falls through to false. A match replaces
  // argument 1 with the reply array.
  const std::string file = a[0].isText() ? a[0].textCopy() : "";
  if (file.find("00001") != std::string::npos) {
    a.assign(1, Value::array({Value::array({Value::array({Value::text("idfattura"), Value::text("4711")}),
                                            Value::array({Value::text("stato"), Value::text("OK")})})}));
    return Value::logical(true);
  }
  if (file.find("00002") != std::string::npos) {
    a.assign(1, Value::array(std::vector<Value>{}));
    return Value::logical(true);
  }
  return Value::logical(false);
}

// The constructor adds three unsent FPR12 records with lower-case names, plus a fourth record that
// has PROTSDI set.
class Sending : public ExchangeTest {
 protected:
  Sending() {
    for (int i = 1; i <= 3; ++i)
      recs.push_back(add({"V", "0000" + std::to_string(i), "FT", "00000" + std::to_string(i),
                          "it01234567890_0000" + std::to_string(i) + ".xml",
                          "<p:FatturaElettronica versione=\"FPR12\">" + std::to_string(i) + "</p:FatturaElettronica>"}));
    const uint32_t sent = add({"V", "00004", "FT", "000004", "IT01234567890_00004.xml", "<x/>"});
    fel().goTo(sent);
    fel().put(fel().fieldPos("PROTSDI") - 1, txt("99"));
    fel().commit();
  }
  // Puts back the PATH saved by recordingMailClient, if it was called.
  ~Sending() override {
    if (!path.empty()) setenv("PATH", path.c_str(), 1);
  }
  // PATH holds only a folder with an xdg-email that records its arguments.
  std::string recordingMailClient(bool present) {
    // Remembers PATH so the destructor can restore it.
    path = getenv("PATH") ? getenv("PATH") : "";
    const std::string bin = dir + "/bin";
    std::filesystem::create_directories(bin);
    if (present) {
      const std::string script = bin + "/xdg-email";
      // The script prints each argument on its own line into mail.txt, so an argument containing
      // spaces stays a single line.
      std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << dir << "/mail.txt\n";
      chmod(script.c_str(), 0755);
    }
    // Only the bin folder and the system folders remain on PATH, so without the script xdg-email
    // cannot be found.
    setenv("PATH", (bin + ":/bin:/usr/bin").c_str(), 1);
    return dir + "/mail.txt";
  }
  std::vector<uint32_t> recs;
  std::string path;
};

TEST_F(Sending, OnlyInvoicesNotYetSentAreOffered) {
  const auto list = MassSend(rt, fel()).candidates();
  ASSERT_EQ(list.size(), 3u);
  // The fourth record, which has PROTSDI, is left out. The label holds type and number, an empty
  // date shown as "  /  /", and the stored name.
  EXPECT_EQ(list[0].second, "FT000001   /  /     : it01234567890_00001.xml");
}

TEST_F(Sending, TheChannelCountsOnlyRepliesWithAnIdentifier) {
  // The channel call is routed to fakeSend under the name SF_SEND_FT.
  rt.service<ExchangeLent>().channelSend = {"SF_SEND_FT", fakeSend};
  const MassSend::Tally o = MassSend(rt, fel()).send(recs, MassSend::Destination::kChannel);
  // Only 00001 returns an identifier. The empty reply for 00002 and the false for 00003 both count
  // as failures.
  EXPECT_EQ(o.sent, 1);
  EXPECT_EQ(o.failed, 2);
  // The identifier is stored right-aligned in IDFT, and TIPINV is set to "I ".
  EXPECT_EQ(field(recs[0], "IDFT"), "        4711");
  EXPECT_EQ(field(recs[0], "TIPINV"), "I ");
  for (uint32_t r : {recs[1], recs[2]}) {
    EXPECT_EQ(trimmed(field(r, "IDFT")), "");
    EXPECT_EQ(trimmed(field(r, "TIPINV")), "");
  }
  EXPECT_EQ(MassSend::invoiceId(Value::array(std::vector<Value>{})), "");
}

TEST_F(Sending, SavingUpperCasesOnlyTheFileName) {
  // Saving writes the upper-cased name into dainviare and creates the inviate subfolder, but it
  // does not mark TIPINV.
  const MassSend::Tally o = MassSend(rt, fel()).send({recs[0]}, MassSend::Destination::kSave);
  EXPECT_EQ(o.sent, 1);
  EXPECT_TRUE(std::filesystem::exists(folder("dainviare/") + "IT01234567890_00001.XML"));
  EXPECT_TRUE(std::filesystem::is_directory(folder("dainviare/inviate/")));
  EXPECT_EQ(trimmed(field(recs[0], "TIPINV")), "");
}

TEST_F(Sending, EmailMarksSentOnlyWhenTheMailClientStarted) {
  recordingMailClient(false);
  // The queued Enter closes this message when it appears.
  backend->key(kob::key::kEnter);  // "Impossibile avviare il programma di posta"
  MassSend::Tally o = MassSend(rt, fel()).send({recs[0], recs[1]}, MassSend::Destination::kMail);
  EXPECT_TRUE(sawText("Impossibile avviare il programma di posta"));
  EXPECT_EQ(o.sent, 0);
  EXPECT_EQ(o.failed, 2);
  EXPECT_EQ(trimmed(field(recs[0], "TIPINV")), "");
  const std::string log = recordingMailClient(true);
  o = MassSend(rt, fel()).send({recs[0], recs[1]}, MassSend::Destination::kMail);
  EXPECT_EQ(o.sent, 2);
  EXPECT_EQ(field(recs[0], "TIPINV"), "I ");
  // The client gets its arguments one by one, however they look.
  for (int i = 0; i < 50 && !std::filesystem::exists(log); ++i) usleep(100000);
  const std::string args = slurp(log);
  EXPECT_NE(args.find("--subject\nInvio ns. fatture al "), std::string::npos) << args;
  // The attachment keeps the lower-case stored name, unlike a save.
  EXPECT_NE(args.find("--attach\n" + folder("dainviare/") + "it01234567890_00001.xml\n"), std::string::npos) << args;
}

class Export : public ExchangeTest {};

TEST_F(Export, ThirtyRecordsGiveThirtyEntriesHoldingTheStoredBytes) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("python3").empty(), "python3 missing");
  std::vector<std::string> bodies;
  for (int i = 1; i <= 30; ++i) {
    const std::string prot = std::string(i < 10 ? "0000" : "000") + std::to_string(i);
    std::string name = std::string("IT05979361218_") + prot + ".xml";
    // Record 7 repeats record 6's name, and record 8 carries a folder part that must not survive
    // into the archive.
    if (i == 7) name = "IT05979361218_00006.xml";   // a name met before
    if (i == 8) name = "../../fuori/IT05979361218_00008.xml";
    // Each body is 100 bytes longer than the one before, so any mixed-up entry shows as a content
    // mismatch.
    bodies.push_back("<FatturaElettronica>" + prot + std::string(static_cast<size_t>(i) * 100, 'x') +
                     "</FatturaElettronica>");
    add({"A", prot, "FA", prot, name, bodies.back()});
  }
  add({"V", "00001", "FT", "000001", "IT01234567890_00001.xml", "<v/>"});
  ExportZip exporter(rt, fel());
  // The range covers all 30 purchase records, while 00031 to 00050 holds none. The sales record is
  // never counted.
  EXPECT_EQ(exporter.count("A", "00001", "00050"), 30);
  EXPECT_EQ(exporter.count("A", "00031", "00050"), 0);
  std::string problem;
  const std::optional<std::string> zip = exporter.write("A", "00001", "00050", problem);
  ASSERT_TRUE(zip) << problem;
  EXPECT_EQ(*zip, folder() + "IT01234567890_26A.zip");
  const std::string out = dir + "/unzipped";
  std::string listing, error;
  // testzip returns None only when every entry's CRC checks out. The entry names are then printed
  // in archive order before extraction.
  ASSERT_TRUE(os::runProgramOutput({"python3", "-c",
                                    "import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "assert z.testzip() is None\n"
                                    "for i in z.infolist(): print(i.filename)\n"
                                    "z.extractall(sys.argv[2])\n",
                                    *zip, out},
                                   listing, error))
      << error;
  std::vector<std::string> names;
  std::stringstream lines(listing);
  for (std::string l; std::getline(lines, l);) names.push_back(l);
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(names[5], "IT05979361218_00006.xml");
  // The repeated name gets "_1", and the folder part of record 8 is stripped.
  EXPECT_EQ(names[6], "IT05979361218_00006_1.xml");
  EXPECT_EQ(names[7], "IT05979361218_00008.xml");
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(slurp(out + "/" + names[i]), bodies[i]) << names[i];
  EXPECT_FALSE(std::filesystem::exists(dir + "/fuori"));
}

TEST(ExportNames, CollidingNamesGetACounterBeforeTheExtension) {
  std::vector<std::string> taken;
  EXPECT_EQ(ExportZip::uniqueName("a.xml.p7m", taken), "a.xml.p7m");
  // Names collide regardless of case, and the counter goes before the first dot. Later collisions
  // keep counting, as "a_2" shows.
  EXPECT_EQ(ExportZip::uniqueName("A.XML.P7M", taken), "A_1.XML.P7M");
  EXPECT_EQ(ExportZip::uniqueName("a.xml.p7m", taken), "a_2.xml.p7m");
  EXPECT_EQ(ExportZip::uniqueName("b", taken), "b");
  // A name with no dot gets the counter at its end.
  EXPECT_EQ(ExportZip::uniqueName("b", taken), "b_1");
}

TEST_F(Sending, TheFilesLinkedToADocument) {
  fel().goTo(recs[0]);
  fel().put(fel().fieldPos("TIPINV") - 1, txt("RC"));
  fel().put(fel().fieldPos("RICINV") - 1,
            txt(einvoice::StoredMemo::compress(receiptXml("RicevutaConsegna", "12", "2026-01-01T00:00:00"))));
  fel().commit();
  // The invoice and its delivery receipt both come back, labelled with the record's stored name.
  const std::vector<LinkedFile> files = LinkedFiles(rt).collect("", "FT", "000001");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].label, "Fattura elettronica (it01234567890_00001.xml)");
  EXPECT_EQ(files[1].label, "Ricevuta di consegna (it01234567890_00001.xml)");
  EXPECT_TRUE(LinkedFiles(rt).collect("", "FT", "000009").empty());
  // Two files: a list until Esc; the receipt is chosen.
  rt.service<Variables>().setPublic("MTDOC", txt("FT"));
  rt.service<Variables>().setPublic("MNDOC", txt("000001"));
  answer({kob::key::kDown, kob::key::kEnter, kob::key::kEsc});
  // The view ends with Esc and returns false even though the receipt was opened.
  EXPECT_FALSE(ok("LINKEDFILESVIEW"));
  EXPECT_TRUE(sawText("Tipo e nome file allegato"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder("ricevute/") + "ricevuta.xml.html");
  rt.service<Variables>().setPublic("MNDOC", txt("000009"));
  answer({kob::key::kEnter});
  EXPECT_FALSE(ok("LINKEDFILESVIEW"));
  EXPECT_TRUE(sawText("Non trovati file allegati a questo documento"));
  answer({kob::key::kEnter});
  // PDFVIEW finds nothing for this key, and its message is closed by the queued Enter.
  EXPECT_FALSE(ok("PDFVIEW", {txt("PFT000001")}));
  EXPECT_TRUE(sawText("Non trovati file allegati al record corrente"));
}

}  // namespace
}  // namespace kob::exchange::test
