// Key encoding for the orders of a table.
#include "platform/dbf/table_order.h"

#include "platform/core/codepage.h"

namespace kob::dbf {

// The tag name plays no part here; both texts and both flags must be equal.
bool sameTag(const TagInfo& stored, const TagDefinition& def) {
  return stored.keyExpr == def.key && stored.forExpr == def.forCond && stored.unique == def.unique &&
         stored.descending == def.descending;
}

bool encodeKey(const Value& v, char keyType, uint16_t keyLength, std::string& out) {
  switch (keyType) {
    case 'C': {
      if (!v.isText()) return false;
      std::string_view t = v.asText();
      // Text longer than the key is cut before it is weighted, then padded with blank weights.
      // With keyLength 5, "ABCDEFG" gives the weights of "ABCDE", and "AB" gives those of "AB"
      // plus three blank weights.
      if (t.size() > keyLength) t = t.substr(0, keyLength);
      out = collation::toWeights(t);
      out.append(keyLength - t.size(), static_cast<char>(collation::weight(' ')));
      return true;
    }
    case 'N':
      if (!v.isNumber()) return false;
      out = cdxNumberKey(v.asNumber());
      return true;
    case 'D':
      if (!v.isDate()) return false;
      out = cdxDateKey(v.asDate());
      return true;
    case 'L':
      if (!v.isLogical()) return false;
      // Logical keys are one byte whatever keyLength says.
      out.assign(1, v.asLogical() ? 'T' : 'F');
      return true;
    default:
      return false;
  }
}

bool encodeSeekKey(const Value& v, char keyType, std::string& out) {
  if (keyType == 'C') {
    if (!v.isText()) return false;
    out = collation::toWeights(v.asText());
    return true;
  }
  // The types other than 'C' ignore the length, so 0 is passed.
  return encodeKey(v, keyType, 0, out);
}

bool keyShape(const Value& v, char& keyType, uint16_t& keyLength) {
  switch (v.type()) {
    case ValueType::Text:
      keyType = 'C';
      // Texts over 240 bytes give a 240-byte key; an empty text gives length 0 and so false.
      keyLength = static_cast<uint16_t>(std::min<size_t>(v.asText().size(), 240));
      return keyLength > 0;
    case ValueType::Number: keyType = 'N'; keyLength = 8; return true;
    case ValueType::Date: keyType = 'D'; keyLength = 8; return true;
    case ValueType::Logical: keyType = 'L'; keyLength = 1; return true;
    default: return false;
  }
}

Value decodeKey(std::string_view key, char keyType) {
  switch (keyType) {
    case 'C': return Value::text(collation::fromWeights(key));
    case 'N': return Value::number(cdxKeyNumber(key));
    // Dates come back through the same number decoding, read as a Julian day.
    case 'D': return Value::date(Date::fromJulian(static_cast<int32_t>(cdxKeyNumber(key))));
    // An empty key reads as false.
    case 'L': return Value::logical(!key.empty() && key[0] == 'T');
    default: return Value();
  }
}

}  // namespace kob::dbf
