// Layout checks and the filling of a record by its layout.
#include "books/taxfiles/record_layout.h"

#include <algorithm>

#include "books/taxfiles/layouts.h"

namespace kob::taxfiles {

// Fields are checked in order, each expected to start where the previous one ended, beginning at
// 1. The first problem found is returned, prefixed by the record letter and the field name. For
// example, after fields 1–10 and 11–15 the next field must start at 16.
std::string layoutProblem(Layout layout, size_t width) {
  size_t next = 1;
  for (const FieldSpec& f : layout) {
    const std::string where = std::string(1, f.record) + " " + std::string(f.name);
    if (f.record != layout.front().record) return where + ": campo di un altro record";
    if (f.start != next) return where + ": inizia a " + std::to_string(f.start) + " invece di " + std::to_string(next);
    if (f.width == 0) return where + ": larghezza nulla";
    if (f.kind == FieldKind::fixed && f.value.size() != f.width) return where + ": testo fisso di altra larghezza";
    next = f.start + f.width;
  }
  // After the loop, `next` is one past the last field's end. A last field at 1890 with width 8
  // gives 1898, which is accepted for width 1897.
  if (next != width + 1) return std::string(1, layout.front().record) + ": finisce a " + std::to_string(next - 1);
  return {};
}

// The data is sized to the last field's end and filled with blanks, and the fixed texts are placed
// at once. Blank fields therefore stay blank, and an empty layout gives empty data.
FixedRecord::FixedRecord(Layout layout)
    : layout_(layout), data_(layout.empty() ? 0 : layout.back().start + layout.back().width - 1, ' ') {
  for (const FieldSpec& f : layout_)
    if (f.kind == FieldKind::fixed) data_.replace(f.start - 1, f.width, f.value);
}

// Only the first refusal is kept, so problem() names the earliest fault even when later set()
// calls also fail.
void FixedRecord::refuse(std::string why) {
  if (problem_.empty()) problem_ = std::move(why);
}

FixedRecord& FixedRecord::set(std::string_view name, std::string_view value) {
  // The field is found by a linear search and the first field with that name is used. Every
  // refusal leaves the data unchanged.
  const auto f = std::find_if(layout_.begin(), layout_.end(), [&](const FieldSpec& s) { return s.name == name; });
  const std::string where = std::string(1, layout_.front().record) + " " + std::string(name);
  if (f == layout_.end()) {
    refuse(where + ": campo inesistente");
    return *this;
  }
  std::string cell;
  switch (f->kind) {
    case FieldKind::fixed:
    case FieldKind::blank:
      refuse(where + ": campo non modificabile");
      return *this;
    case FieldKind::text:
      // Text is cut and then padded: "ROSSI" in a field of width 8 becomes "ROSSI   ".
      cell = std::string(value.substr(0, f->width));
      cell.resize(f->width, ' ');
      break;
    case FieldKind::digits:
      if (value.size() > f->width || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        refuse(where + ": valore non numerico o troppo lungo \"" + std::string(value) + "\"");
        return *this;
      }
      // Digits are right-aligned with zeros: "42" in width 5 becomes "00042", and an empty value
      // fills the field with zeros.
      cell = std::string(f->width - value.size(), '0') + std::string(value);
      break;
  }
  data_.replace(f->start - 1, f->width, cell);
  return *this;
}

// A part's data is not 1,897 characters, so frameRecord returns "" for it, just as it does after a
// refusal.
std::string FixedRecord::framed() const { return problem_.empty() ? frameRecord(data_) : std::string(); }

std::string frameRecord(std::string_view data) {
  if (data.size() != kDataWidth) return {};
  std::string out(data);
  out += "A\r\n";
  return out;
}

std::string frameRecord(std::string&& data) {
  if (data.size() != kDataWidth) return {};
  data += "A\r\n";
  return std::move(data);
}

std::vector<Layout> allLayouts() {
  return {Layout(layouts::kCommunicationA), Layout(layouts::kF24A), Layout(layouts::kF24M), Layout(layouts::kF24V),
          Layout(layouts::kF24Z), Layout(layouts::kAnnualVatB), Layout(layouts::kAnnualVatZ),
          Layout(layouts::kMultiPurposeB), Layout(layouts::kMultiPurposeZ)};
}

std::vector<std::pair<Layout, size_t>> allPartLayouts() {
  return {{Layout(layouts::kF24LineE), 56},        {Layout(layouts::kF24LineI), 67},
          {Layout(layouts::kF24LineJ), 44},        {Layout(layouts::kF24LineK), 68},
          {Layout(layouts::kF24LineL), 52},        {Layout(layouts::kF24Totals), 46},
          {Layout(layouts::kF24Representative), 195}, {Layout(layouts::kF24Person), 135},
          {Layout(layouts::kF24Bank), 41}, {Layout(layouts::kMultiPurposePerson), 155}};
}

}  // namespace kob::taxfiles
