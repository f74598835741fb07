// The code form and the detail form of a master screen, with the forms
// replaced by a recorder of what the detail form would see: the protocol
// variables and the record it stands on. The privates end with the form.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/master/master_record.h"

namespace kob::master::test {
using namespace kob::data;
using namespace kob::data::test;
namespace {

// What each run of a form saw.
struct FormRuns {
  struct Run {
    std::string form;
    Value cod, esiste, accessnum, edirec;
    std::string code;  // CODICE of the current record
  };
  std::vector<Run> runs;
  int endAfter = 0;  // runs that end with something other than Esc
  bool valid = true;  // ALL_VALID's answer
};

Value seen(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  return v ? *v : Value();
}

Value recordForm(Runtime& rt, Args& a) {
  FormRuns& f = rt.service<FormRuns>();
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  f.runs.push_back({a[0].textCopy(), seen(rt, "COD"), seen(rt, "ESISTE"), seen(rt, "ACCESSNUM"), seen(rt, "EDIREC"),
                    area ? area->get(1).textCopy() : std::string()});
  return Value::logical(static_cast<int>(f.runs.size()) <= f.endAfter);
}

Value fakeAllValid(Runtime& rt, Args&) { return Value::logical(rt.service<FormRuns>().valid); }

class FormsTest : public DataTest {
 protected:
  FormsTest() {
    registerMasterRecordFunctions(rt);
    rt.functions().add("DATAENTRY", recordForm);
    rt.functions().add("ALL_VALID", fakeAllValid);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));
    ana = areas().find("ana");
    for (const char* code : {"000001", "000002"}) {
      EXPECT_TRUE(ana->append(false));
      ana->put(0, txt("C"));
      ana->put(1, txt(code));
      ana->put(ana->fieldPos("NET_FLG") - 1, txt(code[5] == '1' ? "A" : "B"));
      ana->commit();
      ana->unlock(0);
    }
    areas().select(ana->number());
    ana->setOrder(1);
  }
  FormRuns& runs() { return rt.service<FormRuns>(); }
  dbf::WorkArea* ana = nullptr;
};

TEST_F(FormsTest, CodeFormOpensTheDetailForm) {
  struct Case {
    const char* key;
    bool valid;     // the code form's fields
    int exitKey;    // how the code field was left
    Value forced;   // nil: by the exit key
    bool ran;
    bool exists;
    const char* counter;
    const char* code;
  };
  const Case cases[] = {
      {"C000002", true, 0, Value(), true, true, "B", "000002"},
      {"C000001", true, 0, Value(), true, true, "A", "000001"},
      {"C000009", true, 0, Value(), true, false, "", "      "},  // new: the blank record
      {"C000009", false, 0, Value(), false, false, "", ""},     // other fields invalid
      {"C000009", false, key::kF4, Value(), true, false, "", "      "},  // F4: not checked
      {"C000002", false, 0, yes(true), true, true, "B", "000002"},       // forced
  };
  for (const Case& c : cases) {
    runs().runs.clear();
    runs().valid = c.valid;
    rt.service<Variables>().setPublic("_EXITKEY", num(c.exitKey));
    EXPECT_FALSE(ok("GEST_ANAG", {txt(c.key), txt("dettaglio"), num(1), c.forced})) << "stays on the code";
    ASSERT_EQ(runs().runs.size(), c.ran ? 1u : 0u) << c.key;
    if (!c.ran) continue;
    const FormRuns::Run& r = runs().runs[0];
    EXPECT_EQ(r.form, "dettaglio");
    EXPECT_EQ(r.cod.textCopy(), c.key);
    EXPECT_EQ(r.esiste.asLogical(), c.exists) << c.key;
    EXPECT_EQ(r.code, c.code) << c.key;
    if (c.exists) {
      EXPECT_EQ(r.accessnum.textCopy(), c.counter) << c.key;
      EXPECT_EQ(r.edirec.asNumber(), c.code[5] == '1' ? 1 : 2) << c.key;
    } else {
      EXPECT_TRUE(r.accessnum.isNil()) << "no counter for a new record";
    }
    EXPECT_EQ(rt.service<Variables>().find("ESISTE"), nullptr) << "the privates end with the form";
  }
}

TEST_F(FormsTest, CodeFormRunsUntilEscThenClosesTables) {
  runs().endAfter = 2;
  call("ARC_ANAG", {txt("codice")});
  ASSERT_EQ(runs().runs.size(), 3u);
  for (const FormRuns::Run& r : runs().runs) EXPECT_EQ(r.form, "codice");
  EXPECT_TRUE(areas().openAreas().empty());
}

TEST_F(FormsTest, SaveNeedsValidFieldsAndUsesCod) {
  rt.service<Variables>().setPublic("ESISTE", yes(false));
  rt.service<Variables>().setPublic("COD", txt("C000005"));
  const char* save = "!Empty(ana->tipo := 'C') .AND. !Empty(ana->codice := SubStr(COD, 2))";
  runs().valid = false;
  EXPECT_FALSE(ok("MEMO_ANAG", {txt(save), num(1)}));
  EXPECT_EQ(ana->table().recCount(), 2u) << "nothing appended";
  runs().valid = true;
  EXPECT_TRUE(ok("MEMO_ANAG", {txt(save), num(1)}));
  EXPECT_EQ(ana->table().recCount(), 3u);
  EXPECT_TRUE(ana->seek(txt("C000005"), false, false));
  EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
}

}  // namespace
}  // namespace kob::master::test
