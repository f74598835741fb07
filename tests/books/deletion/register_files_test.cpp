// Putting back the files of an entry of the e-order register (RISUSCITABOE)
// and of the e-invoice register (RISUSCITAXML) on real files in a company
// folder: an order taken into "acquisiti" moves back into "ordini"; a
// delivery note no longer on disk is written again into "das" from the
// register with its outcome and PDF beside it; a name with folders in it
// lands under its base name inside the folder, and a name with no base name
// at all is refused, nothing written anywhere; invoices move back with
// their metadata file or are written again with their receipt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "books/deletion/deletion_module.h"
#include "books/deletion/deletion_lent.h"
#include "books/einvoice/stored_memo.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "vorlan/data/document_writer.h"

namespace kob::deletion::test {
namespace {

namespace fs = std::filesystem;

class RegisterFilesTest : public invoices::test::InvoiceTest {
 protected:
  RegisterFilesTest() {
    registerDeletion(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("boe")}));
  }
  // Appends an entry of `kind` with the given name and memos (compressed as
  // the register stores them; empty stays empty) and stands `boe` on it.
  void entry(const std::string& kind, const std::string& name, const std::string& xml, const std::string& outcome = "",
             const std::string& pdf = "") {
    auto memo = [](const std::string& s) { return txt(s.empty() ? s : einvoice::StoredMemo::compress(s)); };
    data::Document doc;
    doc.append("boe", {{"TIPO", txt(kind)}, {"CAUS", txt("A ")}, {"NDOC", txt("000001")}, {"NOMEFILE", txt(name)},
                       {"FILEXML", memo(xml)}, {"RICESITO", memo(outcome)}, {"PDF", memo(pdf)}});
    const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
    ASSERT_TRUE(out.ok()) << out.message;
    ASSERT_TRUE(area("boe").goTo(out.recnos.front()));
  }
  bool restore() {
    select("boe");
    return call("RISUSCITABOE").asLogical();
  }
  // An entry of the e-invoice register, `fel` standing on it.
  void invoiceEntry(const std::string& kind, const std::string& name, const std::string& xml,
                    const std::string& receipt = "") {
    auto memo = [](const std::string& s) { return txt(s.empty() ? s : einvoice::StoredMemo::compress(s)); };
    data::Document doc;
    doc.append("fel", {{"TIPO", txt(kind)}, {"PROTINV", txt("00001")}, {"CAUS", txt(kind + " ")},
                       {"NDOC", txt("000001")}, {"NOMEFILE", txt(name)}, {"FILEXML", memo(xml)},
                       {"RICINV", memo(receipt)}});
    const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
    ASSERT_TRUE(out.ok()) << out.message;
    ASSERT_TRUE(area("fel").goTo(out.recnos.front()));
  }
  bool restoreInvoice() {
    select("fel");
    return call("RISUSCITAXML").asLogical();
  }
  std::string folder(const std::string& sub) { return dir + "/ftel/001/" + sub; }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every file under the data folder, relative to it.
  std::vector<std::string> filesOnDisk() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().string().find("/ftel/") != std::string::npos)
        out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RegisterFilesTest, OrderTakenIntoAcquisitiMovesBack) {
  fs::create_directories(folder("ordini/acquisiti"));
  std::ofstream(folder("ordini/acquisiti/ORD_001.xml")) << "<ordine originale/>";
  entry("O", "ORD_001.xml", "<ordine dal registro/>");
  EXPECT_TRUE(restore());
  EXPECT_EQ(read(folder("ordini/ORD_001.xml")), "<ordine originale/>");
  EXPECT_FALSE(fs::exists(folder("ordini/acquisiti/ORD_001.xml")));
}

TEST_F(RegisterFilesTest, DeliveryNoteWrittenFromTheRegisterWithOutcomeAndPdf) {
  entry("D", "DDT_7.xml", "<ddt/>", "<esito/>", "%PDF-1.4");
  EXPECT_TRUE(restore());
  EXPECT_EQ(read(folder("das/DDT_7.xml")), "<ddt/>");
  EXPECT_EQ(read(folder("das/DDT_7.xml_esito.xml")), "<esito/>");
  EXPECT_EQ(read(folder("das/DDT_7.xml_pdf.xml")), "%PDF-1.4");
  EXPECT_TRUE(fs::is_directory(folder("das/acquisiti")));
}

