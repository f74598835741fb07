// A small stand-in for the table engine's functions by name (SELECT,
// DBSELECTAREA, INDEXORD, DBSETORDER, DBFILTER, DBSETFILTER, ORDSCOPE,
// DBSEEK, DBGOTO, DBGOTOP, DBGOBOTTOM, DBSKIP, EOF, BOF, RECNO) over work
// areas of one character key each, so that the lists over tables can be
// driven here without the engine library. Order 0 is the natural order,
// order 1 the key order; a filter text keeps the records whose key contains
// it; the scope keeps the keys whose prefixes lie between its ends.
// FAKEKEY() gives the current record's key ("" at end of file).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::forms::test {

struct FakeArea {
  std::string alias;
  std::vector<std::string> keys;  // record n is keys[n - 1]
  int order = 0;
  std::string filter;
  Value top, bottom;
  int recno = 1;
  bool eof = false, bof = false;
};

class FakeTables {
 public:
  std::vector<FakeArea> areas;  // area n is areas[n - 1]
  int current = 1;

  FakeArea& area() { return areas[static_cast<size_t>(current - 1)]; }
  FakeArea& area(int n) { return areas[static_cast<size_t>(n - 1)]; }

  // The visible records in the current order.
  std::vector<int> visible() {
    FakeArea& a = area();
    std::vector<int> out;
    for (int r = 1; r <= static_cast<int>(a.keys.size()); ++r) {
      const std::string& k = a.keys[static_cast<size_t>(r - 1)];
      if (!a.filter.empty() && k.find(a.filter) == std::string::npos) continue;
      if (a.order && a.top.isText() && k.substr(0, a.top.asText().size()) < a.top.asText()) continue;
      if (a.order && a.bottom.isText() && k.substr(0, a.bottom.asText().size()) > a.bottom.asText()) continue;
      out.push_back(r);
    }
    if (a.order) std::sort(out.begin(), out.end(), [&a](int x, int y) { return a.keys[size_t(x - 1)] < a.keys[size_t(y - 1)]; });
    return out;
  }
  void place(const std::vector<int>& v, int pos) {
    FakeArea& a = area();
    a.eof = pos >= static_cast<int>(v.size());
    a.recno = a.eof ? static_cast<int>(a.keys.size()) + 1 : v[static_cast<size_t>(pos)];
  }
  int pos(const std::vector<int>& v) {
    auto it = std::find(v.begin(), v.end(), area().recno);
    return static_cast<int>(it - v.begin());
  }
  void skip(int n) {
    const std::vector<int> v = visible();
    FakeArea& a = area();
    a.bof = false;
    int p = pos(v) + n;
    if (p < 0) {
      a.bof = true;
      p = 0;
    }
    place(v, std::min(p, static_cast<int>(v.size())));
  }
  void seek(const std::string& key) {
    const std::vector<int> v = visible();
    int p = 0;
    while (p < static_cast<int>(v.size()) && area().keys[size_t(v[size_t(p)] - 1)] < key) ++p;
    place(v, p);
  }
  int areaOf(const Value& v) {
    if (v.isNumber()) return static_cast<int>(v.asNumber());
    for (size_t i = 0; i < areas.size(); ++i)
      if (areas[i].alias == v.asText()) return static_cast<int>(i) + 1;
    return 0;
  }

  void install(Runtime& rt);
};

}  // namespace kob::forms::test
