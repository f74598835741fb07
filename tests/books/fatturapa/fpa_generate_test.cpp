// FTELGENERA over invoices saved in the journal: the file validates against
// the official schema, its totals are the journal document's, it is stored
// in the register under its ProgressivoInvio; a document with bad party data
// is written but not stored; a sent invoice is never generated again.
#include <gtest/gtest.h>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/einvoice_lent.h"
#include "books/fatturapa/fpa_generate.h"
#include "tests/books/fatturapa/generate_fixture.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_text.h"
#include "books/einvoice/stored_memo.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/os/desktop.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/fatturapa/xsd_check.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "vorlan/users/user_login.h"

namespace kob::fatturapa {
namespace {

using invoices::InvoiceHeader;
using test::Generated;

// An empty subclass whose only purpose is to group the generation tests under their own suite
// name.
class Generate : public test::GenerateTest {};

// Adds, in cents, the taxable amount and the tax of every DatiRiepilogo. Each value is converted
// on its own, so 1000.00+220.00 and 500.00+50.00 give 177000.
int64_t sumOfSummaries(const xml::Document& x) {
  int64_t sum = 0;
  for (const xml::XPathNode& n : x.select_nodes("//DatiRiepilogo"))
    sum += Cents::of(n.node().child("ImponibileImporto").text().as_double()).count() +
           Cents::of(n.node().child("Imposta").text().as_double()).count();
  return sum;
}

TEST_F(Generate, ASaleIsWrittenValidatedAndStoredUnderItsNumber) {
  KOB_NEEDS_SCHEMA();
  InvoiceHeader h = header('V', "V", "", Date::fromYmd(2026, 3, 10));
  h.paymentCode = "009";
  // Two lines under two VAT codes produce two summaries totalling 1770.00.
  Generated g = sale(h, {line("800101", 1000.00, " 22", 220.00), line("800101", 500.00, " 10", 50.00)});
  ASSERT_TRUE(g.ok);
  EXPECT_TRUE(g.stored);
  EXPECT_NE(g.path.find("IT01234567890_00001.xml"), std::string::npos) << g.path;
  const std::string xml = file(g.path);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(xml), "") << xml;
  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  EXPECT_EQ(sumOfSummaries(x), 177000);
  EXPECT_EQ(std::string(x.select_node("//ImportoTotaleDocumento").node().text().get()), "1770.00");
  // Numero is "V/" followed by the journal number without leading zeros.
  EXPECT_EQ(std::string(x.select_node("//Numero").node().text().get()), "V/" + std::to_string(std::stoi(lastNumber)));
  // Payment code "009" yields two payment details, the last one due 2026-04-30.
  EXPECT_EQ(x.select_nodes("//DettaglioPagamento").size(), 2u);
  EXPECT_EQ(std::string(x.select_node("//DataScadenzaPagamento").node().text().get()), "2026-04-30");
  EXPECT_EQ(std::string(x.select_node("//CodiceDestinatario").node().text().get()), "ABC1234");
  EXPECT_EQ(std::string(x.select_node("//IscrizioneREA/NumeroREA").node().text().get()), "MI12345");
  // One file is handed to the desktop for display.
  ASSERT_EQ(shown.size(), 1u);

  dbf::WorkArea& fel = *areas().find("fel");
  ASSERT_EQ(fel.table().recCount(), 1u);
  fel.goTo(1);
  // FILEXML holds the XML compressed; expanding it gives back exactly the written file.
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""), xml);
  EXPECT_EQ(fel.get(fel.fieldPos("PROTINV") - 1).textCopy(), "00001");

  // The next document takes the next number; the same document keeps its own.
  Generated second = sale(header('V', "V", "", Date::fromYmd(2026, 3, 11)), {line("800101", 10, " 22", 2.2)});
  EXPECT_NE(second.path.find("_00002.xml"), std::string::npos);
  // Regenerating the same document keeps 00002 and adds no record, so the count stays at 2.
  Generated again = generate("V", lastNumber, Date::fromYmd(2026, 3, 11));
  EXPECT_NE(again.path.find("_00002.xml"), std::string::npos);
  EXPECT_EQ(fel.table().recCount(), 2u);
}

TEST_F(Generate, ACreditNoteIsTd04WithPositiveAmounts) {
  KOB_NEEDS_SCHEMA();
  Generated g = sale(header('V', "NC", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)});
  ASSERT_TRUE(g.stored);
  const std::string xml = file(g.path);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(xml), "");
  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  EXPECT_EQ(std::string(x.select_node("//TipoDocumento").node().text().get()), "TD04");
  EXPECT_EQ(sumOfSummaries(x), 12200);
  EXPECT_EQ(std::string(x.select_node("//ImportoTotaleDocumento").node().text().get()), "122.00");
}

