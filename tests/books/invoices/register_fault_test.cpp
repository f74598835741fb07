// A purchase from a received file and its register entry are one write: on
// a company held in memory, a write made to fail in the register's or the
// journal's files leaves neither the purchase nor its entry, keeps the file
// where it was and tells the user in Italian, without the error handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/einvoice/fel_register.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::invoices::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompany = "mem:co";
constexpr const char* kInbox = "mem:co/ftel/001/acquisti/";
constexpr const char* kFile = "IT05979361218_004.xml";

struct FaultCase {
  const char* table;  // "" for none
  const char* part;   // "dbf", "fpt" or "cdx"
};

class RegisterFault : public InvoiceTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  files::FileSystem& mem() { return rt.service<files::FileSystem>(); }

  // The company folder written on disk by the fixture, copied into memory
  // and used from there.
  void moveCompanyToMemory() {
    areas().closeAll();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string to = std::string(kCompany) + "/" + fs::relative(e.path(), dir).generic_string();
      ASSERT_TRUE(mem().writeAll(to, bytes.str(), ec)) << to;
    }
    rt.settings().defaultPath = kCompany;
    open();
  }
  std::string target(const FaultCase& c) const {
    const std::string base = std::string(kCompany) + "/" + c.table + "001";
    const std::string dbfPath = dbf::Table::tablePath(base);
    if (std::string(c.part) == "fpt") return dbf::Table::memoPath(dbfPath);
    if (std::string(c.part) == "cdx") return dbf::Table::indexPath(dbfPath);
    return dbfPath;
  }
  // The first screen showing `utf8`; the number of screens when none does.
  size_t firstShown(const std::string& utf8) const {
    for (size_t i = 0; i < backend->snapshots.size(); ++i)
      for (int r = 0; r < backend->snapshots[i].rows(); ++r)
        if (backend->snapshots[i].rowText(r).find(utf8) != std::string::npos) return i;
    return backend->snapshots.size();
  }
  size_t liveRows(const char* alias) {
    dbf::WorkArea& a = area(alias);
    size_t n = 0;
    for (uint32_t r = 1; r <= a.table().recCount(); ++r)
      if (a.goTo(r) && !a.deleted()) ++n;
    return n;
  }
};

TEST_P(RegisterFault, LeavesNeitherThePurchaseNorItsEntry) {
  KOB_NEEDS_SHARED_DATA();
  const FaultCase c = GetParam();
  moveCompanyToMemory();
  std::error_code ec;
  ASSERT_TRUE(mem().makeDirs(kInbox, ec));
  ASSERT_TRUE(mem().writeAll(std::string(kInbox) + kFile, einvoice::test::received(kFile), ec));
  const size_t movBefore = liveRows("mov");
  const size_t felBefore = liveRows("fel");
  if (*c.table) {
    ASSERT_TRUE(mem().injectWriteFault(target(c), {files::WriteFault::FailWrite, 0}, ec));
  }
  acceptMessages(4);
  SaveResult r;
  try {
    r = saveNew(header('A', "A", "", day(2, 12)), {line("600101", 100.00, " 22", 22.00)},
                {std::string(kInbox) + kFile, "123456789", day(2, 1)});
  } catch (const ErrorUnwind& e) {
    ADD_FAILURE() << "the failure reached the error handler: " << e.error()->description;
  }
  if (*c.table) {
    ASSERT_TRUE(mem().injectWriteFault(target(c), {}, ec));
  }
  const bool entered = einvoice::FelRegister::recordOf(rt, "A", "A ", lastNumber) != 0;
  if (!*c.table) {
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(entered);
    EXPECT_EQ(liveRows("mov"), movBefore + 3);
    EXPECT_TRUE(mem().exists(std::string(kInbox) + "acquisite/" + kFile));
  } else {
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(entered);
    EXPECT_EQ(liveRows("fel"), felBefore);
    EXPECT_EQ(liveRows("mov"), movBefore);
    EXPECT_TRUE(rowsOf("A", lastNumber).empty());
    EXPECT_TRUE(mem().exists(std::string(kInbox) + kFile));
    EXPECT_TRUE(sawText("Documento non memorizzato."));
    // The register's row comes after the purchase's: those were written
    // and are removed again.
    if (std::string(c.table) == "fel") {
      EXPECT_TRUE(sawText("Le righe gi\xC3\xA0 scritte sono state annullate."));
    }
  }
  areas().closeAll();
  books::BookReport check = books::BookCheck::run(mem(), kCompany, "001", kYear);
  EXPECT_TRUE(check.problem.empty()) << check.problem;
  for (const std::string& v : check.violations) ADD_FAILURE() << "checker: " << v;
}

// A received file whose entry cannot be made keeps the purchase from being
// saved: why the entry failed is shown first, then the refusal of the save.
TEST_F(RegisterFault, AnEntryThatCannotBeMadeIsToldBeforeThePurchaseIsRefused) {
  moveCompanyToMemory();
  const size_t movBefore = liveRows("mov");
  const size_t felBefore = liveRows("fel");
  rt.service<Variables>().assign("MPAGATO", Value::logical(true));
  backend->snapshots.clear();
  acceptMessages(4);
  const SaveResult r = saveNew(header('A', "A", "", day(2, 12)), {line("600101", 100.00, " 22", 22.00)},
                               {std::string(kInbox) + "assente.xml", "123456789", day(2, 1)});
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.registered.ok());
  EXPECT_FALSE(r.registered.message.empty());
  EXPECT_EQ(r.message, "La fattura non pu\xF2 essere iscritta nel registro delle fatture elettroniche.\n\n"
                       "Documento non memorizzato.");
  EXPECT_FALSE(rt.service<Variables>().value("MPAGATO").asLogical());
  EXPECT_EQ(liveRows("mov"), movBefore);
  EXPECT_EQ(liveRows("fel"), felBefore);
  const std::string why = r.registered.message.substr(0, r.registered.message.find('\n'));
  const size_t entryShown = firstShown(why.substr(0, 20));
  const size_t refusalShown = firstShown("essere iscritta nel registro");
  EXPECT_LT(entryShown, backend->snapshots.size()) << why;
  EXPECT_LT(refusalShown, backend->snapshots.size());
  EXPECT_LT(entryShown, refusalShown);
}

INSTANTIATE_TEST_SUITE_P(Files, RegisterFault,
                         ::testing::Values(FaultCase{"", ""}, FaultCase{"fel", "dbf"}, FaultCase{"fel", "fpt"},
                                           FaultCase{"fel", "cdx"}, FaultCase{"mov", "dbf"},
                                           FaultCase{"mov", "cdx"}),
                         [](const auto& info) {
                           return std::string(*info.param.table ? info.param.table : "none") + "_" +
                                  (*info.param.part ? info.param.part : "none");
                         });

}  // namespace
}  // namespace kob::invoices::test
