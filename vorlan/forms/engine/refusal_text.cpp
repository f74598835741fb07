// refusalText: the refusal of a field's check, said with the field's name
// and, where the check can be read, what it expects.
#include "vorlan/forms/engine/refusal_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <regex>
#include <vector>

#include "platform/core/picture.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::forms {

namespace {

constexpr const char* kRefused = "Valore errato o non ammesso";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The parts of a check joined by ".and." outside parentheses and quotes,
// each without blanks outside quotes.
std::vector<std::string> conjuncts(const std::string& valid) {
  // Starts with one empty part, so an empty check yields a single "". "!Empty(_VAR) .and. _VAR >
  // 0" gives "!Empty(_VAR)" and "_VAR>0".
  std::vector<std::string> out(1);
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < valid.size(); ++i) {
    const char c = valid[i];
    if (quote) {
      out.back() += c;
      // Inside quotes every character is kept, blanks included, and ".and." does not split.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Only a ".and." outside parentheses splits, in any case. i += 4 plus the loop's ++i skips all
    // five characters.
    if (depth == 0 && c == '.' && upper(valid.substr(i, 5)) == ".AND.") {
      out.emplace_back();
      i += 4;
      continue;
    }
    if (c != ' ') out.back() += c;
  }
  return out;
}

std::string number(Runtime& rt, const Value& v) {
  // "@E" writes a decimal comma and thousand dots: 1500 gives "1.500,00", cut to "1.500", and 12.5
  // gives "12,50". The leading blanks of the fixed width are removed.
  std::string s = stdlib::transformText(rt, v, Picture::parse("@E 999,999,999,999.99"));
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  // Whole numbers without decimals.
  if (s.size() > 3 && s.compare(s.size() - 3, 3, ",00") == 0) s.resize(s.size() - 3);
  return s;
}

std::string shown(Runtime& rt, const Value& v) {
  // An empty date shows as "". A value that is not a date, number or text also gives "".
  if (v.isDate()) return v.asDate().empty() ? std::string() : v.asDate().format(rt.settings().dateFormat);
  if (v.isNumber()) return number(rt, v);
  std::string s = v.isText() ? v.textCopy() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// Anything other than ">=", ">" or "<=" reads as "<"; the regexes pass only these four operators.
std::string relation(const std::string& op, bool date) {
  if (date) {
    if (op == ">=") return "deve essere uguale o successiva a ";
    if (op == ">") return "deve essere successiva a ";
    if (op == "<=") return "deve essere uguale o precedente a ";
    return "deve essere precedente a ";
  }
  if (op == ">=") return "deve essere maggiore o uguale a ";
  if (op == ">") return "deve essere maggiore di ";
  if (op == "<=") return "deve essere minore o uguale a ";
  return "deve essere minore di ";
}

std::string allowed(const std::string& list) {
  std::vector<std::string> items;
  // With a comma the list is split at commas ("A,B, " gives A, B and a blank). Without one, each
  // character is an item ("SN " gives S, N and a blank).
  if (list.find(',') != std::string::npos) {
    size_t from = 0;
    for (size_t at; (at = list.find(',', from)) != std::string::npos; from = at + 1) items.push_back(list.substr(from, at - from));
    items.push_back(list.substr(from));
  } else {
    for (char c : list) items.push_back(std::string(1, c));
  }
  std::string out;
  for (const std::string& i : items) {
    if (!out.empty()) out += ", ";
    // A blank item is shown as "vuoto": "SN " reads "valori ammessi S, N, vuoto".
    out += i.find_first_not_of(' ') == std::string::npos ? "vuoto" : i;
  }
  return "valori ammessi " + out;
}

class Reader {
 public:
  Reader(FormEngine& form, Runtime& rt) : form_(form), rt_(rt) {}

  // What a failing part of the check expects; nothing when the part is not
  // one of the shapes read here, or holds.
  std::optional<std::string> expects(const std::string& part) {
    // The patterns are built once and must match the whole part, whose blanks conjuncts already
    // removed; letters match in any case.
    static const std::regex required(R"(!EMPTY\(_VAR\))", std::regex::icase);
    static const std::regex bound(R"((VAL\()?_VAR\)?(>=|<=|>|<)(VAL\()?((?:M->)?[A-Z_][A-Z0-9_]*(?:\[[0-9]+\])?)\)?)",
                                  std::regex::icase);
    static const std::regex literal(R"(_VAR(>=|<=|>|<)(-?[0-9]+(?:\.[0-9]+)?))", std::regex::icase);
    static const std::regex companyYear(R"(YEAR\(_VAR\)==VAL\(CODAN\))", std::regex::icase);
    static const std::regex sameYear(R"(YEAR\(_VAR\)==YEAR\(([A-Z_][A-Z0-9_]*)\))", std::regex::icase);
    static const std::regex noFuture(R"(YEAR\(_VAR\)<=YEAR\(DATE\(\)\))", std::regex::icase);
    static const std::regex list(R"re(_VAR\$(?:'([^']*)'|"([^"]*)"))re", std::regex::icase);
    std::smatch m;
    std::string text;
    if (std::regex_match(part, required)) {
      text = "il dato \xE8 obbligatorio";
    } else if (std::regex_match(part, m, bound) && m[1].matched == m[3].matched && known(m[4].str())) {
      const Value other = evaluate(rt_, m[4].str());
      const int pos = form_.getPos(m[4].str());
      // When the other name is a field of this form, its caption is shown in quotes, followed by
      // its value in parentheses unless that is empty.
      const std::string caption = pos > 0 ? form_.caption(pos) : std::string();
      const std::string value = shown(rt_, other);
      text = relation(m[2].str(), other.isDate()) + (caption.empty() ? value : "\"" + caption + "\"" + (value.empty() ? "" : " (" + value + ")"));
    } else if (std::regex_match(part, m, literal)) {
      text = relation(m[1].str(), false) + number(rt_, evaluate(rt_, m[2].str()));
    } else if (std::regex_match(part, companyYear)) {
      // CODAN is read as a variable; no caption is looked up here.
      text = "deve essere dell'anno " + shown(rt_, rt_.service<Variables>().value("CODAN"));
    } else if (std::regex_match(part, m, sameYear) && known(m[1].str())) {
      const int pos = form_.getPos(m[1].str());
      const std::string caption = pos > 0 ? form_.caption(pos) : std::string();
      text = "deve essere dello stesso anno di " + (caption.empty() ? shown(rt_, evaluate(rt_, m[1].str())) : "\"" + caption + "\"");
    } else if (std::regex_match(part, noFuture)) {
      text = "non pu\xF2 essere di un anno futuro";
    } else if (std::regex_match(part, m, list)) {
      text = allowed(m[1].matched ? m[1].str() : m[2].str());
    } else {
      return std::nullopt;
    }
    // The shape supplies the text, but it is kept only when the part itself evaluates false, so a
    // part that holds never explains the refusal.
    if (evaluate(rt_, part).asLogical()) return std::nullopt;
    return text;
  }

 private:
  // A name the expression language can read: a variable (the array's name
  // for an element) or a field of the current work area.
  bool known(std::string name) const {
    // "M->VP[3]" is read as VP with element 3; the prefix may be in any case.
    if (upper(name).rfind("M->", 0) == 0) name = name.substr(3);
    const size_t bracket = name.find('[');
    const std::string base = name.substr(0, bracket);
    FieldSlot field;
    if (bracket == std::string::npos) {
      // Only a name without brackets can be a field of the current work area.
      if (FieldAccess* fields = rt_.fieldAccess(); fields && fields->find("", base, field)) return true;
    }
    const Value* v = rt_.service<Variables>().find(base);
    if (!v || bracket == std::string::npos) return v != nullptr;
    const ArrayData* items = v->asArray();
    // atoi reads the digits after "[" and stops at "]".
    const size_t index = static_cast<size_t>(std::atoi(name.c_str() + bracket + 1));
    return items && index >= 1 && index <= items->items.size();
  }

  FormEngine& form_;
  Runtime& rt_;
};

}  // namespace

std::string refusalText(FormEngine& form, const VrlGet& f) {
  Runtime& rt = form.runtime();
  const std::string caption = form.caption(f.item());
  std::string expects;
  Reader reader(form, rt);
  // The first failing part of a shape read here gives the only expectation; later parts are not
  // looked at.
  for (const std::string& part : conjuncts(f.texts().valid)) {
    if (std::optional<std::string> e = reader.expects(part)) {
      expects = *e;
      break;
    }
  }
  std::string text = kRefused;
  if (!caption.empty()) text += " nel campo \"" + caption + "\"";
  // Example: "Valore errato o non ammesso nel campo "Importo":", a new line, then "deve essere
  // maggiore di 0". Without a caption or an expectation only the plain refusal remains.
  if (!expects.empty()) text += ":\n" + expects;
  return text;
}

}  // namespace kob::forms
