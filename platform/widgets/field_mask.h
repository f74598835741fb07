// FieldMask: the edit mask of one field, read from its picture for the kind
// of value it edits (text, number, date, logical).
//
// It completes the picture with the default template of the value when the
// picture has none (a text: one "X" per character; a number: its width and
// decimals in "9"s around "."; a date: the DATEFORMAT setting with "9" for
// each digit; a logical: "L"), and turns values into edit buffers and back.
// The rules of each template position are those of kob::Picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/core/settings.h"
#include "platform/core/value.h"

namespace kob::widgets {

class FieldMask {
 public:
  // `settings` must outlive the mask (it is the Runtime's).
  FieldMask(std::string_view picture, const Value& sample, const Settings& settings);

  ValueType type() const { return type_; }
  bool isNumber() const { return type_ == ValueType::Number; }
  const Picture::Functions& functions() const { return edit_.functions(); }
  const std::string& tmpl() const { return edit_.mask(); }

  // Buffer positions.
  int size() const { return size_; }
  bool editable(int pos) const;
  bool isSeparator(int pos) const;  // a number's thousands separator
  std::optional<char> accept(int pos, char c) const;
  int pointPos() const { return point_; }  // -1 when none
  int width() const { return width_; }        // numbers: template width
  int decimals() const { return decimals_; }  // numbers: decimal digits
  char decimalMark() const { return functions().european ? ',' : '.'; }
  char thousandsMark() const { return functions().european ? '.' : ','; }

  // Values and buffers.
  std::string bufferOf(const Value& v) const;
  Value valueOf(std::string_view buffer) const;
  // The text shown without focus (Transform through the picture for numbers,
  // dates and logicals; the buffer for texts), size() characters or more.
  std::string display(const Value& v) const;
  // A date buffer that holds digits but no valid date.
  bool badDate(std::string_view buffer) const;

 private:
  std::string dateFormat() const;

  const Settings* settings_;
  ValueType type_;
  Picture shown_;  // the field's picture, template completed
  Picture edit_;   // the same, with only the functions that matter while editing
  int size_ = 0;
  int point_ = -1;
  int width_ = 0;     // numbers: template width
  int decimals_ = 0;  // numbers: decimal digits
};

}  // namespace kob::widgets
