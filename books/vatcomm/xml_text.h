// XmlText: an XML text written element by element into a buffer as it is
// built, with no document tree in memory. Element texts are escaped (&, <,
// > and control characters other than tab and line ends as &#NN;); names
// and the prologue are written as given.
#pragma once

#include <string>
#include <string_view>

namespace kob::vatcomm {

class XmlText {
 public:
  void raw(std::string_view text) { out_.append(text); }
  void open(std::string_view name) {
    out_ += '<';
    out_.append(name);
    out_ += '>';
  }
  void close(std::string_view name) {
    out_.append("</", 2);
    out_.append(name);
    out_ += '>';
  }
  // <name>text</name>, an empty text included.
  void leaf(std::string_view name, std::string_view text);
  size_t size() const { return out_.size(); }
  // The text itself, without copying it; the next text starts in a buffer
  // of the same capacity, so that it is not grown again from nothing.
  std::string take() {
    const size_t capacity = out_.capacity();
    std::string text = std::move(out_);
    out_ = std::string();
    out_.reserve(capacity);
    return text;
  }
  void clear() { out_.clear(); }
  // Room for a text of `bytes`: a large text is not grown (and copied) step
  // by step; room never written costs no memory.
  void reserve(size_t bytes) { out_.reserve(bytes); }

 private:
  void escaped(std::string_view text);
  std::string out_;
};

}  // namespace kob::vatcomm
