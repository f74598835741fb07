// The typed readers of a work area's fields by name: every type read as
// stored, another type read blank, a missing field raising the engine's
// error that the caller sees.
#include "platform/dbf/work_areas.h"

#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"

namespace kob::dbf {
namespace {

class FieldReadersTest : public testing::DbfTest {
 protected:
  // Builds a table with one field of each type C, N, D, L and M, opens it, appends one record,
  // fills the fields by position 0 to 4 and commits, so every test starts on that single row.
  WorkArea* makeRow() {
    EXPECT_TRUE(areas().create(tmp.file("r"), {{"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 12, 2}, {"BORN", 'D', 8, 0},
                                                {"PAID", 'L', 1, 0}, {"NOTE", 'M', 10, 0}}));
    WorkArea* wa = areas().use(tmp.file("r"), "", true, false);
    EXPECT_TRUE(wa);
    EXPECT_TRUE(wa->append(true));
    wa->put(0, Value::text("Rossi"));
    wa->put(1, Value::number(1234.56, 12, 2));
    wa->put(2, Value::date(Date::fromYmd(2026, 3, 2)));
    wa->put(3, Value::logical(true));
    wa->put(4, Value::text("nota"));
    wa->commit();
    return wa;
  }
};

TEST_F(FieldReadersTest, EachTypeReadsAsStoredAndAnyCaseFindsTheField) {
  WorkArea* wa = makeRow();
  // NAME is 10 wide, so "Rossi" reads back padded with five spaces, while the memo NOTE reads back
  // exactly as written, with no padding.
  EXPECT_EQ(wa->text("name"), "Rossi     ");
  EXPECT_EQ(wa->text("NOTE"), "nota");
  EXPECT_DOUBLE_EQ(wa->number("Amount"), 1234.56);
  EXPECT_EQ(wa->date("BORN"), Date::fromYmd(2026, 3, 2));
  EXPECT_TRUE(wa->logical("paid"));
  EXPECT_TRUE(wa->value("AMOUNT").isNumber());
  EXPECT_EQ(wa->value("NAME").asText(), "Rossi     ");
}

TEST_F(FieldReadersTest, PutByNameWritesTheField) {
  WorkArea* wa = makeRow();
  wa->put("amount", Value::number(7.5, 12, 2));
  EXPECT_DOUBLE_EQ(wa->number("AMOUNT"), 7.5);
}

TEST_F(FieldReadersTest, CentsReadsTheNumberAtTheCent) {
  WorkArea* wa = makeRow();
  // 1234.56 stored at two decimals gives 123456 cents; a character field is another type and gives
  // the default Cents().
  EXPECT_EQ(wa->cents("amount"), Cents::whole(123456));
  EXPECT_EQ(wa->cents("NAME"), Cents());
}

TEST_F(FieldReadersTest, CentsRoundsMoreDecimalsByTheOneRule) {
  ASSERT_TRUE(areas().create(tmp.file("q"), {{"RATE", 'N', 12, 3}}));
  WorkArea* wa = areas().use(tmp.file("q"), "", true, false);
  ASSERT_TRUE(wa);
  ASSERT_TRUE(wa->append(true));
  wa->put("RATE", Value::number(-0.125, 12, 3));
  // -0.125 is -12.5 cents and comes out as -13, away from zero; 2.344 is 234.4 cents and comes out
  // as 234.
  EXPECT_EQ(wa->cents("RATE"), Cents::whole(-13));
  wa->put("RATE", Value::number(2.344, 12, 3));
  EXPECT_EQ(wa->cents("RATE"), Cents::whole(234));
}

TEST_F(FieldReadersTest, AnotherTypeReadsBlank) {
  WorkArea* wa = makeRow();
  // Each reader asked for a field of another type returns that type's blank: "", 0, an empty date,
  // false.
  EXPECT_EQ(wa->text("AMOUNT"), "");
  EXPECT_DOUBLE_EQ(wa->number("NAME"), 0);
  EXPECT_TRUE(wa->date("NAME").empty());
  EXPECT_FALSE(wa->logical("BORN"));
}

TEST_F(FieldReadersTest, EndOfFileReadsBlankValues) {
  WorkArea* wa = makeRow();
  // Skipping one past the bottom record leaves the area at end of file, where every reader gives
  // the blank value.
  wa->goBottom();
  wa->skip(1);
  ASSERT_TRUE(wa->eof());
  EXPECT_DOUBLE_EQ(wa->number("AMOUNT"), 0);
  EXPECT_TRUE(wa->date("BORN").empty());
  EXPECT_FALSE(wa->logical("PAID"));
}

TEST_F(FieldReadersTest, MissingFieldRaisesTheEngineError) {
  WorkArea* wa = makeRow();
  // Every reader but text, and put by name, go through the same lookup, so a missing name raises
  // the bound error with the no-field subcode and a description naming the field.
  const std::function<void()> reads[] = {[&] { wa->value("NOPE"); }, [&] { wa->number("NOPE"); },
                                          [&] { wa->cents("NOPE"); },
                                          [&] { wa->date("NOPE"); }, [&] { wa->logical("NOPE"); },
                                          [&] { wa->put("NOPE", Value::text("x")); }};
  for (const auto& read : reads) {
    Ref<ErrorObject> err = testing::caught(read);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->genCode, eg::kBound);
    EXPECT_EQ(err->subCode, sub::kNoField);
    EXPECT_EQ(err->description, "Campo inesistente: NOPE");
  }
  // The text reader keeps its own contract: a missing field reads "".
  EXPECT_EQ(wa->text("NOPE"), "");
}

TEST_F(FieldReadersTest, MissingFieldGivesTheHandlersValue) {
  WorkArea* wa = makeRow();
  int seen = 0;
  // The handler's returned value stands in for the failed read, so number() gives 7 instead of
  // raising, and the handler records the subcode it saw.
  Runtime::HandlerScope handler(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen = e.subCode;
    return Value::number(7);
  });
  EXPECT_DOUBLE_EQ(wa->number("NOPE"), 7);
  EXPECT_EQ(seen, sub::kNoField);
}

}  // namespace
}  // namespace kob::dbf
