// Report: printing one section item by item (RepForm), the directives, the
// keyboard poll and the members seen by layout expressions.
#include <charconv>
#include <cstdio>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/report/report.h"
#include "vorlan/report/report_values.h"

namespace kob::report {

namespace {

// Every comma splits, with no quoting and no trimming. An empty text gives one empty element;
// "a,,b" gives three elements with an empty one in the middle, and a trailing comma gives a
// trailing empty element.
std::vector<std::string> splitArgs(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(',', start);
    out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// An index past the end, or a text that does not start with a number, gives 0. from_chars stops at
// the first character it cannot read, so "12cm" gives 12. A leading '+' fails and gives 0.
double numberArg(const std::vector<std::string>& args, size_t i) {
  if (i >= args.size()) return 0;
  const std::string t = trimmed(args[i]);
  double v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() ? v : 0;
}

// A colour argument as a hexadecimal text: "0x" stripped, else the decimal
// number converted.
std::string colourArg(const std::vector<std::string>& args, size_t i) {
  if (i >= args.size()) return "0";
  const std::string t = trimmed(args[i]);
  // The digits after "0x" are only upper-cased, not checked, so "0xff" gives "FF".
  if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return upperAscii(t.substr(2));
  char buf[24];
  // A decimal number is rewritten in hexadecimal, so "255" gives "FF". A missing or unreadable
  // argument gives "0".
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(numberArg(args, i)));
  return buf;
}

// "=" and an expression, or the text itself.
Ref<Expression> dynamicPart(Runtime& rt, const std::string& text) {
  // Returns nullptr for a fixed text; callers then keep the text itself in the fixed field.
  if (!text.empty() && text[0] == '=') return compile(rt, std::string_view(text).substr(1));
  return nullptr;
}

// The variable whose name is the whole expression text, for print-and-reset.
std::string variableName(const std::string& expression) {
  const std::string t = trimmed(expression);
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    // A digit is accepted only after the first character. So "nTot" is returned as it is, while
    // "nTot+1", "1x" and an empty expression all give "", and then no variable is reset.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (i > 0 && c >= '0' && c <= '9');
    if (!ok) return {};
  }
  return t;
}

}  // namespace

// Builds one CompiledItem per layout item, in the same order. printItem relies on this, because it
// pairs items[i] with source->items[i].
Report::CompiledSection Report::compileSection(const LayoutSection& s) {
  CompiledSection out;
  out.source = &s;
  for (const LayoutItem& item : s.items) {
    CompiledItem c;
    // A text starting with '!' is kept whole as a directive and is never compiled. Its expression
    // stays null, so printItem works with a nil value for it.
    if (!item.expression.empty() && item.expression[0] == '!') c.directive = item.expression;
    else c.expression = compile(rt_, item.expression);
    c.attributes = dynamicPart(rt_, item.attributes);
    if (!c.attributes) c.fixedAttributes = item.attributes;
    c.picture = dynamicPart(rt_, item.picture);
    if (!c.picture) c.fixedPicture = Picture::parse(item.picture);
    // The reset name is recorded only for items flagged reset, and stays empty when the expression
    // is not a bare variable name.
    if (item.reset) c.resetName = variableName(item.expression);
    out.items.push_back(std::move(c));
  }
  return out;
}

// Sections 1 to 5 ignore the index. Sections 6 to 9 count their lists from 1, so section 6 with
// index 2 is groupHeaders_[1]. Any other section, or an index outside its list, gives nullptr.
const Report::CompiledSection* Report::sectionOf(int section, int index) const {
  auto entry = [index](const std::vector<CompiledSection>& list) -> const CompiledSection* {
    return index >= 1 && index <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(index) - 1] : nullptr;
  };
  if (section >= 1 && section <= 5) return &main_[static_cast<size_t>(section) - 1];
  if (section == 6) return entry(groupHeaders_);
  if (section == 7) return entry(groupFooters_);
  if (section == 8) return entry(condBefore_);
  if (section == 9) return entry(condAfter_);
  return nullptr;
}

