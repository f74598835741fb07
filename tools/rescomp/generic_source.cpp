// GenericSource: the generic record syntax, with counted lists and labels.
#include "tools/rescomp/generic_source.h"

#include <vector>

namespace kob::rescomp {

namespace {

struct CountSlot {
  std::string name;
  size_t at;         // where the count is written
  int width;         // 1 or 2 bytes
  int64_t max;       // largest count the width holds
  int line;
  bool filled = false;
};

struct OpenList {
  size_t slot;       // index into the count slots
  int64_t entries = 0;
  int line;
};

bool countType(std::string_view type, int& width, int64_t& max) {
  if (type == "byte") width = 1, max = 255;
  else if (type == "int16") width = 2, max = 32767;
  else if (type == "uint16") width = 2, max = 65535;
  else return false;
  return true;
}

void putHex(SourceLine& line, RecordImage& out) {
  bool any = false;
  for (std::string_view w = line.word(); !w.empty(); w = line.word()) {
    if (w.size() % 2 != 0) line.fail("hex: cifre in numero dispari in \"" + std::string(w) + "\"");
    for (size_t i = 0; i < w.size(); i += 2) {
      auto digit = [&](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        line.fail("hex: cifra non valida in \"" + std::string(w) + "\"");
      };
      out.putByte(static_cast<uint8_t>(digit(w[i]) * 16 + digit(w[i + 1])));
    }
    any = true;
  }
  if (!any) line.fail("hex: nessun byte");
}

void putString(SourceLine& line, RecordImage& out, std::string_view type) {
  std::string s = line.quoted(type);
  if (s.size() > 65535) line.fail(std::string(type) + ": testo più lungo di 65535 byte");
  out.putString(s);
}

}  // namespace

bool putTypedItem(std::string_view type, SourceLine& line, RecordImage& out) {
  if (type == "hex") {
    line.requireWord("il nome");
    putHex(line, out);
    return true;
  }
  if (type != "byte" && type != "int16" && type != "uint16" && type != "int32" && type != "uint32" &&
      type != "str" && type != "macro" && type != "char" && type != "fixed" && type != "offset")
    return false;
  line.requireWord("il nome");
  if (type == "byte") out.putByte(static_cast<uint8_t>(line.number("byte", 0, 255)));
  else if (type == "int16") out.putU16(static_cast<uint16_t>(line.number("int16", -32768, 32767)));
  else if (type == "uint16") out.putU16(static_cast<uint16_t>(line.number("uint16", 0, 65535)));
  else if (type == "int32")
    out.putU32(static_cast<uint32_t>(line.number("int32", INT32_MIN, INT32_MAX)));
  else if (type == "uint32") out.putU32(static_cast<uint32_t>(line.number("uint32", 0, UINT32_MAX)));
  else if (type == "str" || type == "macro") putString(line, out, type);
  else if (type == "char") {
    std::string s = line.quoted("char");
    if (s.size() != 1) line.fail("char: serve esattamente un carattere");
    out.putBytes(s);
  } else if (type == "fixed") {
    auto width = static_cast<size_t>(line.number("fixed: larghezza", 1, 65535));
    std::string s = line.quoted("fixed");
    if (s.size() > width) line.fail("fixed: testo più lungo di " + std::to_string(width) + " byte");
    s.resize(width, ' ');
    out.putBytes(s);
  } else {  // offset
    std::string_view target = line.requireWord("offset: \"@etichetta\" o 0");
    if (target == "0") out.putU32(0);
    else if (target.size() > 1 && target[0] == '@') out.putLabelOffset(std::string(target.substr(1)), line.line());
    else line.fail("offset: atteso \"@etichetta\" o 0");
  }
  line.expectEnd();
  return true;
}

RecordImage GenericSource::compile(std::string_view text, const std::string& file) {
  RecordImage out;
  std::vector<CountSlot> slots;
  std::vector<OpenList> lists;
  bool entryMarked = false;
  int lineNo = 0;

  auto openList = [&](SourceLine& line, std::string_view name) {
    for (size_t i = slots.size(); i-- > 0;) {
      if (slots[i].name == name && !slots[i].filled) {
        slots[i].filled = true;
        lists.push_back({i, 0, line.line()});
        return;
      }
    }
    line.fail("list: nessun \"count\" aperto per \"" + std::string(name) + "\"");
  };
  auto addCount = [&](SourceLine& line) {
    int width = 0;
    int64_t max = 0;
    std::string_view type = line.requireWord("il tipo del conteggio");
    if (!countType(type, width, max)) line.fail("tipo di conteggio non valido: \"" + std::string(type) + "\"");
    std::string name(line.requireWord("il nome della lista"));
    slots.push_back({name, out.size(), width, max, line.line()});
    if (width == 1) out.putByte(0);
    else out.putU16(0);
    return name;
  };

  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view raw = text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    SourceLine line(file, ++lineNo, raw);
    if (line.isEmpty()) continue;
    std::string_view type = line.word();
    if (type == "-") {
      if (lists.empty()) line.fail("\"-\" fuori da una lista");
      ++lists.back().entries;
      if (line.atEnd()) continue;
      type = line.word();
    } else if (!lists.empty() && lists.back().entries == 0 && type != "end") {
      line.fail("voce di lista prima del primo \"-\"");
    }
    if (putTypedItem(type, line, out)) continue;
    if (type == "count") {
      addCount(line);
      line.expectEnd();
    } else if (type == "list") {
      SourceLine probe = line;
      std::string_view first = probe.requireWord("il nome della lista");
      int width = 0;
      int64_t max = 0;
      if (countType(first, width, max)) openList(line, addCount(line));
      else openList(line, line.requireWord("il nome della lista"));
      line.expectEnd();
    } else if (type == "end") {
      if (lists.empty()) line.fail("\"end\" senza \"list\"");
      line.expectEnd();
      const CountSlot& slot = slots[lists.back().slot];
      int64_t n = lists.back().entries;
      if (n > slot.max) line.fail("lista \"" + slot.name + "\" di " + std::to_string(n) + " elementi: troppi");
      if (slot.width == 1) out.patchByte(slot.at, static_cast<uint8_t>(n));
      else out.patchU16(slot.at, static_cast<uint16_t>(n));
      lists.pop_back();
    } else if (type == "label") {
      std::string name(line.requireWord("il nome dell'etichetta"));
      line.expectEnd();
      if (!out.addLabel(name)) line.fail("etichetta \"" + name + "\" già definita");
    } else if (type == "entry") {
      line.expectEnd();
      if (entryMarked) line.fail("\"entry\" ripetuto");
      entryMarked = true;
      out.markEntry();
    } else {
      line.fail("tipo sconosciuto: \"" + std::string(type) + "\"");
    }
  }
  if (!lists.empty()) throw SourceError(file, lists.back().line, "\"list\" senza \"end\"");
  for (const CountSlot& s : slots)
    if (!s.filled) throw SourceError(file, s.line, "\"count " + s.name + "\" senza la sua \"list\"");
  for (const RecordImage::Fixup& f : out.fixups())
    if (!out.labels().count(f.label)) throw SourceError(file, f.line, "etichetta sconosciuta: \"" + f.label + "\"");
  return out;
}

}  // namespace kob::rescomp