TEST_F(RegisterFilesTest, NamesWithFoldersStayInsideTheCompanyFolder) {
  struct Case {
    const char* stored;
    const char* written;  // under ftel/001/ordini/; "" = refused
  } cases[] = {
      {"../../ORD_002.xml", "ORD_002.xml"},
      {"/etc/ORD_003.xml", "ORD_003.xml"},
      {"..\\..\\ORD_004.xml", "ORD_004.xml"},
      {"....xml", ".xml"},
      {"../", ""},
      {"..", ""},
  };
  for (const Case& c : cases) {
    backend->clearScript();
    backend->snapshots.clear();
    backend->key(key::kEnter);  // a refusal's message
    entry("O", c.stored, "<ordine/>");
    const std::vector<std::string> before = filesOnDisk();
    const bool restored = restore();
    std::vector<std::string> added;
    for (const std::string& f : filesOnDisk())
      if (std::find(before.begin(), before.end(), f) == before.end()) added.push_back(f);
    if (*c.written) {
      EXPECT_TRUE(restored) << c.stored;
      EXPECT_EQ(added, std::vector<std::string>{"ftel/001/ordini/" + std::string(c.written)}) << c.stored;
    } else {
      EXPECT_FALSE(restored) << c.stored;
      EXPECT_TRUE(added.empty()) << c.stored;
      EXPECT_TRUE(sawText("Nome del file del registro non utilizzabile")) << c.stored;
    }
  }
  EXPECT_FALSE(fs::exists(dir + "/ORD_002.xml"));
  EXPECT_FALSE(fs::exists(dir + "/ftel/ORD_002.xml"));
}

// RISUSCITAXML: a received invoice taken into "acquisite" moves back with
// the metadata file that CERCAFILEMETADATO (of the import, standing in here)
// names, under its base name; an issued one no longer on disk is written
// from the register with its receipt beside it.
TEST_F(RegisterFilesTest, InvoiceFilesGoBackWithTheirMetadata) {
  const std::string taken = folder("acquisti/acquisite/");
  fs::create_directories(taken);
  std::ofstream(taken + "IT098_00009.xml") << "<fattura/>";
  std::ofstream(taken + "IT098_00009_MT_001.xml") << "<metadati/>";
  std::ofstream(taken + "ALTRO_MT_001.xml") << "<altri metadati/>";
  invoiceEntry("A", "IT098_00009.xml", "<fattura dal registro/>");
  EXPECT_TRUE(restoreInvoice()) << "without the import's look-up the invoice alone goes back";
  EXPECT_EQ(read(folder("acquisti/IT098_00009.xml")), "<fattura/>");
  EXPECT_TRUE(fs::exists(taken + "IT098_00009_MT_001.xml"));

  ASSERT_TRUE(fs::remove(folder("acquisti/IT098_00009.xml")));
  std::ofstream(taken + "IT098_00009.xml") << "<fattura/>";
  rt.service<DeletionLent>().metadataFile = {"CERCAFILEMETADATO", [](Runtime& r, Args& a) {
    const std::string asked = a[0].textCopy();
    r.service<Variables>().setPublic("ASKED", Value::text(asked));
    return Value::text(asked.substr(0, asked.size() - 4) + "_MT_001.xml");
  }};
  EXPECT_TRUE(restoreInvoice());
  EXPECT_EQ(rt.service<Variables>().text("ASKED"), taken + "IT098_00009.xml");
  EXPECT_EQ(read(folder("acquisti/IT098_00009.xml")), "<fattura/>");
  EXPECT_EQ(read(folder("acquisti/IT098_00009_MT_001.xml")), "<metadati/>");
  EXPECT_FALSE(fs::exists(taken + "IT098_00009_MT_001.xml"));

  std::ofstream(taken + "IT098_00010.xml") << "<fattura 10/>";
  rt.service<DeletionLent>().metadataFile = {"CERCAFILEMETADATO",
                                             [](Runtime&, Args&) { return Value::text("../../../ALTRO_MT_001.xml"); }};
  invoiceEntry("A", "IT098_00010.xml", "<fattura 10/>");
  EXPECT_TRUE(restoreInvoice());
  EXPECT_EQ(read(folder("acquisti/ALTRO_MT_001.xml")), "<altri metadati/>") << "a named file is taken by base name";
  EXPECT_FALSE(fs::exists(dir + "/ALTRO_MT_001.xml"));

  invoiceEntry("V", "IT012_00002.xml", "<fattura emessa/>", "<ricevuta/>");
  EXPECT_TRUE(restoreInvoice());
  EXPECT_EQ(read(folder("vendite/IT012_00002.xml")), "<fattura emessa/>");
  EXPECT_EQ(read(folder("vendite/IT012_00002.xml_metaDato.xml")), "<ricevuta/>");
}

}  // namespace
}  // namespace kob::deletion::test