bool Report::repForm(int section, int index) {
  const CompiledSection* s = sectionOf(section, index);
  // A missing or empty section, or a report without a device, prints nothing but still polls the
  // keyboard, so the caller always receives the break flag.
  if (!s || !s->source || s->items.empty() || !dev_) return pollBreak();
  const LayoutSection& src = *s->source;
  // The section overflows when its last row would pass the device's last row: with posY_ 60,
  // height 3 and maxRow 61, 62 > 61 starts a new page. Section 4 never changes page this way, and
  // a height of 0 never counts as an overflow.
  const bool overflow = src.height > 0 && posY_ + src.height - 1 > dev_->maxRow() && section != 4;
  // A section that asks for a new page gets one only after the report has stopped starting, so the
  // first page is not skipped.
  if (overflow || (src.newPage() && !starting_)) changePage();
  // Section 3 first evaluates varClosure_, before any of its items is printed.
  if (section == 3 && varClosure_) varClosure_->eval(rt_);
  for (size_t i = 0; i < s->items.size(); ++i) printItem(*s, i);
  return pollBreak();
}

void Report::printItem(const CompiledSection& s, size_t i) {
  const CompiledItem& item = s.items[i];
  const LayoutItem& source = s.source->items[i];
  Value value;
  // The value is evaluated before any positioning and on every device, even the null device, where
  // nothing is printed.
  if (item.expression) value = item.expression->eval(rt_);
  // Rows of a relative section are added to the current row: posY_ 10 and item row 2 give 12.
  // Other sections place the item on its absolute row.
  posY_ = source.row + (s.source->relative() ? posY_ : 0);
  // A section that fits each item changes page just before an item whose row falls below the
  // device's last row.
  if (s.source->fitEachItem() && posY_ > dev_->maxRow()) changePage();
  // The null device stops here, so it moves no column and resets no variable.
  if (type_ == DeviceType::Null) return;
  const DeviceMetrics& m = dev_->metrics();
  const double y = posY_ * m.lineHeight + m.topMargin;
  // A non-negative column is absolute, so any pending number width is dropped. A negative column
  // first adds that pending width, then moves right by the column's absolute value: posX_ 20 and
  // col -2 give 22.
  if (source.col >= 0) unmeasured_.reset();
  else measure();
  posX_ = source.col >= 0 ? source.col : posX_ - source.col;
  const double x = posX_ * m.charWidth + m.leftMargin;
  // A directive is drawn at the computed position and returns without advancing posX_ or resetting
  // a variable.
  if (!item.directive.empty()) return printDirective(item, x, y);
  // A picture given by an expression is asked once per item printed.
  const std::string pictureText = item.picture ? textOf(item.picture->eval(rt_)) : std::string();
  Picture asked = item.picture ? Picture::parse(pictureText) : Picture();
  const Picture& picture = item.picture ? asked : item.fixedPicture;
  const std::string askedAttributes = item.attributes ? textOf(item.attributes->eval(rt_)) : std::string();
  const std::string_view attributes = item.attributes ? askedAttributes : item.fixedAttributes;
  // A number a device of cells takes as it is needs its printed text only
  // for the column that follows it: measured when that column is asked for.
  const bool cells = dev_->writesCells();
  // Only a cell device taking a number as a number defers its text. Every other value is formatted
  // now, because its text is both written and used for the next column.
  const bool later = cells && value.isNumber() && !dev_->wantsPrinted(value.type());
  const std::string text = later ? std::string() : stdlib::transformText(rt_, value, picture);
  if (cells) {
    const CellValue cell{value, item.picture ? std::string_view(pictureText) : std::string_view(source.picture), text,
                         attributes};
    // An item with a formula goes through cellFormula, which gets the same cell and the formula
    // text; without one it goes through cellWrite.
    if (source.formula.empty()) dev_->cellWrite(y, cell);
    else dev_->cellFormula(y, cell, source.formula);
  } else if (attributes.empty()) {
    dev_->textOutAt(x, y, text);
  } else {
    dev_->textAttr(x, y, text, TextStyle::parse(attributes));
  }
  if (!item.resetName.empty()) {
    // After printing, the named variable is set to the empty value of its own current type. A name
    // that find does not give a variable for is skipped.
    if (Value* var = rt_.service<Variables>().find(item.resetName)) *var = emptyOfType(typeLetter(var->type()));
  }
  if (later) {
    // The fixed picture is kept by pointer into the compiled item, so that item must outlive the
    // pending entry. An asked picture is moved in instead. posX_ is not advanced here; measure()
    // does it if a relative column follows.
    unmeasured_.emplace(Unmeasured{value, item.picture ? nullptr : &item.fixedPicture, std::move(asked)});
    return;
  }
  // The column advances by the printed text's size(), so the next relative item starts right after
  // it.
  posX_ += static_cast<int>(text.size());
}

