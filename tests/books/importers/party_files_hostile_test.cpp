// Hostile party and document files of the two clients through the screens a
// user imports them with: HOLPEN with its two files named in the
// installation's settings, BREMUTAL with its question and its spool folder.
// One table per importer: control bytes, DEL, 0xFF and bytes the code page
// leaves undefined (refused with the byte and its position), UTF-8 stored in
// the tables' code page, amounts that are no number or are negative, a file
// of lone CR line ends, empty files, cut records, a file that is a folder or
// is missing. For each case: what the screen says, every byte of the company
// folder kept where nothing may be written, the program going on (every
// answer taken, the application object still answering) and the checker of
// the books finding nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/municipality_table.h"
#include "books/importers/bremutal_import.h"
#include "books/importers/client_importers.h"
#include "books/importers/importers_names.h"
#include "platform/core/text.h"
#include "tests/books/importers/bremutal_lines.h"
#include "tests/books/importers/client_import_fixture.h"
#include "tests/books/importers/holpen_lines.h"
#include "tests/books/importers/takeover_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/tree_digest.h"

namespace kob::importers::test {
namespace {

namespace fs = std::filesystem;

// The application object of the tests: the folders where the import's log is
// kept, outside the company.
class HostileApp : public Object {
 public:
  std::string_view className() const override { return "IMPORTHOSTILEAPP"; }
  std::string cOutPath, cTmpPath, cDocPath, cUser;
};

void installApp(Runtime& rt, const std::string& dir) {
  kob::testing::installFakeApp<HostileApp>(
      rt, {{"cOutPath", &HostileApp::cOutPath}, {"cTmpPath", &HostileApp::cTmpPath},
           {"cDocPath", &HostileApp::cDocPath}, {"cUser", &HostileApp::cUser}});
  HostileApp& app = kob::testing::fakeApp<HostileApp>(rt);
  app.cOutPath = dir + "/programma/tmp/";
  app.cTmpPath = dir + "/programma/scratch/";
  app.cDocPath = dir + "/programma/documenti/";
  fs::create_directories(app.cOutPath);
  fs::create_directories(app.cTmpPath);
}

// An input file as the case gives it: its bytes, or a folder in its place,
// or nothing at all.
struct Input {
  enum Shape { File, Folder, Missing };
  std::string bytes;
  Shape shape = File;
};
Input folderInstead() { return {"", Input::Folder}; }
Input missing() { return {"", Input::Missing}; }

void place(const std::string& path, const Input& in) {
  fs::remove_all(path);
  if (in.shape == Input::Folder) fs::create_directories(path);
  if (in.shape != Input::File) return;
  std::ofstream out(path, std::ios::binary);
  out << in.bytes;
}

// The files of `after` that are new, changed or gone against `before`.
std::string changedFiles(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [name, digest] : after) {
    auto it = before.find(name);
    if (it == before.end()) out += " +" + name;
    else if (it->second != digest) out += " *" + name;
  }
  for (const auto& [name, digest] : before)
    if (!after.count(name)) out += " -" + name;
  return out;
}

// The municipalities' table of the company: Milan alone.
void writeMunicipalities(Runtime& rt, const std::string& company) {
  Ref<ErrorObject> err;
  ASSERT_TRUE(common::MunicipalityTable::write(rt.service<files::FileSystem>(), company + "/com.dbf",
                                               {{"015146", "MILANO", "MI", "F205", "03", "20100"}}, err));
}

constexpr const char* kVat = "01234567890";
constexpr const char* kUtf8Vat = "09999999999";

// One hostile case: the two files, the answers typed ("\r" is Enter), what
// the screen says, and what the company holds afterwards.
struct HostileCase {
  const char* what;
  Input parties, documents;
  std::string answers;
  std::vector<std::string> said;
  bool unchanged = true;   // every byte of the company folder kept
  size_t journalRows = 0;  // rows of `mov` afterwards
  std::string storedName;  // the name of the party of VAT number `storedVat` afterwards, when given
  std::string storedVat = "01234567890";
};

// A fixed-position line written in UTF-8 by a program that counts
// characters: the placeholders of a line made one byte per character are
// replaced by their UTF-8 sequences.
std::string inUtf8(std::string line, const std::map<char, std::string>& sequences) {
  std::string out;
  for (char c : line) {
    auto it = sequences.find(c);
    out += it == sequences.end() ? std::string(1, c) : it->second;
  }
  return out;
}

// The screens of one importer over a company folder named for its client:
// the company made whole once (every table the importer opens, the
// municipalities), kept aside, and put back before every case.
template <class Base>
class HostileScreens : public Base {
 protected:
  void makeCompany(const std::string& folder, const char* tables) {
    installApp(this->rt, this->dir);
    this->areas().closeAll();
    company = this->dir + "/" + folder;
    fs::create_directories(company);
    for (const auto& e : fs::directory_iterator(this->dir))
      if (e.is_regular_file()) fs::copy_file(e.path(), company + "/" + e.path().filename().string());
    this->rt.settings().defaultPath = company + "/";
    writeMunicipalities(this->rt, company);
    ASSERT_TRUE(this->ok("NETAPRFILE", {this->txt(tables)}));
    this->areas().closeAll();
    pristine = this->dir + "/copia";
    fs::copy(company, pristine, fs::copy_options::recursive);
  }

