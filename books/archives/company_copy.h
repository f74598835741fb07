// The copy of a company's tables into another company and year, table group
// by table group. Each file is first copied under a temporary name in the
// destination folder and only then renamed over the destination's file, so
// a destination file is either the old one or the whole new one. The index
// of every copied table is deleted (rebuilt at the next open). Files a group
// names but the source folder lacks are left alone (the intermediaries live
// in the common folder); a file that exists and cannot be copied is named in
// the outcome.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob::archives {

struct CopyGroup {
  std::string label;  // "Tabelle"; empty for the rows a group brings along
  bool ticked = false;
  std::string prefix;  // "tab"
  bool memo = false;   // the memo file goes too
};

// The groups of the copy; with the six warehouse groups for a warehouse company.
std::vector<CopyGroup> copyGroups(bool warehouse);

// "Cespiti" and "Ammortamenti" go together; "Dati importazione e/c" brings
// the statement rows and mapping tables ("ecr", "ecc") ticked, without memo.
std::vector<CopyGroup> tiedGroups(std::vector<CopyGroup> groups);

struct CopySide {
  std::string folder;  // the company folder
  std::string year;    // "2024"
  std::string code;    // "999"
};

struct CopyResult : common::Outcome {
  std::vector<std::string> notCopied;  // file names of the source
  int copied = 0;
};

// The file of a table of a group: prefix + year for "iva" and "f24", prefix + code otherwise.
std::string groupFile(const CopyGroup& g, const CopySide& side, const char* extension);

// Copies the ticked groups; the destination folder is made with its parents.
CopyResult copyTables(const std::vector<CopyGroup>& groups, const CopySide& from, const CopySide& to);

// A file of `folder` whatever the case of its name; "" when there is none.
std::string fileInFolder(const std::string& folder, const std::string& name);

}  // namespace kob::archives
