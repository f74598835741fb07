// Received files imported through the screens as a person does: F7 of the
// purchase form, every message read and answered, the invoice chosen from
// the list, F10 on the form and on the VAT grid. One table over the shared
// files and hand-made ones: what is registered, what is refused and with
// which message, the files left in the purchases folder; the checker of the
// books after each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "books/invoices/invoice_read.h"
#include "platform/console/console.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/handmade_invoices.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::felimport::test {
namespace {

// The console of a person at the screen: while nothing is typed ahead, what
// the screen shows decides the keys (the question's answer, Enter on a
// message, F10 on the forms, Esc to leave).
class Person : public kob::testing::SnapshotBackend {
 public:
  std::function<void(const std::string& screen, Person& self)> decide;
  int turns = 0;
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    // A decision is made only when the pump is called with a negative timeout, no scripted keys
    // are left and a decider is set, and at most 199 times per run (the check is `++turns < 200`),
    // so a screen that never changes cannot loop for ever; the keys it queues are then consumed by
    // the base pump below.
    if (timeoutMs < 0 && scriptLeft() == 0 && decide && ++turns < 200) decide(screen.dumpText(), *this);
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
};

// One received file put into the purchases folder.
struct Received {
  std::string name;
  std::function<std::string()> bytes;  // made when the test runs
};

// The captured name is read from the shared test data only when `bytes()` is called.
Received shared(const std::string& name) {
  return {name, [name] { return einvoice::test::received(name); }};
}
Received made(const std::string& name, std::function<std::string()> bytes) { return {name, std::move(bytes)}; }

// One line of 100.00 at 22%, a summary of rate 22.00, taxable 100.00 and VAT 22.00, and a total of
// 122.00.
std::string plain(const std::string& number, const std::string& date) {
  return invoice(number, date, xmlLine(1, "100.00", "22.00"), summary("22.00", "100.00", "22.00"), "122.00");
}
// Only the first occurrence of `from` is replaced; when it is absent, a non-fatal failure is
// recorded and the text comes back unchanged, so the case still runs.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "not in the file: " << from;
    return text;
  }
  text.replace(at, from.size(), to);
  return text;
}

// The bytes standing for a package of two invoices to the company.
constexpr const char* kOwnPackage = "<package>";

// One row of the table. `registered` is compared with `registered()`, which counts at most three
// purchases. An empty `due` skips the due-date check.
struct Case {
  std::string name;
  std::vector<Received> first;   // imported with F7 ...
  std::vector<Received> second;  // ... and these then, with F7 again
  std::string question;          // a question answered Yes (others No, messages Ok)
  int registered;                // purchases saved
  std::vector<std::string> said;  // shown on the way (UTF-8)
  std::set<std::string> left;     // still in the purchases folder
  std::set<std::string> done;     // among the registered ones
  std::string due;                // the first purchase's due date (dd/mm/yyyy)
};

