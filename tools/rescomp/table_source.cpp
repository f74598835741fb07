// TableSource: the table definition syntax.
#include "tools/rescomp/table_source.h"

#include <cctype>
#include <vector>

#include "tools/rescomp/source_line.h"

namespace kob::rescomp {

namespace {

struct Field {
  std::string name;
  char type;
  int length;
  int decimals;
};

struct Index {
  std::string strings[5];  // file, key, for, tag, flags
  int filled = 1;
  int line;
};

constexpr std::string_view kIndexParts[] = {"", "key", "for", "tag", "flags"};

Field readField(SourceLine& line) {
  Field f;
  std::string_view name = line.requireWord("il nome del campo");
  if (name.size() > 10) line.fail("nome di campo più lungo di 10 caratteri: \"" + std::string(name) + "\"");
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      line.fail("nome di campo non valido: \"" + std::string(name) + "\"");
    f.name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  std::string_view type = line.requireWord("il tipo del campo");
  char t = type.size() == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(type[0]))) : 0;
  if (std::string_view("cndlm").find(t) == std::string_view::npos || t == 0)
    line.fail("tipo di campo non valido: \"" + std::string(type) + "\" (C, N, D, L, M)");
  f.type = t;
  f.length = static_cast<int>(line.number("lunghezza", 1, 32767));
  f.decimals = static_cast<int>(line.number("decimali", 0, 255));
  line.expectEnd();
  return f;
}

}  // namespace

RecordImage TableSource::compile(std::string_view text, const std::string& file) {
  std::string head[2];
  int exclusive = -1;
  int headSeen = 0;  // file, driver, exclusive in order
  std::vector<Field> fields;
  std::vector<Index> indexes;
  int lineNo = 0;
  int lastLine = 1;  // the last line that is not blank, for faults of the whole file

  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view raw = text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    SourceLine line(file, ++lineNo, raw);
    if (line.isEmpty()) continue;
    lastLine = lineNo;
    std::string_view word = line.word();
    static constexpr std::string_view kHead[] = {"file", "driver", "exclusive"};
    if (headSeen < 3) {
      if (word != kHead[headSeen]) line.fail("atteso \"" + std::string(kHead[headSeen]) + "\"");
      if (headSeen < 2) head[headSeen] = line.quoted(word);
      else exclusive = static_cast<int>(line.number("exclusive", 0, 255));
      line.expectEnd();
      ++headSeen;
      continue;
    }
    if (!indexes.empty() && indexes.back().filled < 5) {
      Index& ix = indexes.back();
      if (word != kIndexParts[ix.filled]) line.fail("atteso \"" + std::string(kIndexParts[ix.filled]) + "\"");
      ix.strings[ix.filled++] = line.quoted(word);
      continue;
    }
    if (word == "field") {
      if (!indexes.empty()) line.fail("\"field\" dopo gli indici");
      fields.push_back(readField(line));
    } else if (word == "index") {
      Index ix;
      ix.line = lineNo;
      ix.strings[0] = line.quoted("index");
      indexes.push_back(std::move(ix));
    } else {
      line.fail("parola sconosciuta: \"" + std::string(word) + "\"");
    }
  }
  if (headSeen < 3) throw SourceError(file, lastLine, "definizione incompleta: mancano file, driver o exclusive");
  if (fields.empty()) throw SourceError(file, lastLine, "nessun campo");
  if (fields.size() > 32767) throw SourceError(file, lastLine, "troppi campi");
  if (indexes.size() > 255) throw SourceError(file, lastLine, "troppi indici");
  if (!indexes.empty() && indexes.back().filled < 5)
    throw SourceError(file, indexes.back().line, "indice incompleto: servono key, for, tag e flags");

  RecordImage out;
  for (int i = 0; i < 2; ++i) {
    if (head[i].size() > 65535) throw SourceError(file, 0, "testo troppo lungo");
    out.putString(head[i]);
  }
  out.putByte(static_cast<uint8_t>(exclusive));
  out.putU16(static_cast<uint16_t>(fields.size()));
  for (const Field& f : fields) {
    std::string name = f.name;
    name.resize(10, ' ');
    out.putBytes(name);
    out.putByte(static_cast<uint8_t>(f.type));
    out.putU16(static_cast<uint16_t>(f.length));
    out.putByte(static_cast<uint8_t>(f.decimals));
  }
  out.putByte(static_cast<uint8_t>(indexes.size()));
  for (const Index& ix : indexes)
    for (const std::string& s : ix.strings) {
      if (s.size() > 65535) throw SourceError(file, ix.line, "testo troppo lungo");
      out.putString(s);
    }
  return out;
}

}  // namespace kob::rescomp
