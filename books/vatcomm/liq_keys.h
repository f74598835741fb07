// LiqKeys: reading the register of communications `liq` (order `liq1` on
// PROTINV, open): the last record whose key begins with a prefix, the
// records of a predicate, and the next sequence character after a last one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kob::dbf {
class WorkArea;
}

namespace kob::vatcomm {

struct LiqRecord {
  uint32_t recno = 0;
  std::string key, name, xml, receipt, signedFile;
  std::string date;  // DTRASM as dd/mm/yyyy; "" when empty
};

class LiqKeys {
 public:
  static LiqRecord read(dbf::WorkArea& liq);
  // The last record of the prefix; nothing when none.
  static std::optional<LiqRecord> last(dbf::WorkArea& liq, const std::string& prefix);
  // Every record, in key order, for which `keep` holds.
  static std::vector<LiqRecord> all(dbf::WorkArea& liq, const std::function<bool(const LiqRecord&)>& keep);
  // The next sequence character: "0".."9" for settlements, then none;
  // "1".."9", "A".."F" for invoice data (hexadecimal), then none.
  static std::optional<char> next(char c, bool hexadecimal);
  // A month, period or year's last two digits as two digits ("03").
  static std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
};

}  // namespace kob::vatcomm
