// The values of a dump's INSERT statements: quotes with both escapes, NULL,
// several tuples in one statement, and a bad statement refused with why.
#include <gtest/gtest.h>

#include "books/importers/sql_values.h"

namespace kob::importers::test {
namespace {

// One INSERT line and the rows it must yield, each row a list of value texts.
struct Split {
  const char* name;
  const char* line;
  std::vector<SqlRow> rows;
};

class SqlValuesTable : public ::testing::TestWithParam<Split> {};

// Each case must read as an insert into table "t"; the problem text is shown if it does not.
TEST_P(SqlValuesTable, SplitsTheValues) {
  const Split& s = GetParam();
  const SqlLine got = readSqlLine(s.line);
  ASSERT_EQ(got.kind, SqlLine::Kind::Insert) << got.problem;
  EXPECT_EQ(got.statement.table, "t");
  EXPECT_EQ(got.statement.rows, s.rows);
}

// NULL, in either case, yields an empty text just as '' does, so the rows cannot tell them apart.
// Both quote escapes yield one quote, a quoted comma or parenthesis stays in its value, and a
// column list is skipped.
INSTANTIATE_TEST_SUITE_P(
    Values, SqlValuesTable,
    ::testing::Values(
        Split{"Number", "INSERT INTO `t` VALUES (12,-3.50);", {{"12", "-3.50"}}},
        Split{"Text", "INSERT INTO `t` VALUES ('Rossi Mario');", {{"Rossi Mario"}}},
        Split{"Null", "INSERT INTO `t` VALUES (1,NULL,'x');", {{"1", "", "x"}}},
        Split{"NullInLowerCase", "INSERT INTO `t` VALUES (null);", {{""}}},
        Split{"BackslashQuote", R"(INSERT INTO `t` VALUES ('l\'amico');)", {{"l'amico"}}},
        Split{"DoubledQuote", "INSERT INTO `t` VALUES ('l''amico');", {{"l'amico"}}},
        Split{"QuoteCommaInsideText", R"(INSERT INTO `t` VALUES ('a\',b',2);)", {{"a',b", "2"}}},
        Split{"ExtendedInsert", "INSERT INTO `t` VALUES (1,'a'),(2,'b'), (3,NULL);",
              {{"1", "a"}, {"2", "b"}, {"3", ""}}},
        // No text of a table holds a line end or a tab: each is a blank.
        Split{"LineFeed", R"(INSERT INTO `t` VALUES ('riga1\nriga2\tfine');)", {{"riga1 riga2 fine"}}},
        Split{"Backslash", R"(INSERT INTO `t` VALUES ('c:\\dati');)", {{"c:\\dati"}}},
        Split{"ParenthesisInText", "INSERT INTO `t` VALUES ('a (b), c');", {{"a (b), c"}}},
        Split{"ColumnList", "insert into `t` (`a`,`b`) values (1,2);", {{"1", "2"}}},
        Split{"EmptyText", "INSERT INTO `t` VALUES ('',1);", {{"", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
  const char* name;
  const char* line;
  const char* why;
};

class SqlValuesRefused : public ::testing::TestWithParam<Refusal> {};

// A refused line keeps no rows, even when earlier tuples read well, as in UnevenTuples.
TEST_P(SqlValuesRefused, NamesWhy) {
  const SqlLine got = readSqlLine(GetParam().line);
  EXPECT_EQ(got.kind, SqlLine::Kind::Bad);
  EXPECT_NE(got.problem.find(GetParam().why), std::string::npos) << got.problem;
  EXPECT_TRUE(got.statement.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bad, SqlValuesRefused,
    ::testing::Values(Refusal{"OpenQuote", "INSERT INTO `t` VALUES ('abc);", "apici non chiuso"},
                      Refusal{"TrailingBackslash", "INSERT INTO `t` VALUES ('abc\\", "apici non chiuso"},
                      Refusal{"NoValues", "INSERT INTO `t` (1,2);", "VALUES"},
                      Refusal{"UnevenTuples", "INSERT INTO `t` VALUES (1,2),(3);", "numero di valori diverso"},
                      Refusal{"MissingValue", "INSERT INTO `t` VALUES (1,,2);", "valore mancante"},
                      Refusal{"NoCloseParen", "INSERT INTO `t` VALUES (1,2;", "\")\""},
                      Refusal{"TextAfterEnd", "INSERT INTO `t` VALUES (1); DROP", "dopo la fine"},
                      Refusal{"NoTable", "INSERT INTO `` VALUES (1);", "tabella"},
                      Refusal{"EscapedZeroByte", R"(INSERT INTO `t` VALUES ('a\0b');)", "carattere di controllo 0x00"},
                      Refusal{"EscapedEndOfFile", R"(INSERT INTO `t` VALUES ('a\Zb');)", "carattere di controllo 0x1A"}),
    [](const auto& info) { return std::string(info.param.name); });

// "INSERTED" begins with INSERT yet is not the statement, so the keyword must stand alone.
TEST(SqlValues, OtherLinesAreNoStatements) {
  EXPECT_EQ(readSqlLine("-- dump").kind, SqlLine::Kind::Other);
  EXPECT_EQ(readSqlLine("CREATE TABLE `t` (a int);").kind, SqlLine::Kind::Other);
  EXPECT_EQ(readSqlLine("").kind, SqlLine::Kind::Other);
  EXPECT_EQ(readSqlLine("INSERTED").kind, SqlLine::Kind::Other);
}

// The dump's comments, line after line: what is left of each line.
TEST(SqlValues, CommentsAreNoCode) {
  // A case pairs one input line with the code left once its comments are removed.
  struct Case {
    const char* line;
    const char* code;
  };
  const Case cases[] = {
      {"-- MySQL dump", ""},
      {"# another comment", ""},
      {"INSERT INTO `t` VALUES (1,'a -- b'); -- note", "INSERT INTO `t` VALUES (1,'a -- b'); "},
      {"INSERT INTO `t` VALUES (1,'#1 /* x */');", "INSERT INTO `t` VALUES (1,'#1 /* x */');"},
      {"INSERT INTO `t` VALUES (1,'l\\'amico /*');", "INSERT INTO `t` VALUES (1,'l\\'amico /*');"},
      {"/*!40101 SET NAMES utf8 */;", " ;"},
      {"/* the rows kept aside:", ""},
      {"INSERT INTO `clienti` VALUES (9,'Nascosto');", ""},
      {"*/ INSERT INTO `t` VALUES (2);", "  INSERT INTO `t` VALUES (2);"},
      {"SELECT 1-1;", "SELECT 1-1;"},
  };
  // One reader for all the cases, because an unclosed block carries over into the following lines.
  SqlComments comments;
  for (const Case& c : cases) EXPECT_EQ(comments.code(c.line), c.code) << c.line;
  // A new reader, so no block left open by the cases above hides this line; a line that is all
  // comment leaves no INSERT to read.
  SqlComments fresh;
  EXPECT_EQ(readSqlLine(fresh.code("/* INSERT INTO `t` VALUES (1); */")).kind, SqlLine::Kind::Other);
}

TEST(SqlValues, ReadsTheValuesOfOneTuple) {
  std::string problem;
  // The tuple's inside, without parentheses; on failure the result tests false and problem says
  // why.
  const auto rows = readSqlTuples("1,'a,b',NULL", problem);
  ASSERT_TRUE(rows) << problem;
  EXPECT_EQ(*rows, (std::vector<SqlRow>{{"1", "a,b", ""}}));
  EXPECT_FALSE(readSqlTuples("1,'a", problem));
  EXPECT_NE(problem.find("apici"), std::string::npos);
}

}  // namespace
}  // namespace kob::importers::test
