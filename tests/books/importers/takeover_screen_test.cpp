// The two takeovers driven as a person does, through the headless console:
// PASSCX with the file chosen in the console's chooser, BREMUTAL with its
// question, the client's company, and the spool folder of the installation's
// settings; both show their summary, ask, write and end with the counts.
// CXTIPCONTO answers by name.
#include <gtest/gtest.h>

#include "books/common/municipality_table.h"
#include "books/importers/bremutal_import.h"
#include "books/importers/importers_names.h"
#include "books/importers/passcx_import.h"
#include "platform/console/keys.h"
#include "tests/books/importers/passcx_lines.h"
#include "tests/books/importers/takeover_fixture.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::importers::test {
namespace {

namespace fs = std::filesystem;

// Keys are queued on the console backend before call runs the program, which then reads them in
// order as its answers.
class TakeoverScreen : public TakeoverTest {
 protected:
  // Each test runs as the supervisor.
  void SetUp() override { rt.service<users::UserState>().setCode(rt, users::kSupervisorCode); }

  void keys(std::initializer_list<int> list) {
    for (int k : list) backend->key(k);
  }
  void typed(const std::string& text) {
    // Casting through unsigned char keeps bytes above 127 from turning into negative key codes.
    for (char c : text) backend->key(static_cast<unsigned char>(c));
  }
  // The company's tables moved into a folder named `name` beside them.
  std::string moveToFolder(const std::string& name) {
    // Tables are closed first, so that none of their files is open while it is moved.
    areas().closeAll();
    const std::string folder = dir + "/" + name + "/";
    fs::create_directories(folder);
    // Only regular files are moved, so the spool folder under dir stays where put wrote its files.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) fs::rename(e.path(), folder + e.path().filename().string());
    // The default path then points the program at the moved company.
    rt.settings().defaultPath = folder;
    return folder;
  }
  std::vector<std::string> violationsIn(const std::string& folder) {
    areas().closeAll();
    // A FileSystem of its own reads the folder straight from disk, apart from the runtime's
    // service.
    files::FileSystem files;
    books::BookReport r = books::BookCheck::run(files, folder, "001", kYear);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    return r.violations;
  }
};

// Only the "102" line of the address book is a party; the two others become the two new accounts.
// The general document draws number 000001, while the sale keeps its registration number 4.
TEST_F(TakeoverScreen, PassCxFromTheChosenFileToTheCounts) {
  put(passcx::kAddressBookFile, joined({addressLine("10200012", "BIANCHI SRL", 'C', "01234567890"),
                                        addressLine("00512   ", "CASSA CONTANTI", ' '),
                                        addressLine("30101   ", "RICAVI VENDITE", ' ')}));
  put(passcx::kJournalFile, joined({headerLine("05032026", ' '), accountLine("00512   ", 10000),
                                    accountLine("30101   ", -10000), headerLine("06032026", 'V', "", "", "4"),
                                    accountLine("10200012", 12200), accountLine("30101   ", -10000),
                                    vatLine(10000, 2200, "22"), accountLine("30101   ", -2200)}));
  keys({key::kEnter});  // the chooser: the path typed
  typed(spool + passcx::kJournalFile);
  keys({key::kF10, key::kEnter /* Confermi l'importazione? */, key::kEnter /* the counts */,
        key::kEnter /* no errors */});
  call(std::string(names::kPassCx).c_str());
  EXPECT_TRUE(sawText("Seleziona il file da importare"));
  EXPECT_TRUE(sawText("Anagrafiche nuove: 1"));
  EXPECT_TRUE(sawText("Conti nuovi: 2"));
  EXPECT_TRUE(sawText("Documenti da registrare: 2"));
  EXPECT_TRUE(sawText("Documenti registrati: 2"));
  EXPECT_TRUE(sawText("Elaborazione terminata senza errori"));
  openTables();
  EXPECT_EQ(heads(), (std::vector<std::string>{"P  000001 20260305", "V  000004 20260306"}));
  EXPECT_EQ(rowsOf("ana"), 1u);
  expectSoundBooks();
}

// A party file with a zero byte in a name: the line is named in the summary
// and the other parties and documents go in, the books sound.
TEST_F(TakeoverScreen, PassCxPartyLineWithAZeroByteIsNamed) {
  put(passcx::kAddressBookFile, joined({addressLine("10200012", "BIANCHI SRL", 'C', "01234567890"),
                                        addressLine("10200013", std::string("ROSSI") + '\0' + "SRL", 'C', "01234567891"),
                                        addressLine("00512   ", "CASSA CONTANTI", ' ')}, "\r"));
  put(passcx::kJournalFile, joined({headerLine("05032026", ' '), accountLine("00512   ", 10000),
                                    accountLine("10200012", -10000)}, "\r"));
  keys({key::kEnter});
  typed(spool + passcx::kJournalFile);
  keys({key::kF10, key::kEnter /* Confermi l'importazione? */, key::kEnter /* the counts */, key::kEnter});
  call(std::string(names::kPassCx).c_str());
  EXPECT_TRUE(sawText("rubr.asc, riga 2: carattere di controllo 0x00 in posizione"));
  EXPECT_TRUE(sawText("Anagrafiche nuove: 1"));
  EXPECT_TRUE(sawText("Documenti registrati: 1"));
  openTables();
  EXPECT_EQ(rowsOf("ana"), 1u);
  areas().closeAll();
  expectSoundBooks();
}

// Nothing is written to either table when the question is answered No.
TEST_F(TakeoverScreen, PassCxAnsweredNoWritesNothing) {
  put(passcx::kAddressBookFile, joined({addressLine("10200012", "BIANCHI SRL", 'C')}));
  put(passcx::kJournalFile, joined({headerLine("05032026", ' '), accountLine("10200012", 100), accountLine("10200012", -100)}));
  keys({key::kEnter});
  typed(spool + passcx::kAddressBookFile);
  // Right moves the choice from Yes to No before Enter.
  keys({key::kF10, key::kRight, key::kEnter /* No */});
  call(std::string(names::kPassCx).c_str());
  EXPECT_TRUE(sawText("Confermi l'importazione?"));
  openTables();
  EXPECT_EQ(rowsOf("ana"), 0u);
  EXPECT_EQ(rowsOf("mov"), 0u);
}

// The code answers C for an account after the customer prefix given, F for the supplier prefix,
// and G otherwise.
TEST_F(TakeoverScreen, CxTipContoByName) {
  EXPECT_EQ(call(std::string(names::kCxTipConto).c_str(), {txt("C10200012"), txt("102"), txt("104")}).textCopy(), "C");
  EXPECT_EQ(call(std::string(names::kCxTipConto).c_str(), {txt("C10400012"), txt("102"), txt("104")}).textCopy(), "F");
  EXPECT_EQ(call(std::string(names::kCxTipConto).c_str(), {txt("C00512"), txt("102"), txt("104")}).textCopy(), "G");
}

// Without the company moved into the BREMUTAL folder, the program stops with its message; the two
// Enters answer the question and close the stop box.
TEST_F(TakeoverScreen, BremutalOnlyInsideItsCompany) {
  keys({key::kEnter /* the files are there */, key::kEnter /* the stop box */});
  call(std::string(names::kBremutal).c_str());
  EXPECT_TRUE(sawText("Posizionarsi sull'azienda BREMUTAL"));
}

TEST_F(TakeoverScreen, BremutalFromTheSpoolFolderToTheCounts) {
  put(bremutal::kAddressBookFile,
      joined({"CF*01000123F*X*FORNITORE UNO SRL*VIA ROMA 1*MILANO*X*20100*02 123*02 456*X*X*01234567890**"}));
  put(bremutal::kPurchasesFile, joined({"T*FF*A-100*03/02/2026*XX000123F*ACQUISTO*03/02/2026*",
                                        "R*x*x*x*x*x*x*x*x*x*x*22*x*x*x*x*10000*"}));
  // Moving the company also sets the default path, so the municipality table is written into the
  // moved folder.
  const std::string folder = moveToFolder("bremutal.001");
  Ref<ErrorObject> err;
  ASSERT_TRUE(common::MunicipalityTable::write(rt.service<files::FileSystem>(), folder + "com.dbf",
                                               {{"015146", "MILANO", "MI", "F205", "03", "20100"}}, err));
  // The spool setting makes the program read the files from the folder put wrote them to.
  rt.settings().others[bremutal::kSpoolSetting] = txt(spool);
  keys({key::kEnter /* the files are there */, key::kEnter /* Confermi l'importazione? */,
        key::kEnter /* the counts */, key::kEnter /* no errors */});
  call(std::string(names::kBremutal).c_str());
  EXPECT_TRUE(sawText("nella cartella spool locale?"));
  EXPECT_TRUE(sawText("Anagrafiche nuove: 1"));
  EXPECT_TRUE(sawText("Documenti registrati: 1"));
  openTables();
  // The supplier is credited 122.00, made of the taxable 100.00 on 510101 plus 22.00 VAT on
  // 140101.
  EXPECT_EQ(stored("A ", "000001", day(2, 3)),
            (std::vector<std::string>{"A F 000001 0.00 122.00", "I G 510101 100.00 0.00", "R G 140101 22.00 0.00"}));
  // Each violation of the books found in the folder fails the test with its text.
  for (const std::string& v : violationsIn(folder)) ADD_FAILURE() << v;
}

}  // namespace
}  // namespace kob::importers::test
