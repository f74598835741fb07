// The e-invoice form's checks on the document kind (CTRLTIPDOCFEL, with the
// deferred-invoice test ISFTDIFF over warehouse rows) and on the
// ProgressivoInvio (CTRLPROTFEL against the register's records).
#include <gtest/gtest.h>

#include "books/einvoice/einvoice_module.h"
#include "books/fatturapa/fatturapa_module.h"
#include "books/masterdata/masterdata_module.h"
#include "platform/lang/variables.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/forms/lookup_tables.h"

namespace kob::fatturapa {
namespace {

class FormChecks : public data::test::DataTest {
 protected:
  FormChecks() {
    masterdata::registerMasterData(rt);  // in the program's order
    einvoice::registerEinvoice(rt);
    fatturapa::registerFatturapa(rt);
    // The four tables must be open before any check reads them.
    for (const char* alias : {"tabe", "fel", "mag", "abi"}) EXPECT_TRUE(ok("NETAPRFILE", {txt(alias)})) << alias;
    // Only TAB_TD is answered, with five document kinds. Every other table gives nullopt.
    rt.service<forms::LookupTables>().setLoader([](std::string_view name) -> std::optional<Value> {
      if (name != "TAB_TD") return std::nullopt;
      std::vector<Value> rows;
      for (const char* r : {"TD01 - fattura", "TD04 - nota di credito", "TD16 - integrazione reverse charge",
                            "TD24 - fattura differita", "TD27 - autoconsumo"})
        rows.push_back(Value::text(r));
      return Value::array(std::move(rows));
    });
    // Sets a default document and turns the warehouse off before the tests set their own values.
    document("V ", "000007", Date::fromYmd(2026, 3, 10));
    var("MAGA", yes(false));
  }
  void var(const char* name, const Value& v) { rt.service<Variables>().setPublic(name, v); }
  void document(const std::string& type, const std::string& number, const Date& date) {
    var("MTDOC", txt(type));
    var("MNDOC", txt(number));
    var("MDATA", Value::date(date));
  }
  void put(const char* alias, const std::vector<std::pair<const char*, Value>>& fields) {
    dbf::WorkArea& a = *areas().find(alias);
    ASSERT_TRUE(a.append(false));
    for (const auto& [name, value] : fields) a.put(a.fieldPos(name) - 1, value);
    a.commit();
    ASSERT_TRUE(a.unlock(0));
  }
  // A document type with its sign (FILLER 12) and self-invoice kind (13).
  void docType(const std::string& code, char sign, char self) {
    put("tabe", {{"TIPO", txt("C")}, {"CODICE", txt(code)}, {"FILLER", txt(std::string(11, ' ') + sign + self)}});
  }
  void warehouseRow(const std::string& type, const std::string& letter, const Date& noteDate) {
    put("mag", {{"DATA", Value::date(Date::fromYmd(2026, 3, 10))},
                {"CAUS", txt(type)},
                {"NDOC", txt("000007")},
                {"RIGA", txt(letter)},
                {"DATAB", Value::date(noteDate)}});
  }
  void issued(const std::string& prot, const std::string& type, const std::string& number,
              const std::vector<std::pair<const char*, Value>>& more = {}) {
    std::vector<std::pair<const char*, Value>> f{
        {"TIPO", txt("V")}, {"PROTINV", txt(prot)}, {"CAUS", txt(type)}, {"NDOC", txt(number)}};
    f.insert(f.end(), more.begin(), more.end());
    put("fel", f);
  }
  // Runs a check on `value`: whether it passed and the field afterwards.
  std::pair<bool, std::string> check(const char* name, const std::string& value) {
    // The check reads and rewrites _VAR as the field being edited.
    var("_VAR", txt(value));
    const bool passed = ok(name);
    const Value* v = rt.service<Variables>().find("_VAR");
    return {passed, v && v->isText() ? v->textCopy() : std::string()};
  }
  std::string text(const char* name) {
    const Value* v = rt.service<Variables>().find(name);
    return v && v->isText() ? v->textCopy() : std::string();
  }
};

TEST_F(FormChecks, DocumentKind) {
  struct Case {
    const char* what;
    char sign, self;
    bool warehouse, deliveryNote;
    const char* typed;
    bool valid;
    const char* field;
    const char* conditions;
  };
  const Case cases[] = {
      {"a plain sale keeps its kind", ' ', ' ', false, false, "TD01", true, "TD01", "TP02"},
      {"a plain sale may not be a credit note", ' ', ' ', false, false, "TD04", false, "TD04", "TP02"},
      {"a code outside the list", ' ', ' ', false, false, "TD99", false, "TD99", "TP02"},
      {"a blank code", ' ', ' ', false, false, "    ", false, "    ", "TP02"},
      {"negated amounts make a credit note", '-', ' ', false, false, "TD01", true, "TD04", "TP02"},
      {"a self-invoice kind has no payment data", ' ', 'I', false, false, "TD16", true, "TD16", "TP00"},
      {"a self-invoice of kind S too", ' ', 'S', false, false, "TD01", true, "TD01", "TP00"},
      {"kind R keeps the conditions", ' ', 'R', false, false, "TD04", false, "TD04", "TP02"},
      {"delivery-note dates make a deferred invoice", '-', ' ', true, true, "TD01", true, "TD24", "TP02"},
      {"rows without a note date are not deferred", ' ', ' ', true, false, "TD01", true, "TD01", "TP02"},
      {"without the warehouse the rows are not read", ' ', ' ', false, true, "TD01", true, "TD01", "TP02"},
  };
  // Each case gets its own type (A, B, ...). Warehouse rows pile up in mag across cases, but they
  // differ by CAUS, so they do not mix.
  char letter = 'A';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string type = std::string(1, letter++) + " ";  // each case its own document type
    docType(type, c.sign, c.self);
    document(type, "000007", Date::fromYmd(2026, 3, 10));
    warehouseRow(type, "A", Date::fromYmd(2026, 2, 21));
    // Only row J gets a delivery-note date, and only when the case asks for one.
    warehouseRow(type, "J", c.deliveryNote ? Date::fromYmd(2026, 2, 20) : Date());
    var("MAGA", yes(c.warehouse));
    // The conditions are reset to TP02 each time, because a self-invoice case rewrites them to
    // TP00.
    var("FEL_CPAG", txt("TP02"));
    const auto [valid, field] = check("CTRLTIPDOCFEL", c.typed);
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(text("FEL_CPAG"), c.conditions);
    // ISFTDIFF is true only when the warehouse is on and a row holds a note date.
    EXPECT_EQ(call("ISFTDIFF", {txt(type), txt("000007"), Value::date(Date::fromYmd(2026, 3, 10))}).asLogical(),
              c.warehouse && c.deliveryNote);
  }
}

TEST_F(FormChecks, ProgressivoInvio) {
  // ProgressivoInvio values 3, 4, 5, 6, 8 and 9 are taken. A rejected 6 therefore moves on to the
  // first free number above the highest, 00010.
  issued("00003", "V ", "000007");
  issued("00004", "V ", "000009");
  issued("00005", "V ", "000011", {{"TIPINV", txt("RC")}});
  issued("00006", "V ", "000012", {{"TIPINV", txt("NS")}, {"PROTSDI", txt("123456")}});
  issued("00008", "V ", "000013", {{"IDFT", txt("ABC")}});
  issued("00009", "V ", "000014", {{"TIPESI", txt("NE")}});
  struct Case {
    const char* what;
    const char* typed;
    int answer;  // key pressed at the question, 0 when none is expected
    bool valid;
    const char* field;
    const char* shown;
  };
  const Case cases[] = {
      {"a free number is made five digits", "12", 0, true, "00012", ""},
      {"zero is refused", "0", 0, false, "0", ""},
      {"letters are refused", "AB", 0, false, "AB", ""},
      {"the document's own number", "3", 0, true, "00003", ""},
      {"another document's number, confirmed", "4", 'S', true, "00004", "Protocollo gi\xC3\xA0 assegnato al documento V 000009"},
      {"another document's number, declined", "4", key::kEnter, false, "00004", "Confermi di volerlo assegnare"},
      {"a delivered invoice", "5", key::kEnter, false, "00005", "risulta gi\xC3\xA0 correttamente inviata"},
      {"an invoice sent through the intermediary", "8", key::kEnter, false, "00008", "correttamente inviata"},
      {"an invoice with its outcome", "9", key::kEnter, false, "00009", "correttamente inviata"},
      {"a rejected invoice takes the next number", "6", key::kEnter, true, "00010", "primo numero"},
      {"a rejected invoice, next number declined", "6", 'N', false, "00006", "primo numero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshots are cleared so that sawText sees only this case's screens.
    backend->snapshots.clear();
    // The answer is queued before the check so that the question reads it.
    if (c.answer) backend->key(c.answer);
    const auto [valid, field] = check("CTRLPROTFEL", c.typed);
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(field, c.field);
    if (*c.shown) {
      EXPECT_TRUE(sawText(c.shown));
    }
    // The check waits for a key exactly when the case expects a question.
    EXPECT_EQ(waits() > 0, c.answer != 0);
  }
}

// The form's BIC check is the bank codes' one: a valid BIC reaches the branch.
TEST_F(FormChecks, ABicTypedOnTheFormReachesTheBranch) {
  // The branch row has ABI 05428 and CAB 11101. The IBAN carries the same digits after "IT60X",
  // which is how the check finds this row.
  put("abi", {{"ABI", txt("05428")}, {"CAB", txt("11101")}});
  var("_VAR", txt("BPPIITRRX"));
  // An eight-letter code with an extra character, nine in all, is refused. The eleven-character
  // code passes and is written into the branch's BIC field.
  EXPECT_FALSE(ok("CTRLBIC", {txt("IT60X0542811101000000123456")}));
  var("_VAR", txt("BPPIITRRXXX"));
  ASSERT_TRUE(ok("CTRLBIC", {txt("IT60X0542811101000000123456")}));
  dbf::WorkArea& abi = *areas().find("abi");
  abi.goTo(1);
  EXPECT_EQ(abi.get(abi.fieldPos("BIC") - 1).textCopy(), "BPPIITRRXXX");
}

}  // namespace
}  // namespace kob::fatturapa
