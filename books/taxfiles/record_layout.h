// The fixed records of the tax files: 1,897 characters of data, "A" at 1898
// and CR LF, positions 1-based. A record type's layout is data, one row per
// field (record, start, width, kind), the fields side by side from 1 to 1897;
// a FixedRecord is filled by field name and framed by its layout alone, so
// that no writer counts positions of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kob::taxfiles {

inline constexpr size_t kDataWidth = 1897;
inline constexpr size_t kRecordWidth = 1900;

enum class FieldKind {
  fixed,   // the text given by the layout (`value`)
  blank,   // blanks
  text,    // left-aligned, blanks after, cut to the width
  digits,  // digits only, right-aligned with zeros
};

struct FieldSpec {
  char record;
  size_t start;  // 1-based
  size_t width;
  FieldKind kind;
  std::string_view name;
  std::string_view value = {};  // fixed fields: the text, blanks fields: nothing
};

using Layout = std::span<const FieldSpec>;

// The layout's first problem (a gap, an overlap, a fixed text of another
// width, a field of another record, not ending at `width`); "" when none.
std::string layoutProblem(Layout layout, size_t width = kDataWidth);

// The layouts of every record type, for the checks above, and those of the
// parts of a record (a section line, a block) with their widths.
std::vector<Layout> allLayouts();
std::vector<std::pair<Layout, size_t>> allPartLayouts();

class FixedRecord {
 public:
  // A whole record (1,897 characters) or a part of one, as wide as the
  // layout's fields.
  explicit FixedRecord(Layout layout);

  // Puts `value` in the field `name` as its kind says. A name the layout
  // lacks, a fixed or blank field, digits that are not digits or do not fit
  // are faults of the writer: the record remembers the first one.
  FixedRecord& set(std::string_view name, std::string_view value);
  // The 1,900 characters; "" when a field was refused or this is a part.
  std::string framed() const;
  // The characters of the fields; "" when a field was refused.
  std::string text() const { return problem_.empty() ? data_ : std::string(); }
  const std::string& problem() const { return problem_; }

 private:
  void refuse(std::string why);
  Layout layout_;
  std::string data_;
  std::string problem_;
};

// The 1,897 characters `data` framed as a record ("A", CR LF); "" when
// `data` is not 1,897 characters long.
std::string frameRecord(std::string_view data);
// The same, framing `data` where it stands, without a copy.
std::string frameRecord(std::string&& data);

}  // namespace kob::taxfiles
