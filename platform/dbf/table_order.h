// One order of a table: a tag of a compound index file with the compiled key
// and FOR expressions that decide its entries, and the encoding of key values
// into the tag's key bytes.
//
// Key bytes: character keys are the text mapped through the Italian collation
// weights, cut or padded with the weight of a blank to the key length; numbers
// and dates use the index file's order-preserving 8-byte forms; logicals are
// one byte 'T' or 'F'. Deleted records never have entries: the table adds that
// test to every FOR condition.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/dbf/cdx_file.h"
#include "platform/dbf/table_key_recipe.h"

namespace kob::dbf {

// A compiled expression evaluated on the current record of its table.
using Evaluator = std::function<Value()>;

// A tag as the program defines it: the key and FOR texts are the program's
// own (a table definition, or what it gave when it made the index), never
// texts read from an index file.
struct TagDefinition {
  std::string name;
  std::string key;
  std::string forCond;
  bool unique = false;
  bool descending = false;
};

// Whether the tag stored in a file is the one the definition describes (the
// name aside: a table opened under another alias names its tags after it).
bool sameTag(const TagInfo& stored, const TagDefinition& def);

struct TableOrder {
  std::shared_ptr<CdxFile> file;
  int tag = -1;
  bool structural = false;  // lives in the table's own index file
  Evaluator key;        // empty until bound to the program's definition
  Evaluator condition;  // empty: every record that is not deleted
  bool partial = false;  // built with a WHILE condition: holds only part of the records
  TagDefinition definition;  // what key and condition were compiled from
  // What key and condition read, when they were compiled from the
  // definition's texts (null: they are evaluated every time).
  std::shared_ptr<const KeyRecipe> recipe;

  const TagInfo& info() const { return file->tag(tag); }
  const std::string& name() const { return info().name; }
  bool bound() const { return static_cast<bool>(key); }
};

// The key bytes of `v` for a tag of the given type and length. A value of
// another type than the tag's gives false.
bool encodeKey(const Value& v, char keyType, uint16_t keyLength, std::string& out);
// Key bytes for a seek: character values are not padded, so that a shorter
// text matches as a prefix; other types as encodeKey.
bool encodeSeekKey(const Value& v, char keyType, std::string& out);
// The type letter and key length a key value gives ('C' texts up to 240 bytes).
bool keyShape(const Value& v, char& keyType, uint16_t& keyLength);
// The key bytes back as a value (for the key of a tag).
Value decodeKey(std::string_view key, char keyType);

}  // namespace kob::dbf
