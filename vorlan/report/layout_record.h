// LayoutRecord: a report layout record of the resource file (key "s" + the
// layout name) read into its elements, as texts (nothing is compiled or
// evaluated here).
//
// Record (integers little-endian; offsets unsigned 32-bit and absolute, 0 for
// an absent block; a string is an unsigned 16-bit length and that many
// Windows-1252 bytes): the section blocks, then the header, where the
// directory entry points:
//   5 offsets (report header, page header, detail, page footer, summary);
//   int16 page length, width, footer lines; string paper, orientation;
//   int16 top margin, left margin, copies; string printer initialisation,
//   prepare expression, record skipper; int16 variable count and, when
//   positive, strings of names (","), expressions ("§") and type letters;
//   int16 break count and per level: expression, header and footer offsets;
//   int16 conditional count and per pair: condition, before and after offsets.
// Block: int16 item count, int16 height, char mode ("a", "r", "i"; upper case
// starts a new page), then the items: int16 row, int16 column, byte of flags
// (1 print-and-reset, 2 a formula follows), strings attributes, expression,
// picture, and with flag 2 the string formula (row_formula.h).
//
// Reading follows the primitive readers: past the end numbers are 0 and texts
// shorter, so a cut record never fails. Each block is read by seeking to it
// and coming back to the header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vorlan/resources/resource_reader.h"

namespace kob::report {

struct LayoutItem {
  int row = 0;
  int col = 0;
  bool reset = false;
  std::string attributes;
  std::string expression;  // a directive when it begins with "!"
  std::string picture;
  std::string formula;  // the spreadsheet formula of the cell, "" none
};

struct LayoutSection {
  int height = 0;
  char mode = 'r';
  std::vector<LayoutItem> items;
  bool exists = false;  // false for offset 0: nothing is printed

  bool empty() const { return items.empty(); }
  bool newPage() const { return mode == 'A' || mode == 'R' || mode == 'I'; }
  bool relative() const { return mode != 'a' && mode != 'A'; }
  bool fitEachItem() const { return mode == 'i' || mode == 'I'; }
};

// A group level or a conditional pair.
struct LayoutPair {
  std::string expression;
  LayoutSection first;   // group header / conditional-before
  LayoutSection second;  // group footer / conditional-after
};

struct LayoutRecord {
  std::array<LayoutSection, 5> sections;  // slots 1-5
  int pageLen = 0;
  int pageWid = 0;
  int footLen = 0;
  std::string paperType;
  std::string orient;
  int topMargin = -1;
  int leftMargin = -1;
  int copies = 0;
  std::string initPrn;
  std::string prepare;
  std::string skipper;
  std::vector<std::string> varNames;
  std::vector<std::string> varExpressions;
  std::string varTypes;
  std::vector<LayoutPair> breaks;
  std::vector<LayoutPair> conditions;

  // Reads the header at the reader's position; the reader ends just after it.
  static LayoutRecord read(res::ResourceReader& in);
  // A block at `offset` (0: an empty section that does not exist); the
  // reader's position is put back.
  static LayoutSection readSection(res::ResourceReader& in, uint32_t offset);
};

}  // namespace kob::report