  // The case through the importer `name`, its files put at the two paths.
  void run(const HostileCase& c, std::string_view name, const std::string& partiesPath,
           const std::string& documentsPath) {
    SCOPED_TRACE(c.what);
    this->areas().closeAll();
    fs::remove_all(company);
    fs::copy(pristine, company, fs::copy_options::recursive);
    place(partiesPath, c.parties);
    place(documentsPath, c.documents);
    const auto before = kob::testing::treeDigest(company);
    this->backend->snapshots.clear();
    this->backend->text(c.answers);
    this->call(std::string(name).c_str());
    EXPECT_EQ(this->backend->scriptLeft(), 0u);
    for (const std::string& s : c.said) EXPECT_TRUE(this->sawText(s)) << s;
    if (c.unchanged) {
      EXPECT_EQ(changedFiles(before, kob::testing::treeDigest(company)), "");
    }
    this->areas().closeAll();
    EXPECT_TRUE(this->call("THISAPP").isObject()) << "the program no longer answers";
    expectBooks(c);
  }

 private:
  void expectBooks(const HostileCase& c) {
    files::FileSystem files;
    books::BookData data;
    std::string problem;
    ASSERT_TRUE(data.read(files, company + "/", "001", problem)) << problem;
    EXPECT_EQ(data.rows.size(), c.journalRows);
    const books::BookReport report = books::BookCheck::run(files, company + "/", "001", Base::kYear);
    EXPECT_TRUE(report.problem.empty()) << report.problem;
    for (const std::string& v : report.violations) ADD_FAILURE() << "checker: " << v;
    if (!c.storedName.empty()) {
      EXPECT_EQ(supplierName(c.storedVat), c.storedName);
    }
  }
  // The name of the supplier of that VAT number; "(nessuno)" without one.
  std::string supplierName(const std::string& vat) {
    EXPECT_TRUE(this->ok("NETAPRFILE", {this->txt("ana")}));
    dbf::WorkArea& a = this->area("ana");
    std::string name = "(nessuno)";
    for (a.goTop(); !a.eof(); a.skip(1))
      if (trimmed(a.text("TIPO")) == "F" && trimmed(a.text("PARIVA")) == vat) name = trimmed(a.text("RAGSOC"));
    this->areas().closeAll();
    return name;
  }

