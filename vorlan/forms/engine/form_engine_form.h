// FormSpec: a data-entry form as the form engine consumes it: where it sits,
// its frame texts, colours and form keys, and its items (labels and input
// fields with their eight texts). The resource reader fills one from a form
// record; tests and C++ callers may build one by hand. Texts are
// Windows-1252. Elements marked "macro" are evaluated when the form is read
// when they begin with "=".
#pragma once

#include <string>
#include <vector>

namespace kob::forms {

// The eight texts of an input field, in record order.
struct FieldTexts {
  std::string source;       // variable, alias->field, array element, or empty
  std::string defaultExpr;  // replaces an empty loaded value
  std::string when;         // entry condition
  std::string picture;      // prefixes "=", "h", "p", "*", "m" then the mask
  std::string decode;       // run for its effect after the value is shown
  std::string valid;        // must yield true to accept _VAR
  std::string keys;         // field key list ("=" for an expression)
  std::string help;         // tooltip line
};

struct FormLabelSpec {
  int row = 0;
  int col = 0;
  std::string text;
};

struct FormFieldSpec {
  int row = 0;
  int col = 0;
  FieldTexts texts;
};

// One item in display and tab order: a label or a field.
struct FormItemSpec {
  bool isField = false;
  FormLabelSpec label;
  FormFieldSpec field;
};

struct FormSpec {
  std::string name;          // without the leading "v"
  int top = 0;               // screen row of item row 0
  int left = 0;              // screen column of item column 0
  std::string pageHelp;      // macro
  std::string sizeAndTexts;  // macro: "WWHH" then header, optional "\xA7" footer
  std::string colours;       // macro: "standard,unselected,enhanced"
  std::string formKeys;      // macro: the form key list
  std::vector<FormItemSpec> items;
  // Moving back to an earlier field (Up, Shift+Tab, Ctrl+Home, a click)
  // runs the current field's check unless this is set; the forms whose
  // later fields depend on earlier ones (login, company and year) set it so
  // that a refused value can be corrected where it comes from. The checks
  // run again at the confirming key.
  bool backUnchecked = false;

  // Builders for hand-made forms.
  FormSpec& label(int row, int col, std::string text) {
    items.push_back({false, {row, col, std::move(text)}, {}});
    return *this;
  }
  FormSpec& field(int row, int col, FieldTexts texts) {
    items.push_back({true, {}, {row, col, std::move(texts)}});
    return *this;
  }
};

}  // namespace kob::forms
