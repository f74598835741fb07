// Short value texts for the error log.
#include "app/value_text.h"

#include <array>

#include "platform/core/number.h"
#include "platform/lang/runtime.h"
#include "platform/net/url_text.h"

namespace kob::app {
namespace {

// The length a short text is cut to; arrays also stop taking items once their text grows past it.
constexpr size_t kMaxText = 60;

// Picks the first delimiter the text does not hold: double quotes, else single quotes, else square
// brackets, so He said "hi" becomes 'He said "hi"'.
std::string quoted(std::string_view s) {
  // Built by appending: "x" + std::string(...) draws a false -Wrestrict
  // from GCC at -O2.
  auto enclosed = [s](char open, char close) {
    std::string out(1, open);
    out.append(s);
    out.push_back(close);
    return out;
  };
  if (s.find('"') == std::string_view::npos) return enclosed('"', '"');
  if (s.find('\'') == std::string_view::npos) return enclosed('\'', '\'');
  return enclosed('[', ']');
}

// `depth` counts array nesting: an array more than three levels down becomes {...}, which keeps
// deeply nested values short.
std::string literal(const Value& v, int depth) {
  switch (v.type()) {
    case ValueType::Nil: return "NIL";
    case ValueType::Logical: return v.asLogical() ? ".T." : ".F.";
    case ValueType::Number: return shortestDecimal(v.asNumber());
    case ValueType::Date: {
      std::string out = "STOD(\"";
      if (!v.asDate().empty()) out += v.asDate().dtos();
      return out += "\")";
    }
    case ValueType::Text: return quoted(v.asText());
    case ValueType::Object: return std::string(v.asObject()->className());
    case ValueType::Block: {
      std::string_view src = v.asBlock()->source();
      return src.empty() ? "{|| ... }" : std::string(src);
    }
    // Items are added only while the text is within kMaxText, so a long array is rendered only a
    // little past the cut that valueShortText then makes.
    case ValueType::Array: {
      if (depth > 3) return "{...}";
      std::string out = "{";
      const auto& items = v.asArray()->items;
      for (size_t i = 0; i < items.size() && out.size() <= kMaxText; ++i) {
        if (i) out += ",";
        out += literal(items[i], depth + 1);
      }
      return out + "}";
    }
  }
  return "NIL";
}

}  // namespace

std::string valueShortText(const Value& v) {
  std::string s = literal(v, 0);
  // A 75-character literal keeps its first 60 characters and gains " ...", giving 64.
  if (s.size() > kMaxText) s = s.substr(0, kMaxText) + " ...";
  return s;
}

// The match is on any part of the upper-cased name, so "pincode" and "KEYBOARD" both count as
// secret.
bool isSecretName(std::string_view name) {
  static constexpr std::array<std::string_view, 9> kWords = {"PASS",   "PWD",   "PSW",    "PIN",    "KEY",
                                                             "SECRET", "TOKEN", "CHIAVE", "CREDENZ"};
  std::string upper = upperName(name);
  for (std::string_view w : kWords)
    if (upper.find(w) != std::string::npos) return true;
  return false;
}

std::string loggedValueText(std::string_view name, const Value& v) {
  if (isSecretName(name)) return "***";
  // Credentials in a web address are masked before the cut, so the cut works on the masked text.
  if (v.isText()) return valueShortText(Value::text(net::credentialsMasked(v.textCopy())));
  return valueShortText(v);
}

}  // namespace kob::app
