// What an order's key and FOR condition read of a record, found in their
// texts, so that a write need not evaluate them where it can do without:
// - the fields they read, when every name in them is a field of the table
//   or a call of a function whose result depends on its arguments alone (no
//   variables, aliases or other areas): a write that changes none of these
//   fields, nor the deletion flag, leaves the order's entry as it is;
//   DELETED() reads the deletion flag alone, which every write compares;
// - for a key that is a concatenation of character fields and DTOS() of
//   date fields, the parts its bytes are made of, taken straight from the
//   record (the same bytes the evaluated text gives);
// - for a condition made of DELETED(), EMPTY(field), a character field
//   compared with "==" to a text or with "$" to the text that holds it, and
//   .T./.F., joined by .AND./.OR./.NOT. (or "!") and parentheses, the same
//   test read from the record's bytes (the result the evaluated text gives).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf_layout.h"

namespace kob::dbf {

struct KeyRecipe {
  bool fieldsKnown = false;  // `fields` is all that key and condition read
  std::vector<int> fields;
  struct Part {
    int field = 0;
    bool dtos = false;  // DTOS() of a date field; else a character field as it is
  };
  std::vector<Part> parts;  // empty: the key is evaluated
  struct Test {
    enum class Kind { And, Or, Not, Constant, Deleted, Empty, Equal, Within };
    Kind kind = Kind::Constant;
    bool value = false;        // Constant
    int field = -1;            // Empty, Equal, Within
    std::string text;          // Equal, Within
    std::vector<Test> terms;   // And, Or, Not (one)
  };
  bool conditionKnown = false;  // `condition` gives the FOR condition's result
  Test condition;

  // The condition's result on a record image (conditionKnown only).
  bool holds(const DbfLayout& layout, const std::string& record) const;

  // Whether the fields read differ between two images of a record.
  bool fieldsDiffer(const DbfLayout& layout, const std::string& a, const std::string& b) const;
  // The key bytes of a character key of `keyLength` from the record's parts,
  // as the collation weights of the text, cut or padded with a blank's weight.
  void key(const DbfLayout& layout, const std::string& record, uint16_t keyLength, std::string& out) const;
};

// The recipe of a key and condition compiled from these texts.
std::shared_ptr<const KeyRecipe> makeKeyRecipe(const DbfLayout& layout, std::string_view key,
                                               std::string_view forCond);

}  // namespace kob::dbf
