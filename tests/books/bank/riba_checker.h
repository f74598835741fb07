// A checker of bank-receipt files written for the tests alone, from the
// record layout and nothing of the program: records of 120 characters each
// ended by CR LF, the head record first, seven records per disposition in
// their order with the dispositions numbered 1..n, the trailer last with n,
// 7n + 2 records and the total of the dispositions' amounts in cents.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace kob::bank::test {

struct RibaCheck {
  std::vector<std::string> faults;
  int dispositions = 0;
  long long total = 0;  // cents, from the 14 records
  std::vector<long long> amounts;
};

inline RibaCheck checkRibaFile(const std::string& text) {
  RibaCheck c;
  std::vector<std::string> recs;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      c.faults.push_back("last record without CR LF");
      break;
    }
    recs.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  for (size_t i = 0; i < recs.size(); ++i)
    if (recs[i].size() != 120) c.faults.push_back("record " + std::to_string(i + 1) + " not 120 characters");
  if (recs.size() < 2 || (recs.size() - 2) % 7 != 0) {
    c.faults.push_back("record count " + std::to_string(recs.size()));
    return c;
  }
  if (recs.front().substr(0, 3) != " IB") c.faults.push_back("first record not IB");
  if (recs.back().substr(0, 3) != " EF") c.faults.push_back("last record not EF");
  const char* order[] = {" 14", " 20", " 30", " 40", " 50", " 51", " 70"};
  const int n = static_cast<int>((recs.size() - 2) / 7);
  for (int d = 0; d < n; ++d)
    for (int k = 0; k < 7; ++k) {
      const std::string& r = recs[static_cast<size_t>(1 + d * 7 + k)];
      if (r.substr(0, 3) != order[k]) c.faults.push_back("disposition " + std::to_string(d + 1) + " record order");
      if (std::atoi(r.substr(3, 7).c_str()) != d + 1) c.faults.push_back("disposition number " + r.substr(3, 7));
      if (k == 0) {
        const long long amount = std::atoll(r.substr(33, 13).c_str());
        c.amounts.push_back(amount);
        c.total += amount;
      }
    }
  const std::string& ef = recs.back();
  if (std::atoi(ef.substr(45, 7).c_str()) != n) c.faults.push_back("EF dispositions " + ef.substr(45, 7));
  if (std::atoll(ef.substr(52, 15).c_str()) != c.total) c.faults.push_back("EF total " + ef.substr(52, 15));
  if (std::atoi(ef.substr(82, 7).c_str()) != 7 * n + 2) c.faults.push_back("EF records " + ef.substr(82, 7));
  if (recs.front().substr(3, 36) != ef.substr(3, 36)) c.faults.push_back("EF head differs from IB");
  c.dispositions = n;
  return c;
}

}  // namespace kob::bank::test