TEST_F(Generate, ASelfInvoiceHasTheSupplierAsSeller) {
  KOB_NEEDS_SCHEMA();
  InvoiceHeader h = header('A', "AI", "", Date::fromYmd(2026, 3, 10));
  h.supplierNumber = "F/77";
  // Queued for the box about the reverse-charge documents that the save produces.
  backend->key(key::kEnter);  // the reverse-charge documents made by the save
  Generated g = sale(h, {line("600101", 1000.00, "22E", 220.00)});
  ASSERT_TRUE(g.stored);
  const std::string xml = file(g.path);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(xml), "");
  xml::Document x;
  ASSERT_TRUE(x.load_string(xml.c_str()));
  EXPECT_EQ(std::string(x.select_node("//TipoDocumento").node().text().get()), "TD18");
  EXPECT_EQ(std::string(x.select_node("//CedentePrestatore//IdPaese").node().text().get()), "DE");
  EXPECT_EQ(std::string(x.select_node("//CodiceDestinatario").node().text().get()), "KRRH6B9");
  EXPECT_EQ(std::string(x.select_node("//SoggettoEmittente").node().text().get()), "CC");
  // The supplier's own number is carried as the linked invoice.
  EXPECT_EQ(std::string(x.select_node("//DatiFattureCollegate/IdDocumento").node().text().get()),
            "F/77");
}

TEST_F(Generate, BadPartyDataIsWrittenButNotStored) {
  dbf::WorkArea& ana = *areas().find("ana");
  ana.goTo(1);
  // The customer record is locked, its address emptied, committed and unlocked, so the address
  // check fails.
  ASSERT_TRUE(ana.lockRecord(1, true));
  ana.put(ana.fieldPos("INDIRI") - 1, txt(""));
  ana.commit();
  ASSERT_TRUE(ana.unlock(0));
  // A single Enter, because all the problems are told in one box.
  backend->key(key::kEnter);  // the problems, told together
  Generated g = sale(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)});
  EXPECT_FALSE(g.ok);
  EXPECT_FALSE(g.stored);
  EXPECT_TRUE(sawText("Indirizzo del cliente non valorizzato"));
  EXPECT_TRUE(sawText("Il file prodotto non superer\xC3\xA0 la validazione"));
  // The empty queue shows that the Enter was used up, so exactly one box appeared.
  EXPECT_EQ(rt.service<Console>().queue().size(), 0u);
  // The file is still written even though it is not stored.
  EXPECT_FALSE(file(g.path).empty());
  EXPECT_EQ(areas().find("fel")->table().recCount(), 0u);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Generate, ASentInvoiceIsNotGeneratedAgain) {
  Generated g = sale(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)});
  ASSERT_TRUE(g.stored);
  dbf::WorkArea& fel = *areas().find("fel");
  fel.goTo(1);
  ASSERT_TRUE(fel.lockRecord(1, true));
  // TIPESI "RC" marks the invoice as delivered, which blocks any new generation.
  fel.put(fel.fieldPos("TIPESI") - 1, txt("RC"));
  fel.commit();
  ASSERT_TRUE(fel.unlock(0));
  backend->key(key::kEnter);
  Generated again = generate("V", lastNumber, Date::fromYmd(2026, 3, 10));
  EXPECT_FALSE(again.ok);
  EXPECT_TRUE(sawText("Impossibile procedere al reinvio"));
}

// A receipt of the given kind on register record `rec`.
void receipt(dbf::WorkArea& fel, uint32_t rec, const char* kind, const std::string& bytes) {
  fel.goTo(rec);
  ASSERT_TRUE(fel.lockRecord(rec, true));
  fel.put(fel.fieldPos("TIPINV") - 1, Value::text(kind));
  fel.put(fel.fieldPos("RICINV") - 1, Value::text(einvoice::StoredMemo::compress(bytes)));
  fel.put(fel.fieldPos("PROTSDI") - 1, Value::text("4711"));
  fel.commit();
  ASSERT_TRUE(fel.unlock(0));
}

