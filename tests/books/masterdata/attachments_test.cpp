// Files attached to a party: the bytes read back identical, a second file on
// the same key only after the question, and only viewer types opened, from a
// private copy, with a clear message when the desktop opener is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "books/masterdata/attachments.h"
#include "masterdata_fixture.h"
#include "platform/os/desktop.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

class AttachmentsTest : public MasterDataTest {
 protected:
  AttachmentsTest() {
    // The desktop opener is replaced by one that only records its target, so a test sees what
    // would be opened without launching anything.
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      opened.push_back(target);
      return true;
    });
    // An opener program of our own on the PATH, so that the test does not
    // depend on the machine's.
    std::filesystem::create_directories(dir + "/bin");
    // PATH is then set to this directory alone, so the opener lookup finds this script.
    // AMissingOpenerIsSaid points PATH at an empty directory instead.
    std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
    // The old PATH is kept so the destructor can restore it. A null getenv result is kept as an
    // empty string.
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir + "/bin").c_str(), 1);
  }
  ~AttachmentsTest() override { ::setenv("PATH", oldPath.c_str(), 1); }
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The fixed seed 18 gives the same bytes on every run. Each byte takes the low eight bits of one
  // draw, so any value from 0 to 255, NUL included, can occur.
  static std::string randomBytes(size_t n) {
    std::mt19937 gen(18);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFF);
    return out;
  }
  // PDFLINK for customer 000012 with `path` in MPDF and the scripted keys.
  bool link(const std::string& path, const std::vector<int>& keys) {
    // MPDF carries the chosen file's path into PDFLINK. After a successful link the first test
    // expects it to be blank again.
    rt.service<Variables>().setPublic("MPDF", txt(path));
    return runWithKeys("PDFLINK", keys, {txt("C"), txt("  "), txt("000012")});
  }
  std::string stored() {
    const std::optional<Attachment> a = readAttachment(rt, attachmentKey("C", "  ", "000012"));
    areas().closeAll();
    // With no attachment stored, the text "(nessuno)" is returned, so a comparison with the
    // expected bytes fails with a readable value.
    return a ? a->bytes : std::string("(nessuno)");
  }

  std::string oldPath;
  std::vector<std::string> opened;
};

TEST_F(AttachmentsTest, TheBytesOfSeveralMebibytesReadBackIdentical) {
  const std::string bytes = randomBytes(3 * 1024 * 1024 + 17);
  ASSERT_TRUE(link(writeFile("fattura.pdf", bytes), {kF10}));  // F10: the proposed description
  EXPECT_TRUE(result.asLogical());
  EXPECT_EQ(stored(), bytes);
  const auto rec = record("all", "C  000012");
  // TIPOFILE holds the extension in lower case in a four-character field. DESCR is proposed from
  // the file name without its extension.
  EXPECT_EQ(rec.at("TIPOFILE"), "pdf ");
  EXPECT_EQ(trimmed(rec.at("DESCR")), "fattura");
  EXPECT_EQ(trimmed(rt.service<Variables>().find("MPDF")->textCopy()), "") << "attached once";
}

TEST_F(AttachmentsTest, ASecondFileOnTheSameKeyAsksBeforeReplacing) {
  ASSERT_TRUE(link(writeFile("primo.pdf", "PRIMO"), {kF10}));
  // Enter takes the default No of the replace question, so the first file stays and the result is
  // false.
  ASSERT_TRUE(link(writeFile("secondo.PDF", "SECONDO"), {kF10, kEnter}));  // No, the default
  EXPECT_TRUE(sawText("Confermi la sostituzione con il file"));
  EXPECT_FALSE(result.asLogical());
  EXPECT_EQ(stored(), "PRIMO");
  // A typed description, F10 and then 'S' answer Yes. The upper-case .PDF extension is still
  // stored as "pdf ".
  ASSERT_TRUE(link(file("secondo.PDF"), join({typed("Contratto firmato"), {kF10, 'S'}})));
  EXPECT_TRUE(result.asLogical());
  EXPECT_EQ(stored(), "SECONDO");
  EXPECT_EQ(trimmed(record("all", "C  000012").at("DESCR")), "Contratto firmato");
  EXPECT_EQ(record("all", "C  000012").at("TIPOFILE"), "pdf ");
}

TEST_F(AttachmentsTest, OnlyViewerTypesAreOpenedFromAPrivateCopy) {
  const struct {
    const char* type;
    bool opens;
  } cases[] = {{"pdf", true}, {"xlsx", true}, {"sh", false}, {"desk", false}, {"exe", false}, {"", false}};
  for (const auto& c : cases) {
    opened.clear();
    backend->snapshots.clear();
    ASSERT_TRUE(writeAttachment(rt, attachmentKey("C", "  ", "000012"), {c.type, "prova", "CONTENUTO\x01"}));
    areas().closeAll();
    ASSERT_TRUE(runWithKeys("KOB_VEDIALL", c.opens ? std::vector<int>{} : std::vector<int>{kEnter},
                            {txt("C"), txt("  "), txt("000012")}));
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.type;
    if (!c.opens) {
      EXPECT_TRUE(sawText("Tipo di file non ammesso")) << c.type;
      continue;
    }
    const std::string copy = opened.front();
    // The copy's file name starts with _tmp_all and keeps the stored type as its extension.
    EXPECT_EQ(std::filesystem::path(copy).filename().string().rfind("_tmp_all", 0), 0u) << copy;
    EXPECT_EQ(std::filesystem::path(copy).extension().string(), std::string(".") + c.type);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "no execute permission, the owner's only";
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "CONTENUTO\x01");
    // Each copy is removed so that copies from earlier cases do not pile up.
    std::filesystem::remove(copy);
  }
  // A .desktop file chosen to attach is refused when it would be shown.
  ASSERT_TRUE(runWithKeys("KOB_SHOWFILE", {kEnter}, {txt(writeFile("avvio.desktop", "[Desktop Entry]"))}));
  EXPECT_TRUE(sawText("avvio.desktop"));
}

TEST_F(AttachmentsTest, AMissingOpenerIsSaid) {
  ::setenv("PATH", (dir + "/vuota").c_str(), 1);
  ASSERT_TRUE(writeAttachment(rt, attachmentKey("C", "  ", "000012"), {"pdf", "prova", "%PDF"}));
  areas().closeAll();
  ASSERT_TRUE(runWithKeys("KOB_VEDIALL", {kEnter}, {txt("C"), txt("  "), txt("000012")}));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sawText("xdg-open"));
}

}  // namespace
}  // namespace kob::masterdata::test
