// The DBF file layout: the 32-byte header, the 32-byte field descriptors
// ending with 0x0D, fixed-length records (a deletion flag byte, ' ' or '*',
// then the fields) and the end-of-file byte 0x1A after the last record.
//
// Field types: C text of 1..255 bytes (binary-safe), N numeric of up to 32
// characters with up to 6 decimals right-aligned, D "YYYYMMDD", L "T"/"F"
// (blank reads as false), M a memo block number in 10 characters (blank: no
// memo). This class only parses and encodes bytes; it does no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/dbf/field_name_index.h"

namespace kob::dbf {

struct FieldDef {
  std::string name;   // upper case, up to 10 characters
  char type = 'C';    // C N D L M
  int length = 0;
  int decimals = 0;
  uint32_t offset = 0;  // of the field inside the record (after the deletion flag)
};

// What encoding a value into a field can go wrong with.
enum class PutResult { Ok, WrongType, TooWide };

class DbfLayout {
 public:
  static constexpr uint8_t kVersionPlain = 0x03;
  static constexpr uint8_t kVersionMemo = 0xF5;
  static constexpr size_t kHeaderSize = 32;
  static constexpr size_t kDescriptorSize = 32;
  static constexpr uint8_t kLanguageCp1252 = 0x03;
  static constexpr int kMaxNumericWidth = 32;
  static constexpr int kMaxDecimals = 6;

  // Checks names, types and widths of a structure; returns the problem in
  // Italian-free plain words ("" when valid). Fills the offsets.
  static std::string validate(std::vector<FieldDef>& fields);
  // A layout of valid fields.
  explicit DbfLayout(std::vector<FieldDef> fields);
  DbfLayout() = default;

  // Parses the header and the descriptors. `bytes` holds the file's first
  // bytes (at least the header length when the file is sound). Returns the
  // problem text on failure.
  static std::optional<DbfLayout> parse(std::string_view bytes, uint64_t fileSize, std::string& problem);

  // The header bytes, descriptors and terminator included.
  std::string headerBytes(uint32_t recCount, Date lastUpdate) const;

  const std::vector<FieldDef>& fields() const { return fields_; }
  int fieldIndex(std::string_view name) const;  // -1 when missing; case-insensitive
  bool hasMemo() const;
  uint16_t headerLength() const { return headerLength_; }
  uint16_t recordLength() const { return recordLength_; }
  uint8_t version() const { return hasMemo() ? kVersionMemo : kVersionPlain; }
  // Header count of records (bytes 4..7) from raw header bytes.
  static uint32_t recCountOf(std::string_view header);
  static std::string recCountBytes(uint32_t count, Date lastUpdate);

  // A blank record: deletion flag ' ', every field blank.
  std::string blankRecord() const;

  // Field values from a record buffer. Memo fields give the block number.
  Value decode(const std::string& record, int field) const;
  uint32_t memoBlock(const std::string& record, int field) const;
  void setMemoBlock(std::string& record, int field, uint32_t block) const;
  // Encodes `v` into the record; a nil value blanks the field.
  PutResult encode(std::string& record, int field, const Value& v) const;
  // As encode, into the field's bytes at `cell` (the field's width, wherever they lie).
  PutResult encodeCell(char* cell, int field, const Value& v) const;

 private:
  std::vector<FieldDef> fields_;
  FieldNameIndex fieldNames_;
  uint16_t headerLength_ = 0;
  uint16_t recordLength_ = 1;
};

}  // namespace kob::dbf