TEST_F(Generate, ARejectedInvoiceIsGeneratedAgainUnderANewNumber) {
  Generated g = sale(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)});
  ASSERT_TRUE(g.stored);
  dbf::WorkArea& fel = *areas().find("fel");
  // An "NS" receipt on record 1 lets the document be generated again.
  receipt(fel, 1, "NS", "<scarto/>");
  Generated again = generate("V", lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(again.stored);
  // The new file takes the next number, 00002, while record 1 keeps 00001 and its receipt.
  EXPECT_NE(again.path.find("_00002.xml"), std::string::npos) << again.path;
  expectAccepted(file(again.path));
  ASSERT_EQ(fel.table().recCount(), 2u);
  fel.goTo(1);
  EXPECT_EQ(fel.get(fel.fieldPos("PROTINV") - 1).textCopy(), "00001");
  EXPECT_EQ(fel.get(fel.fieldPos("TIPINV") - 1).textCopy(), "NS");
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("RICINV") - 1).textCopy()).value_or(""), "<scarto/>");
  fel.goTo(2);
  EXPECT_EQ(fel.get(fel.fieldPos("PROTINV") - 1).textCopy(), "00002");
  EXPECT_EQ(trimmed(fel.get(fel.fieldPos("TIPINV") - 1).textCopy()), "");

  // The document's invoice is now the later one, which is then delivered:
  // nothing is generated again.
  EXPECT_EQ(einvoice::FelRegister::recordOf(rt, "V", "V ", lastNumber), 2u);
  receipt(fel, 2, "RC", "<consegna/>");
  backend->key(key::kEnter);
  // After "RC" on record 2, generation is refused and the count stays at 2.
  EXPECT_FALSE(generate("V", lastNumber, Date::fromYmd(2026, 3, 10)).ok);
  EXPECT_TRUE(sawText("Impossibile procedere al reinvio"));
  EXPECT_EQ(fel.table().recCount(), 2u);
  expectSoundBooks();
}

TEST_F(Generate, WithTheIntermediaryAccountTheServiceValidatesTheFile) {
  // Without the account the service is not asked.
  rt.service<einvoice::EinvoiceLent>().serviceValidation = {"SF_VALIDATE", [](Runtime& rt, Args& a) {
                                                              rt.service<Variables>().setPublic("VALIDATED", a[0]);
                                                              return Value::logical(true);
                                                            }};
  Generated plain = sale(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 10, " 22", 2.2)});
  ASSERT_TRUE(plain.stored);
  // Without the account settings the service is never called.
  EXPECT_EQ(rt.service<Variables>().find("VALIDATED"), nullptr);

  setting("058", "000123UTENTE1 ", "");
  setting("060", "07654321098SERVIZI TELEMATICI", "S.R.L.");
  Generated g = sale(header('V', "V", "", Date::fromYmd(2026, 3, 11)), {line("800101", 10, " 22", 2.2)});
  ASSERT_TRUE(g.stored);
  const Value* validated = rt.service<Variables>().find("VALIDATED");
  ASSERT_NE(validated, nullptr);
  // No signing is configured here, so the plain XML path is the one validated.
  EXPECT_EQ(validated->textCopy(), g.path);
  // The intermediary transmits and is named as such.
  xml::Document x;
  ASSERT_TRUE(x.load_string(file(g.path).c_str()));
  EXPECT_EQ(std::string(x.select_node("//IdTrasmittente/IdCodice").node().text().get()), "07654321098");
  EXPECT_EQ(std::string(x.select_node("//TerzoIntermediarioOSoggettoEmittente//Denominazione").node().text().get()),
            "SERVIZI TELEMATICI S.R.L.");
  // The intermediary's contacts are left out.
  EXPECT_TRUE(x.select_node("//ContattiTrasmittente").node().empty());
}

}  // namespace
}  // namespace kob::fatturapa

namespace kob::fatturapa {
namespace {

// Only a user who holds the right to issue e-invoices to businesses may
// generate one: another user is told so and nothing is written.
TEST_F(Generate, AUserWithoutTheRightToIssueIsRefused) {
  // User 002 lacks the right to issue.
  test::logInUser(rt, "002", {2});
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100, " 22", 22)}).ok());
  backend->key(key::kEnter);  // the message
  EXPECT_FALSE(generate("V", lastNumber, Date::fromYmd(2026, 3, 10)).ok);
  EXPECT_TRUE(sawText(users::kNoRightMessage));
  // Nothing is stored in the register and nothing is shown.
  EXPECT_EQ(areas().find("fel")->table().recCount(), 0u);
  EXPECT_TRUE(shown.empty());
  expectSoundBooks();

  // With the right the same invoice is generated.
  test::logInUser(rt, "003");
  EXPECT_TRUE(generate("V", lastNumber, Date::fromYmd(2026, 3, 10)).ok);
  EXPECT_EQ(areas().find("fel")->table().recCount(), 1u);
}

}  // namespace
}  // namespace kob::fatturapa