 protected:
  std::string company, pristine;
};

// ---------------------------------------------------------------- HOLPEN

class HolpenHostile : public HostileScreens<ClientImportTest> {
 protected:
  void SetUp() override {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt("AU")}, {"DESCR", txt("X")}, {"FILLER", txt("A1       AG N")}});
    areas().closeAll();
    makeCompany("holpen.001", "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "com\xA7" "ana");
    fs::create_directories(dir + "/in");
    rt.settings().others[kHolpenPartiesSetting] = Value::text(parties);
    rt.settings().others[kHolpenDocumentsSetting] = Value::text(documents);
  }
  void run(const HostileCase& c) { HostileScreens::run(c, names::kHolpen, parties, documents); }

  static std::string supplier(const std::string& name = "CLIENTE") {
    HolpenPartyLine l;
    l.kind = "F";
    l.code = "Q2";
    l.name = name;
    l.vatNumber = kVat;
    return l.text();
  }
  static HolpenDocLine header() {
    return HolpenDocLine::header("20260312", "AUOLV", "3", "20260301", 'F', "Q2", kVat, 0, 6100);
  }
  static HolpenDocLine goods() { return HolpenDocLine::detail("2026", "ACSAN ", "", 0, 5000, 0); }
  static HolpenDocLine vat() { return HolpenDocLine::detail("2026", "IVAAC ", "22", 5000, 1100, 0); }
  // A purchase of 50.00 + 11.00, its lines ended by `end`.
  static std::string purchase(const std::string& end = "\r\n") {
    return header().text() + end + goods().text() + end + vat().text() + end;
  }
  static HolpenDocLine with(HolpenDocLine l, size_t at, const std::string& text) {
    l.put(at, text);
    return l;
  }

  const std::string parties = dir + "/in/Produt.txt", documents = dir + "/in/Quendar.txt";
};

TEST_F(HolpenHostile, EveryHostileFileIsNamedAndTheBooksStaySound) {
  const std::string nothing = "Nessun documento da importare.";
  const std::string cut = goods().text().substr(0, 170);
  const std::string utf8Supplier =
      inUtf8(supplier("CAFF# @~D^ %"), {{'#', "\xC3\x88"}, {'@', "\xC5\x81"}, {'~', "\xC3\x93"}, {'^', "\xC5\xB9"},
                                         {'%', "\xE2\x82\xAC"}});
  const HostileCase cases[] = {
      {"a zero byte in a party's name", {supplier(std::string("ROSSI") + '\0' + "SRL") + "\r\n"}, {purchase()}, "\r",
       {"Produt.txt, riga 1: carattere di controllo 0x00 in posizione 18",
        "Quendar.txt, riga 1: Partita IVA F 01234567890 non presente in anagrafica nel documento 3", nothing}},
      {"ESC in a document's number", {""}, {with(header(), 37, "3\x1B").text() + "\r\n" + goods().text() + "\r\n"}, "\r",
       {"Quendar.txt, riga 1: carattere di controllo 0x1B in posizione 38", nothing}},
      {"DEL in a line of the only document, answered No", {supplier() + "\r\n"},
       {header().text() + "\r\n" + with(goods(), 104, "ACS\x7FN ").text() + "\r\n" + vat().text() + "\r\n"}, "n",
       {"Quendar.txt, riga 2: carattere di controllo 0x7F in posizione 107",
        "Quendar.txt, riga 1: Documento non importato: riga 2: carattere di controllo 0x7F in posizione 107",
        "Documenti da registrare: 0"}},
      {"0xFF in a party's town", {[] {
         HolpenPartyLine l;
         l.kind = "F";
         l.town = "MIL\xFFNO";
         return l.text();
       }()},
       {""}, "\r", {"Produt.txt, riga 1: carattere non ammesso 0xFF in posizione 126", nothing}},
      {"a byte the code page leaves undefined in a document's type", {""},
       {with(header(), 19, "AU\x81LV").text() + "\n"}, "\r",
       {"Quendar.txt, riga 1: carattere di controllo 0x81 in posizione 21", nothing}},
      {"the header of a second document refused: its lines join no other document", {supplier() + "\r\n"},
       {purchase() + with(header(), 37, "4\x1B").text() + "\r\n" + goods().text() + "\r\n" + vat().text() + "\r\n"}, "n",
       {"Quendar.txt, riga 4: carattere di controllo 0x1B in posizione 38", "Documenti da registrare: 0"}},
      {"a name written in UTF-8", {utf8Supplier + "\r\n"}, {purchase()}, "s\r",
       {"Anagrafiche da aggiungere: 1", "Elaborazione terminata senza errori"}, false, 3,
       "CAFF\xC8 L\xD3" "DZ \x80"},
      {"an amount written 1.2.3,45", {""}, {with(header(), 166, "       1.2.3,45").text() + "\r\n"}, "\r",
       {"Quendar.txt, riga 1: Importo dare non valido: \"1.2.3,45\"", nothing}},
      {"negative amounts that balance, answered No", {supplier() + "\r\n"},
       {with(header(), 181, "-00000000006100").text() + "\r\n" + with(goods(), 166, "-00000000005000").text() + "\r\n" +
        with(with(vat(), 151, "-00000000005000"), 166, "-00000000001100").text() + "\r\n"},
       "n", {"Quendar.txt, riga 1: Importo avere negativo: \"-00000000006100\"", "Documenti da registrare: 0"}},
      {"lone CR line ends", {supplier() + "\r"}, {purchase("\r")}, "s\r",
       {"Documenti da registrare: 1", "Elaborazione terminata senza errori"}, false, 3, "CLIENTE"},
      {"empty files", {""}, {""}, "\r", {"Documenti da registrare: 0", nothing}},
      {"a party line cut before its codes", {supplier().substr(0, 60) + "\r\n"}, {purchase()}, "\r",
       {"Produt.txt, riga 1: Manca codice fiscale e partita IVA all'anagrafica FQ2 di Quendar", nothing}},
      {"a document line cut inside its amounts, answered No", {supplier() + "\r\n"},
       {header().text() + "\r\n" + cut + "\r\n" + vat().text() + "\r\n"}, "n",
       {"Quendar.txt, riga 1: Documento non importato: riga 2: Riga troncata a 170 caratteri",
        "Documenti da registrare: 0"}},
      {"the documents file is a folder", {supplier() + "\r\n"}, folderInstead(), "\r",
       {"Impossibile leggere il file Quendar.txt"}},
      {"the parties file is missing", missing(), {purchase()}, "\r", {"Impossibile leggere il file Produt.txt"}},
  };
  for (const HostileCase& c : cases) run(c);
}