std::vector<Case> cases() {
  // `offered` is the title of the invoice list, and `none` is the notice that nothing can be
  // imported. The cases expect these among the texts shown.
  const std::string offered = "Selezione fatture da acquisire", none = "Non trovati documenti idonei all'acquisizione";
  std::string ten;
  // Ten lines of 1.01 at 22%: their taxable amounts add up to 10.10. The summary of that case
  // states a VAT of 2.22 and a total of 12.32.
  for (int i = 1; i <= 10; ++i) ten += xmlLine(i, "1.01", "22.00");
  return {
      {"AnInvoiceOfAnEarlierYear", {shared("IT05979361218_004.xml")}, {}, "", 1,
       {"1.431,79 [es.prec.] IT05979361218_004.xml"}, {}, {"IT05979361218_004.xml"}, "11/04/2026"},
      {"AnInvoiceOfThisYear", {made("IT01879020517_Y1.xml", [] { return plain("Y1", "2026-02-20"); })}, {}, "", 1,
       {offered}, {}, {"IT01879020517_Y1.xml"}, "22/03/2026"},
      {"TheFirstBodyOfATwoBodyFile", {shared("IT01234567890_FPR03.xml")}, {}, "", 1, {"(1/2) IT01234567890_FPR03"},
       {"IT01234567890_FPR03.xml"}, {}, ""},
      {"ASecondFileOfARegisteredInvoice", {shared("IT05979361218_004.xml")},
       {made("IT05979361218_904.xml",
             [] { return replaced(einvoice::test::received("IT05979361218_004.xml"), "<Descrizione>", "<Descrizione>ALTRA "); })},
       "", 1, {"Il file IT05979361218_904.xml riguarda la fattura", none}, {"IT05979361218_904.xml"},
       {"IT05979361218_004.xml"}, ""},
      {"AHugeFile", {made("IT01879020517_HUGE.xml", [] { return std::string(); })}, {}, "", 0,
       {"IT01879020517_HUGE.xml supera il limite di 64 MB: non viene letto.", none}, {"IT01879020517_HUGE.xml"}, {}, ""},
      {"ATamperedSignedFile",
       {made("IT01234567890_FPR03.xml.p7m",
             [] { return replaced(einvoice::test::received("IT01234567890_FPR03.xml.p7m"), "<Numero>123", "<Numero>124"); })},
       {}, "", 0, {"La firma del file IT01234567890_FPR03.xml.p7m non \xC3\xA8 valida", none},
       {"IT01234567890_FPR03.xml.p7m"}, {}, ""},
      {"ASignedFileOfAnUntrustedSigner", {shared("IT01234567890_FPR03.xml.p7m")}, {}, "FIRMA NON VERIFICATA", 1,
       {"ATTENZIONE: FIRMA NON VERIFICATA", offered}, {"IT01234567890_FPR03.xml.p7m"}, {}, ""},
      {"TheVatOfTheSummary",
       {made("IT01879020517_V10.xml",
             [ten] { return invoice("V10", "2026-01-10", ten, summary("22.00", "10.10", "2.22"), "12.32"); })},
       {}, "", 1, {offered}, {}, {"IT01879020517_V10.xml"}, ""},
      {"AFundWithoutWithholding",
       {made("IT01879020517_TC01.xml", [] { return withheldInvoice("TC01", "TC01", false, ""); })}, {}, "", 1,
       {offered}, {}, {"IT01879020517_TC01.xml"}, ""},
      {"AnEnasarcoFundSubjectToWithholding",
       {made("IT01879020517_TC07.xml", [] { return withheldInvoice("TC07", "TC07", true, "RT04"); })}, {}, "", 1,
       {"Ritenute d'acconto: funzione non ancora disponibile."}, {}, {"IT01879020517_TC07.xml"}, ""},
      {"ADateWithAnOffset",
       {made("IT01879020517_TZ.xml", [] { return plain("TZ", "2026-01-18+01:00"); })}, {}, "", 1, {offered}, {},
       {"IT01879020517_TZ.xml"}, ""},
      {"AnImpossibleDate", {made("IT01879020517_FEB30.xml", [] { return plain("F30", "2026-02-30"); })}, {}, "", 0,
       {"La data della fattura nel file IT01879020517_FEB30.xml ('2026-02-30') non \xC3\xA8 valida.", none},
       {"IT01879020517_FEB30.xml"}, {}, ""},
      {"ARateWithoutItsCode",
       {made("IT01879020517_R215.xml",
             [] {
               // A rate of 21.50% is used for both the line and the summary; the case answers Yes
               // to the abandon question and expects nothing registered.
               return invoice("R215", "2026-01-10", xmlLine(1, "100.00", "21.50"), summary("21.50", "100.00", "21.50"),
                              "121.50");
             })},
       {}, "Confermi l'abbandono", 0, {"Nessun codice IVA con aliquota 21.50%"}, {"IT01879020517_R215.xml"}, {}, ""},
      {"AnInvalidSharedFile", {shared("IT01234567890_FPR04.xml")}, {}, "", 0, {"non \xC3\xA8 una fattura elettronica valida"}, {"IT01234567890_FPR04.xml"}, {}, ""},
      {"ADeclaredEncoding",
       {made("IT01879020517_LAT.xml",
             [] {
               // The name bytes follow the ISO-8859-1 declaration passed as the last argument. The
               // case expects the name shown upper-cased, as UTF-8 on the screen.
               return invoice("L1", "2026-01-10", xmlLine(1, "10.00", "22.00"), summary("22.00", "10.00", "2.20"),
                              "12.20", "Societ\xE0 Latina srl", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
             })},
       {}, "", 1, {"SOCIET\xC3\x80 LATINA SRL"}, {}, {"IT01879020517_LAT.xml"}, ""},
      {"ATruncatedFile", {made("IT01879020517_TRUNC.xml", [] { const std::string w = plain("T", "2026-01-10"); return w.substr(0, w.size() / 2); })},
       {}, "", 0, {"file troncato", none}, {"IT01879020517_TRUNC.xml"}, {}, ""},
      {"AReverseChargeSelfInvoice",
       {made("IT01879020517_TD17.xml", [] { return replaced(plain("R1", "2026-01-10"), "TD01", "TD17"); })}, {}, "", 1,
       {"Documento di tipo TD17: integrazione o autofattura in inversione contabile."}, {},
       {"IT01879020517_TD17.xml"}, ""},
      {"APackageOfOtherRecipients",
       {made("File_ZIP_da_acquisire.zip",
             [] { return einvoice::test::readFile(KOB_SHARED_DIR "/testdata/fatturapa/received_package.zip"); })},
       {}, "", 0, {"IT01234567890_FPR13.xml", "il pacchetto non viene acquisito.", none}, {}, {}, ""},
      {"APackageOfTheCompany", {made("File_ZIP_da_acquisire.zip", [] { return std::string(kOwnPackage); })}, {}, "", 1, {offered},
       {"File_ZIP_da_acquisire.zip"}, {"IT01879020517_P1.xml"}, ""},
      {"AnInvoiceToAnotherCompany",
       {made("IT01879020517_OTHER.xml", [] { return replaced(plain("O1", "2026-01-10"), kCompanyVat, "01234567890"); })},
       {}, "", 0, {none}, {"IT01879020517_OTHER.xml"}, {}, ""},
  };
}

// Each case starts from a fresh fixture, whose company, stubbed function and console are set in
// SetUp.
class ReceivedTable : public FelImportOver<invoices::test::InvoiceScreens>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    FelImportOver<invoices::test::InvoiceScreens>::SetUp();
    // TGSTARCCONTO is replaced by a function that always answers true.
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    setCompany(kCompanyVat, "03533590174");
    // The console takes ownership of the person, so only a raw pointer is kept. `backend` points
    // to the same object, so the fixture's helpers such as `sawText` see the same screens.
    auto p = std::make_unique<Person>();
    person = p.get();
    rt.service<Console>().setBackend(std::move(p));
    backend = person;
  }
  // File bytes are made here, at run time, not when the table is built.
  void putAll(const std::vector<Received>& files) {
    for (const Received& f : files) {
      const std::string bytes = f.bytes();
      // The sentinel bytes stand for the package: a zip holding two invoices, P1 and P2, dated
      // 2026-01-05 and 2026-01-06, is written instead.
      if (bytes == kOwnPackage) {
        writeZip(inbox + f.name, {{"IT01879020517_P1.xml", plain("P1", "2026-01-05")},
                                  {"IT01879020517_P2.xml", plain("P2", "2026-01-06")}});
        continue;
      }
      put(f.name, bytes);
      // The empty huge file is grown to 3 GiB (3 << 30 = 3,221,225,472 bytes), well above the 64
      // MB limit the case expects.
      if (f.name.find("HUGE") != std::string::npos) fs::resize_file(inbox + f.name, 3ull << 30);  // sparse
    }
  }
  // The purchase from the document form to the saved grid: every message
  // read, the question of the case answered Yes, any other one No.
  void importOnce(const std::string& question) {
    // These flags and counters belong to one import, and the decider lambda captures them by
    // reference, so it must not outlive `run()` below.
    bool opened = false, imported = false;
    int headers = 0, grids = 0;
    person->decide = [&, question](const std::string& screen, Person& self) {
      auto has = [&](const std::string& t) { return screen.find(t) != std::string::npos; };
      // This marker on the screen is taken to mean that a message or question box is open.
      if (has("\xE2\x96\xBA")) {
        // Only the case's own question is answered Yes. Any other box showing the Yes choice gets
        // No, and a plain message gets Enter.
        if (!question.empty() && has(question)) return self.text("S");
        return has("S\xC3\xAC") ? self.text("N") : self.key(key::kEnter);
      }
      // On the invoice list, Enter takes the highlighted entry, which is the first one.
      if (has("Selezione fatture da acquisire")) return self.key(key::kEnter);
      // The VAT grid gets F10 the first two times it is seen, then Esc.
      if (has("Imponibile")) return self.key(++grids < 3 ? key::kF10 : key::kEsc);
      if (has("Fattura di acquisto")) {
        // F7 is pressed once, on the first sight of the purchase form; later sights of the form
        // decide whether to save it.
        if (!imported) {
          imported = true;
          return self.key(key::kF7);
        }
        const size_t at = screen.find("Fornit. :");
        // The label `Fornit. :` is 9 characters long, so the code skips 10 and looks at the next 6
        // characters for a supplier code. An empty field, a missing label or a third save makes
        // the person press Esc.
        const bool filled = at != std::string::npos && screen.substr(at + 10, 6).find_first_not_of(' ') != std::string::npos;
        return self.key(filled && ++headers < 3 ? key::kF10 : key::kEsc);
      }
      // The first screen that is not recognised opens the purchases: it types A, presses Enter
      // twice, types 12032026 as the date and presses F10. Every later unknown screen gets Esc.
      if (!opened) {
        opened = true;
        self.text("A");
        self.key(key::kEnter);
        self.key(key::kEnter);
        self.text("12032026");
        return self.key(key::kF10);
      }
      self.key(key::kEsc);
    };
    run();
    // The decider is cleared so that a later `run()` is not driven by stale captures.
    person->decide = nullptr;
  }
  int registered() {
    int n = 0;
    // Only numbers 000001 to 000003 of series A are counted, so at most three purchases.
    for (const char* number : {"000001", "000002", "000003"}) n += saved("A", number).empty() ? 0 : 1;
    return n;
  }
  std::string dueDate() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    // The series is passed as "A " with a trailing space, while `saved()` takes "A".
    std::optional<invoices::StoredInvoice> inv = invoices::InvoiceRead::read(rt, "A ", "000001");
    areas().closeAll();
    // It returns "-" when purchase 000001 cannot be read. The areas are closed first in either
    // case.
    return inv ? inv->header.dueDate.format("dd/mm/yyyy") : std::string("-");
  }
  Person* person = nullptr;
};

TEST_P(ReceivedTable, WhatIsRegisteredRefusedAndLeft) {
  KOB_NEEDS_SHARED_DATA();
  const Case& c = GetParam();
  putAll(c.first);
  importOnce(c.question);
  // The second batch is put only after the first import has finished, so it meets what the first
  // one registered and moved.
  if (!c.second.empty()) {
    putAll(c.second);
    importOnce(c.question);
  }
  EXPECT_EQ(registered(), c.registered);
  for (const std::string& text : c.said) EXPECT_TRUE(sawText(text)) << text;
  EXPECT_EQ(inboxFiles(), c.left);
  // The `acquisite` subfolder holds the files of registered invoices.
  EXPECT_EQ(filesIn(inbox + "acquisite/"), c.done);
  if (!c.due.empty()) {
    EXPECT_EQ(dueDate(), c.due);
  }
  // The books are checked after every case, whether it registered or refused.
  expectSoundBooks();
}

// Each instance is named after its case's `name`, so names must stay unique and valid as test
// names.
INSTANTIATE_TEST_SUITE_P(Files, ReceivedTable, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kob::felimport::test
