// The company's settings, municipalities and fiscal codes as the records use them.
#include "books/taxfiles/company_facts.h"

#include "books/common/code_record.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {

// A missing record or field gives "", so callers need no separate test.
std::string settingField(Runtime& rt, std::string_view key, std::string_view name) {
  return common::codeRecordField(rt, key, name).value_or("");
}

// Padding first makes the substring exactly `n` characters long. For example, ("AB", 5) gives "AB"
// and ("ABCDEFG", 3) gives "ABC".
std::string firstChars(std::string_view s, size_t n) { return trimmed(padRight(s, n).substr(0, n)); }

Municipality municipality(Runtime& rt, std::string_view code) {
  const std::string c = trimmed(code);
  data::TableVisit com(rt, "com");
  // A table that is not open, or a blank code, gives an all-blank Municipality.
  if (!com || c.empty()) return {};
  com->setOrder(1);
  // The seek is checked against the trimmed CODICE, so a near match counts as missing. Only the
  // town is trimmed; province and postcode are returned as stored.
  if (!com->seek(Value::text(c), false, false) || trimmed(com->text("CODICE")) != c) return {};
  return {trimmed(com->text("COMUNE")), com->text("PROVINCIA"), com->text("CAP")};
}

CfData fromFiscalCode(Runtime& rt, const std::string& code) {
  CfData d;
  const std::optional<Value> got = callIfRegistered(rt, masterdata::names::kGetDatiFromCf, {Value::text(code)});
  // The result must be an array of at least three items, or CfData stays blank. Items that are not
  // text become "". Town and province are set only when the third item is an array of at least
  // two.
  if (!got || !got->isArray() || got->asArray()->items.size() < 3) return d;
  const std::vector<Value>& v = got->asArray()->items;
  d.sex = v[0].isText() ? v[0].textCopy() : "";
  d.birth = v[1];
  if (v[2].isArray() && v[2].asArray()->items.size() >= 2) {
    const std::vector<Value>& p = v[2].asArray()->items;
    d.town = p[0].isText() ? p[0].textCopy() : "";
    d.province = p[1].isText() ? p[1].textCopy() : "";
  }
  return d;
}

}  // namespace kob::taxfiles