// ---------------------------------------------------------------- BREMUTAL

class BremutalHostile : public HostileScreens<TakeoverTest> {
 protected:
  void SetUp() override {
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
    addParty("F", "000001", "FORNITORE UNO SRL", "320101", kVat);
    makeCompany("bremutal.001", "semnet\xA7tabe\xA7" "com\xA7mov\xA7" "ana");
    rt.settings().others[bremutal::kSpoolSetting] = txt(spool);
  }
  void run(const HostileCase& c) {
    HostileScreens::run(c, names::kBremutal, spool + bremutal::kAddressBookFile, spool + bremutal::kPurchasesFile);
  }
};

const std::string kSupplierLine = partyLine("000123", 'F', "FORNITORE UNO SRL", "MILANO", "20100", kVat, "");
const std::string kInvoice = invoiceHeader("A-100", "XX000123F") + "\r\n" + invoiceRow("22", "10000") + "\r\n";

std::string withByte(std::string line, size_t position, const std::string& bytes) {
  return line.replace(position - 1, bytes.size(), bytes);
}

TEST_F(BremutalHostile, EveryHostileFileIsNamedAndTheBooksStaySound) {
  const std::string nothing = "Nessun dato da importare.";
  const std::string row = invoiceRow("22", "10000");
  const std::string utf8Line =
      partyLine("000124", 'F', "CAFF\xC3\x88 \xC5\x81\xC3\x93" "D\xC5\xB9 \xE2\x82\xAC", "MILANO", "20100", kUtf8Vat, "");
  const HostileCase cases[] = {
      {"a zero byte in a party's name", {withByte(kSupplierLine, 25, std::string(1, '\0')) + "\r\n"}, {kInvoice}, "\r\r",
       {"ana.txt, riga 1: carattere di controllo 0x00 in posizione 25",
        "mov.txt, riga 1: fattura A-100 del 03/02/2026 del fornitore XX000123F",
        nothing}},
      {"ESC in a purchase's description", {kSupplierLine + "\r\n"},
       {withByte(invoiceHeader("A-100", "XX000123F"), 36, "\x1B") + "\r\n" + row + "\r\n"}, "\r\r",
       {"mov.txt, riga 1: carattere di controllo 0x1B in posizione 36", nothing}},
      {"DEL in the second row of an invoice", {kSupplierLine + "\r\n"},
       {kInvoice + withByte(row, 3, "\x7F") + "\r\n"}, "\r\r",
       {"mov.txt, riga 3: carattere di controllo 0x7F in posizione 3",
        "mov.txt, riga 1: documento non importato: carattere di controllo 0x7F in posizione 3 alla riga 3", nothing}},
      {"0xFF in the header of a second invoice", {kSupplierLine + "\r\n"},
       {kInvoice + withByte(invoiceHeader("A-101", "XX000123F"), 9, "\xFF") + "\r\n" + invoiceRow("22", "5000") + "\r\n"},
       "\r\r",
       {"mov.txt, riga 3: carattere non ammesso 0xFF in posizione 9",
        "mov.txt, riga 1: documento non importato: carattere non ammesso 0xFF in posizione 9 alla riga 3", nothing}},
      {"a byte the code page leaves undefined in an address", {withByte(kSupplierLine, 36, "\x8D") + "\r\n"}, {""},
       "\r\r", {"ana.txt, riga 1: carattere di controllo 0x8D in posizione 36", nothing}},
      {"a name written in UTF-8", {kSupplierLine + "\r\n" + utf8Line + "\r\n"},
       {invoiceHeader("A-100", "XX000124F") + "\r\n" + row + "\r\n"}, "\r\r\r\r",
       {"Anagrafiche nuove: 1", "Documenti registrati: 1", "Elaborazione terminata senza errori"}, false, 3,
       "CAFF\xC8 L\xD3" "DZ \x80", kUtf8Vat},
      {"an amount written 1.2.3,45", {kSupplierLine + "\r\n"},
       {invoiceHeader("A-100", "XX000123F") + "\r\n" + invoiceRow("22", "1.2.3,45") + "\r\n"}, "\r\r",
       {"mov.txt, riga 1: documento non importato: importo non valido \"1.2.3,45\" alla riga 2", nothing}},
      {"a negative amount", {kSupplierLine + "\r\n"},
       {invoiceHeader("A-100", "XX000123F") + "\r\n" + invoiceRow("22", "-10000") + "\r\n"}, "\r\r",
       {"mov.txt, riga 1: documento non importato: importo negativo \"-10000\" alla riga 2", nothing}},
      {"lone CR line ends", {kSupplierLine + "\r"}, {invoiceHeader("A-100", "XX000123F") + "\r" + row + "\r"}, "\r\r\r\r",
       {"Documenti registrati: 1", "Elaborazione terminata senza errori"}, false, 3},
      {"empty files", {""}, {""}, "\r\r", {"Anagrafiche nuove: 0", nothing}},
      {"a purchase row cut before its amount", {kSupplierLine + "\r\n"},
       {invoiceHeader("A-100", "XX000123F") + "\r\n" + row.substr(0, row.find("*10000")) + "\r\n"}, "\r\r",
       {"mov.txt, riga 1: documento non importato: riga incompleta (15 campi su 17) alla riga 2", nothing}},
      {"a purchase row cut inside its amount", {kSupplierLine + "\r\n"},
       {invoiceHeader("A-100", "XX000123F") + "\r\n" + row.substr(0, row.find("*10000") + 4) + "\r\n"}, "\r\r",
       {"mov.txt, riga 1: documento non importato: riga incompleta (16 campi su 17) alla riga 2", nothing}},
      {"a party line cut inside its VAT number", {kSupplierLine.substr(0, kSupplierLine.find(kVat) + 6) + "\r\n"},
       {kInvoice}, "\r\r", {"ana.txt, riga 1: riga incompleta (12 campi su 14)", nothing}},
      {"the purchases file is a folder", {kSupplierLine + "\r\n"}, folderInstead(), "\r\r",
       {"Impossibile leggere il file mov.txt"}},
      {"the address book is missing", missing(), {kInvoice}, "\r\r", {"Impossibile leggere il file ana.txt"}},
  };
  for (const HostileCase& c : cases) run(c);
}

}  // namespace
}  // namespace kob::importers::test
