// The links of a chart of accounts to the new chart (CODFIN of `pdc`) and
// the translation rules of the migration over the work copies of `mov`,
// `ana` and `tab`: check() lists the codes without a link, translate()
// rewrites the codes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kob::dbf {
class WorkArea;
}

namespace kob::archives {

class ChartLinks {
 public:
  void add(const std::string& code, const std::string& newCode);
  // The new code of an account; nothing when it has none.
  std::optional<std::string> of(const std::string& code) const;

  // The journal, parties and code table of the work copies (positioned
  // anywhere): the account codes that have no link (sub-accounts excepted).
  void check(dbf::WorkArea& mov, dbf::WorkArea& ana, dbf::WorkArea& tab, std::set<std::string>& missing) const;
  // Rewrites them; the sub-accounts without a link are left and named in `warnings`.
  void translate(dbf::WorkArea& mov, dbf::WorkArea& ana, dbf::WorkArea& tab, std::vector<std::string>& warnings) const;

 private:
  std::map<std::string, std::string> links_;
};

}  // namespace kob::archives
