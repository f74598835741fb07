// The record skippers that layouts name (PRINTWHILE, PRINTFOR, PRINTWF) and
// the empty values TYPE2NUL and MAKENULVAR.
#include "vorlan/report/skippers.h"

#include <array>
#include <string_view>

#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "vorlan/report/report_values.h"

namespace kob::report {

namespace {

// The last conditions the skippers compiled: a skipper tests the same one
// or two texts on every record, so they are found without the compiler's
// cache (hashing the text each time).
class SkipperConditions {
 public:
  const Expression& of(Runtime& rt, std::string_view text) {
    for (const Ref<Expression>& e : recent_)
      if (e && e->text() == text) return *e;
    Ref<Expression>& slot = recent_[next_];
    next_ = (next_ + 1) % recent_.size();
    slot = compile(rt, text);
    return *slot;
  }

 private:
  std::array<Ref<Expression>, 4> recent_;
  size_t next_ = 0;
};

bool holds(Runtime& rt, const Value& text) {
  if (!text.isText()) return true;
  const Value v = rt.service<SkipperConditions>().of(rt, text.asText()).eval(rt);
  return v.isLogical() && v.asLogical();
}

dbf::WorkArea* area(Runtime& rt) { return rt.service<dbf::WorkAreas>().current(); }

}  // namespace

bool printWhile(Runtime& rt, const Value& whileText) {
  dbf::WorkArea* wa = area(rt);
  if (!wa) return false;
  wa->skip(1);
  return !wa->eof() && holds(rt, whileText);
}

bool printFor(Runtime& rt, const Value& forText) {
  dbf::WorkArea* wa = area(rt);
  if (!wa) return false;
  wa->skip(1);
  while (!wa->eof() && !holds(rt, forText)) wa->skip(1);
  return !wa->eof();
}

bool printWhileFor(Runtime& rt, const Value& whileText, const Value& forText) {
  dbf::WorkArea* wa = area(rt);
  if (!wa) return false;
  wa->skip(1);
  while (!wa->eof() && holds(rt, whileText) && !holds(rt, forText)) wa->skip(1);
  return !wa->eof() && holds(rt, whileText);
}

Value emptyOfExpression(Runtime& rt, const std::string& text) {
  return emptyOfType(typeLetter(evaluate(rt, text).type()));
}

}  // namespace kob::report
