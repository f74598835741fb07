// TableSource: the table definition syntax.
#include "tools/rescomp/table_source.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

// One parsed "field" line: the name is already upper case and the type is a lower-case letter from
// "cndlm".
struct Field {
  std::string name;
  char type;
  int length;
  int decimals;
};

// `filled` counts the strings already set. It starts at 1 because the "index" line supplies
// strings[0], and the index is complete at 5.
struct Index {
  std::string strings[5];  // index file, key, condition, tag, flags
  int filled = 1;
  int line;
};

// Both arrays give the required order. headSeen_ and Index::filled index them, and kIndexParts[0]
// is never matched in indexPart because filled starts at 1.
constexpr std::string_view kHead[] = {"file", "driver", "exclusive"};
constexpr std::string_view kIndexParts[] = {"index", "key", "for", "tag", "flags"};

Field readField(SourceLine& line) {
  Field f;
  std::string_view name = line.requireWord("il nome del campo");
  // The 10-character limit matches the blank-padded width written in record(), so padding never
  // truncates a name.
  if (name.size() > 10) line.fail("nome di campo più lungo di 10 caratteri: \"" + std::string(name) + "\"");
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      line.fail("nome di campo non valido: \"" + std::string(name) + "\"");
    f.name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  std::string_view type = line.requireWord("il tipo del campo");
  // The type must be exactly one character, in either case; anything longer leaves t at 0 and
  // fails.
  char t = type.size() == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(type[0]))) : 0;
  if (t == 0 || std::string_view("cndlm").find(t) == std::string_view::npos)
    line.fail("tipo di campo non valido: \"" + std::string(type) + "\" (C, N, D, L, M)");
  f.type = t;
  // The upper bounds keep the length within the int16 and the decimals within the byte that
  // record() writes.
  f.length = static_cast<int>(line.number("lunghezza", 1, 32767));
  f.decimals = static_cast<int>(line.number("decimali", 0, 255));
  line.expectEnd();
  return f;
}

// The compiler of one definition: the head lines, the fields, the indexes.
class TableCompiler {
 public:
  explicit TableCompiler(std::string file) : file_(std::move(file)) {}

  // Dispatch order: head lines until all three have been seen, then the parts of an unfinished
  // index, then "field" or "index". A "field" line before "exclusive" therefore fails as a wrong
  // head word.
  void line(SourceLine& line) {
    if (line.isEmpty()) return;
    // Set before any check, so faults that concern the whole file point at the last non-blank
    // line.
    lastLine_ = line.line();
    std::string_view word = line.word();
    if (headSeen_ < 3) return headLine(line, word);
    // While an index is incomplete, every line must be its next part; "field" or a new "index"
    // there fails.
    if (!indexes_.empty() && indexes_.back().filled < 5) return indexPart(line, word);
    if (word == "field") {
      // Fields must all come before the first index.
      if (!indexes_.empty()) line.fail("\"field\" dopo gli indici");
      fields_.push_back(readField(line));
    } else if (word == "index") {
      Index ix;
      ix.line = line.line();
      // Only the index file string comes from this line; the next four lines fill strings[1..4].
      ix.strings[0] = line.quoted("index");
      indexes_.push_back(std::move(ix));
    } else {
      line.fail("parola sconosciuta: \"" + std::string(word) + "\"");
    }
  }

  RecordImage finish() const {
    // Throws SourceError directly, because no SourceLine is at hand after the last line.
    if (headSeen_ < 3) throw SourceError(file_, lastLine_, "definizione incompleta: mancano file, driver o exclusive");
    if (fields_.empty()) throw SourceError(file_, lastLine_, "nessun campo");
    if (fields_.size() > 32767) throw SourceError(file_, lastLine_, "troppi campi");
    if (indexes_.size() > 255) throw SourceError(file_, lastLine_, "troppi indici");
    if (!indexes_.empty() && indexes_.back().filled < 5)
      throw SourceError(file_, indexes_.back().line, "indice incompleto: servono key, for, tag e flags");
    return record();
  }

 private:
  void headLine(SourceLine& line, std::string_view word) {
    if (word != kHead[headSeen_]) line.fail("atteso \"" + std::string(kHead[headSeen_]) + "\"");
    // "file" and "driver" take quoted texts; "exclusive" takes a number from 0 to 255.
    if (headSeen_ < 2) head_[headSeen_] = line.quoted(word);
    else exclusive_ = static_cast<int>(line.number("exclusive", 0, 255));
    line.expectEnd();
    ++headSeen_;
  }

  void indexPart(SourceLine& line, std::string_view word) {
    Index& ix = indexes_.back();
    if (word != kIndexParts[ix.filled]) line.fail("atteso \"" + std::string(kIndexParts[ix.filled]) + "\"");
    // Stores into the current slot, then advances; when filled reaches 5, the next line is
    // dispatched normally again.
    ix.strings[ix.filled++] = line.quoted(word);
  }

  RecordImage record() const {
    RecordImage out;
    out.putString(head_[0]);
    out.putString(head_[1]);
    out.putByte(static_cast<uint8_t>(exclusive_));
    out.putU16(static_cast<uint16_t>(fields_.size()));
    for (const Field& f : fields_) {
      std::string name = f.name;
      // Pads with blanks to 10 bytes; names longer than 10 were rejected in readField.
      name.resize(10, ' ');
      out.putBytes(name);
      out.putByte(static_cast<uint8_t>(f.type));
      out.putU16(static_cast<uint16_t>(f.length));
      out.putByte(static_cast<uint8_t>(f.decimals));
    }
    // A single byte, which finish() keeps in range by limiting indexes to 255.
    out.putByte(static_cast<uint8_t>(indexes_.size()));
    for (const Index& ix : indexes_)
      for (const std::string& s : ix.strings) out.putString(s);
    return out;
  }

  std::string file_;
  std::string head_[2];
  int exclusive_ = 0;
  int headSeen_ = 0;
  int lastLine_ = 1;  // the last line that is not blank, for faults of the whole file
  std::vector<Field> fields_;
  std::vector<Index> indexes_;
};

}  // namespace

// Every line goes to the compiler; finish() then checks completeness. The first fault from either
// step throws SourceError.
RecordImage TableSource::compile(std::string_view text, const std::string& file) {
  TableCompiler compiler(file);
  forEachSourceLine(text, file, [&](SourceLine& line) { compiler.line(line); });
  return compiler.finish();
}

}  // namespace kob::rescomp
