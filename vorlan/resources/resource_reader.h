// ResourceReader: the primitive readers of resource records, over an open file
// and a read position that they advance. All integers are little-endian.
//
//   readByte   1 byte                       0..255
//   readInt    2 bytes, signed              -32768..32767
//   readUInt   2 bytes, unsigned            0..65535
//   readLong   4 bytes, signed, read as unsigned (FF FF FF FF is 4294967295)
//   readString n bytes; without n: an unsigned 16-bit length, then that many bytes
//   readMacro  a string; one that begins with "=" is compiled and evaluated
//              at that moment and its value returned, else the text itself
//
// At the end of the file a reader gets fewer bytes than asked: the numbers are
// then 0 and the texts shorter. The position always advances by what was read.
// The file and the position are borrowed; they must outlive the reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::res {

class ResourceReader {
 public:
  ResourceReader(files::File& file, uint64_t& position) : file_(file), pos_(position) {}

  int readByte();
  int readInt();
  int readUInt();
  uint32_t readLong();
  std::string readString(size_t n);
  std::string readString();
  // Raises through rt what compiling or evaluating the expression raises.
  Value readMacro(Runtime& rt);
  // The value of a macro string already read, as readMacro gives it.
  static Value macroValue(Runtime& rt, std::string_view text);

  // Searches `text` from the current position up to 4 bytes before the end of
  // the file (a match lies wholly inside). Found: moves there and returns the
  // offset. Not found: returns -2, position unchanged. `ignoreCase` folds the
  // letters of Windows-1252.
  int64_t locate(std::string_view text, bool ignoreCase = false);

  uint64_t position() const { return pos_; }
  void seek(uint64_t offset) { pos_ = offset; }
  uint64_t size() const;

 private:
  // Up to n bytes from the position; advances past them.
  std::string take(size_t n);

  files::File& file_;
  uint64_t& pos_;
};

}  // namespace kob::res
