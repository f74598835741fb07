// Report values: TYPE2NUL's empty values.
#include "vorlan/report/report_values.h"

namespace kob::report {

// 'M' gives the same empty text as 'C'. A blank, a digit or any other letter gives nil.
Value emptyOfType(char letter) {
  switch (letter) {
    case 'C': case 'c': case 'M': case 'm': return Value::text("");
    case 'D': case 'd': return Value::date(Date());
    case 'N': case 'n': return Value::number(0);
    case 'L': case 'l': return Value::logical(false);
    default: return Value();
  }
}

std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

}  // namespace kob::report
