// Memo line functions: MLCount and MemoLine, which word-wrap a memo text into
// lines of a given length, and MemoTran, which replaces its line breaks. A hard line break (CR LF, or a lone LF) ends a
// line; a soft one (141 LF) counts as a blank; tabs reach the next tab stop. With wrapping, a line too long breaks
// after its last blank, or at the length when a word does not fit; without, a line too long is cut.
#include <algorithm>
#include <vector>

#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

std::vector<std::string> wrapLines(std::string_view text, size_t width, size_t tab, bool wrap) {
  std::vector<std::string> lines;
  std::string cur;
  bool cutting = false;  // without wrapping: dropping the rest of a long line
  auto endLine = [&] {
    lines.push_back(cur);
    cur.clear();
    cutting = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool pairLf = i + 1 < text.size() && text[i + 1] == '\n';
    if ((c == '\r' && pairLf) || c == '\n') {
      i += c == '\r';
      endLine();
      continue;
    }
    if (c == '\x8d' && pairLf) {
      ++i;
      c = ' ';
    }
    if (cutting) continue;
    if (c == '\t')
      cur.append(tab - cur.size() % tab, ' ');
    else
      cur += c;
    while (cur.size() > width) {
      if (!wrap) {
        cur.resize(width);
        cutting = true;
        break;
      }
      size_t blank = cur.find_last_of(' ', width);
      size_t cut = blank != std::string::npos && blank > 0 ? blank + 1 : width;
      std::string rest = cur.substr(cut);
      cur.resize(cut);
      lines.push_back(cur);
      cur = rest;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

struct WrapArgs {
  size_t width = 79;
  size_t tab = 4;
  bool wrap = true;
};

// Reads width, tab size and wrap flag from the given argument positions.
WrapArgs wrapArgs(const Args& a, int widthArg, int tabArg, int wrapArg) {
  WrapArgs w;
  if (a.has(widthArg)) w.width = static_cast<size_t>(std::clamp<int64_t>(toInteger(a[widthArg].asNumber()), 1, 65535));
  if (a.has(tabArg)) w.tab = static_cast<size_t>(std::clamp<int64_t>(toInteger(a[tabArg].asNumber()), 1, 64));
  w.tab = std::min(w.tab, w.width);
  if (a.has(wrapArg)) w.wrap = a[wrapArg].asLogical();
  return w;
}

bool optLogical(const Args& a, int i) { return !a.has(i) || a[i].isLogical(); }

// MLCount(text [, width [, tab size [, wrap]]]).
Value mlCount(Runtime& rt, Args& a) {
  if (!a[0].isText() || !absentOrNumber(a, 1) || !absentOrNumber(a, 2) || !optLogical(a, 3))
    return argumentError(rt, "MLCOUNT", a, 1134);
  WrapArgs w = wrapArgs(a, 1, 2, 3);
  return Value::integer(static_cast<int64_t>(wrapLines(a[0].asText(), w.width, w.tab, w.wrap).size()));
}

// MemoLine(text [, width [, line number [, tab size [, wrap]]]]): the line padded to the width.
Value memoLine(Runtime& rt, Args& a) {
  if (!a[0].isText() || !absentOrNumber(a, 1) || !absentOrNumber(a, 2) || !absentOrNumber(a, 3) || !optLogical(a, 4))
    return argumentError(rt, "MEMOLINE", a, 1135);
  WrapArgs w = wrapArgs(a, 1, 3, 4);
  int64_t n = a.has(2) ? toInteger(a[2].asNumber()) : 1;
  auto lines = wrapLines(a[0].asText(), w.width, w.tab, w.wrap);
  if (n < 1 || n > static_cast<int64_t>(lines.size())) return Value::text("");
  std::string line = lines[static_cast<size_t>(n - 1)];
  line.resize(w.width, ' ');
  return Value::text(line);
}

// MemoTran(text [, for hard breaks ";" [, for soft breaks " "]]).
Value memoTran(Runtime& rt, Args& a) {
  if (!a[0].isText() || (a.has(1) && !a[1].isText()) || (a.has(2) && !a[2].isText()))
    return argumentError(rt, "MEMOTRAN", a, 1136);
  std::string_view text = a[0].asText();
  std::string_view hard = a.has(1) ? a[1].asText() : ";", soft = a.has(2) ? a[2].asText() : " ";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool pairLf = i + 1 < text.size() && text[i + 1] == '\n';
    if ((text[i] == '\r' || text[i] == '\x8d') && pairLf) {
      out += text[i] == '\r' ? hard : soft;
      ++i;
    } else {
      out += text[i];
    }
  }
  return Value::text(out);
}

}  // namespace

void registerMemoFunctions(Runtime& rt) {
  rt.functions().add("MLCOUNT", mlCount);
  rt.functions().add("MEMOLINE", memoLine);
  rt.functions().add("MEMOTRAN", memoTran);
}

}  // namespace kob::stdlib
