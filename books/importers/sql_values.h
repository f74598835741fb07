// The INSERT statements of a database dump, one statement per line:
//
//   INSERT INTO `clienti` VALUES (1,'Rossi, l\'amico',NULL),(2,'Bianchi',NULL);
//
// gives the table name and one row of texts per tuple. Quoted values end at
// their closing quote only: a backslash escapes the next character ("\n" a
// line feed, "\t" a tab, "\0" a zero byte, "\\" a backslash, "\'" a quote)
// and a doubled quote is one quote, so "'," inside a text is text; an
// escaped line end or tab is a blank, an escaped zero byte or end-of-file
// mark refuses the statement (no table text holds them). NULL is
// an empty text; numbers and other bare words are taken as they stand.
// Every tuple of a statement must have the same number of values. The
// values are outside data: they are returned as texts and nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::importers {

using SqlRow = std::vector<std::string>;

struct SqlStatement {
  std::string table;
  std::vector<SqlRow> rows;
};

// What a line of the dump is.
struct SqlLine {
  enum class Kind { Other, Insert, Bad };
  Kind kind = Kind::Other;
  SqlStatement statement;  // Insert
  std::string problem;     // Bad: why, in Italian
};

// The code of the dump's lines without their comments: "-- " and "#" to the
// end of the line, "/* ... */" also across lines (a statement inside one is
// no statement); quoted texts are kept whole. One object reads one dump,
// line after line.
class SqlComments {
 public:
  std::string code(std::string_view line);

 private:
  bool inBlock_ = false;
};

// A line beginning "INSERT INTO" is read as a statement (Insert or Bad);
// any other line (comments, table definitions, blanks) is Other.
SqlLine readSqlLine(std::string_view line);

// The tuples of a values text "(1,'a'),(2,'b')" or the values of one tuple
// without its parentheses "1,'a',NULL"; nothing with `problem` set when the
// text is not well formed.
std::optional<std::vector<SqlRow>> readSqlTuples(std::string_view text, std::string& problem);

}  // namespace kob::importers