// Adds the width of the deferred number's printed text and clears it. A number formatted to 8
// characters moves posX_ on by 8. It does nothing when no number is pending.
void Report::measure() {
  if (!unmeasured_) return;
  const Unmeasured& u = *unmeasured_;
  posX_ += static_cast<int>(stdlib::transformText(rt_, u.value, u.fixed ? *u.fixed : u.asked).size());
  unmeasured_.reset();
}

void Report::printDirective(const CompiledItem& item, double x, double y) {
  const std::string& d = item.directive;
  const std::string lower = lowerAscii(d);
  const size_t colon = d.find(':');
  // Every branch below matches a prefix ending in ':', so `colon` is that prefix's colon. A
  // directive matching no branch does nothing.
  const std::vector<std::string> args = splitArgs(std::string_view(d).substr(colon + 1));
  auto fileArg = [&](size_t i) {
    const std::string f = i < args.size() ? args[i] : std::string();
    // A file argument starting with '=' is evaluated as an expression, and a non-text result gives
    // "". Other file arguments are used untrimmed.
    if (!f.empty() && f[0] == '=') return textOf(evaluate(rt_, std::string_view(f).substr(1)));
    return f;
  };
  const DeviceMetrics& m = dev_->metrics();
  // The page width in layout columns is the length used when a line's or rectangle's width
  // argument is 0 or missing.
  const double width = layout_.pageWid;
  if (lower.starts_with("!image:")) {
    dev_->image(fileArg(0), x, y, numberArg(args, 1), numberArg(args, 2));
  } else if (lower.starts_with("!background:")) {
    dev_->background(fileArg(0));
  } else if (lower.starts_with("!hsep:")) {
    // Separators are skipped on devices that write cells.
    if (!dev_->writesCells()) dev_->separator(x, y, args.empty() ? "" : args[0], colourArg(args, 1));
  } else if (lower.starts_with("!line:")) {
    const double length = numberArg(args, 0);
    dev_->line(x, y, length == 0 ? width : length, numberArg(args, 1), numberArg(args, 2), colourArg(args, 3));
  } else if (lower.starts_with("!rect:")) {
    const double w = numberArg(args, 0);
    const double rows = numberArg(args, 1);
    // The rectangle starts `rows` lines above the item: y 100, rows 2 and lineHeight 12 put its
    // top at 76.
    dev_->rect(x, y - rows * m.lineHeight, w == 0 ? width : w, rows, numberArg(args, 2), colourArg(args, 3),
               colourArg(args, 4));
  }
}

bool Report::pollBreak() {
  // inkey(0) takes a key without waiting. usrBrk_ becomes true for Esc, or for a break set since
  // the last poll, and each poll clears that pending break.
  const KeyEvent ev = rt_.service<Console>().inkey(0);
  usrBrk_ = ev.code == key::kEsc || pendingBreak_;
  pendingBreak_ = false;
  return usrBrk_;
}

}  // namespace kob::report
