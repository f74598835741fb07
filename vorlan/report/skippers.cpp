// The record skippers that layouts name (PRINTWHILE, PRINTFOR, PRINTWF) and
// the empty values TYPE2NUL and MAKENULVAR.
#include "vorlan/report/skippers.h"

#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "vorlan/report/report_values.h"

namespace kob::report {

namespace {

bool holds(Runtime& rt, const Value& text) {
  if (!text.isText()) return true;
  const Value v = compile(rt, text.asText())->eval(rt);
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
