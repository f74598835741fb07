// RecordImage: the bytes of one record as a source describes them, with the
// labels it defines and the places that hold a label's absolute offset. The
// container writer places the record and fills those places in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kob::rescomp {

class RecordImage {
 public:
  struct Fixup {
    size_t at;          // position of the 4-byte field inside the record
    std::string label;  // label whose absolute offset goes there
    int line;           // source line, for messages
  };

  void putByte(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void putU16(uint16_t v);
  void putU32(uint32_t v);
  void putBytes(std::string_view b) { bytes_.append(b); }
  // A string: unsigned 16-bit length, then the bytes. The caller checks the length.
  void putString(std::string_view s);
  // Overwrites two bytes at `at` (a count written before its entries were known).
  void patchU16(size_t at, uint16_t v);
  void patchByte(size_t at, uint8_t v) { bytes_[at] = static_cast<char>(v); }

  // Returns false when the label already exists.
  bool addLabel(const std::string& name);
  // Adds a 4-byte offset field to be filled with the label's offset.
  void putLabelOffset(const std::string& label, int line);
  // The directory entry points here (default: the record's first byte).
  void markEntry() { entry_ = bytes_.size(); }

  size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  size_t entry() const { return entry_; }
  const std::map<std::string, size_t>& labels() const { return labels_; }
  const std::vector<Fixup>& fixups() const { return fixups_; }

 private:
  std::string bytes_;
  size_t entry_ = 0;
  std::map<std::string, size_t> labels_;
  std::vector<Fixup> fixups_;
};

}  // namespace kob::rescomp
