// CompanyWalk: a visit to the company folders of the current year. Each
// company becomes current in turn (CODAZ, default folder) with the tables
// asked open; the company current before is current again when the walk
// ends, however it ends. The tables of the common folder, the same for every
// company, stay open from one company to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/common/company_folders.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

class CompanyWalk {
 public:
  explicit CompanyWalk(Runtime& rt);
  ~CompanyWalk();
  CompanyWalk(const CompanyWalk&) = delete;
  CompanyWalk& operator=(const CompanyWalk&) = delete;

  const std::vector<common::CompanyFolder>& companies() const { return all_; }
  // Makes `c` current with no table of a company open.
  void enter(const common::CompanyFolder& c);
  // Makes `c` current and opens `tables` ("\xA7"-joined, "*" exclusively);
  // false when they cannot be opened.
  bool open(const common::CompanyFolder& c, std::string_view tables);
  // The same, with the tables of `inOrder` (read in record order alone)
  // opened without their index files.
  bool open(const common::CompanyFolder& c, std::string_view tables, std::string_view inOrder);
  // Whether the current company's person in charge (A999 DESCR 1-8) is
  // `wanted`; a blank `wanted` takes every company.
  bool inCharge(std::string_view wanted);
  // The current company's person in charge (A999 DESCR 1-8, trimmed).
  static std::string responsibleOf(Runtime& rt);
  // "L'invio telematico dell'azienda ... in uso da altro utente".
  static std::string inUse(const common::CompanyFolder& c);

 private:
  // Closes every open table but those of the common folder.
  void closeCompanyTables();

  Runtime& rt_;
  std::string year_, path_, code_;
  std::string common_;  // the common folder, upper case
  std::vector<common::CompanyFolder> all_;
};

}  // namespace kob::taxfiles
