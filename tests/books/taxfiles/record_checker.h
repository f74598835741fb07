// An independent reader of the tax files the program writes: its own copy
// of the record layouts (numeric fields by position), and the checks the
// agency makes of the frame: every record 1,900 bytes with "A" at 1898 and
// CR LF, digits where digits go, "A" first and "Z" last, the counts of the
// closing record equal to the records, progressives in order. It shares no
// code with the writers.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kob::taxfiles::test {

struct NumericField {
  size_t start, width;  // 1-based
};

// Numeric fields of the records, by supply code and record type.
inline const std::map<std::string, std::map<char, std::vector<NumericField>>>& numericFields() {
  static const std::map<std::string, std::map<char, std::vector<NumericField>>> fields = {
      {"IVC10", {{'A', {{21, 2}, {522, 8}}}, {'B', {{195, 4}, {235, 2}, {463, 5}, {468, 1}, {469, 1}, {470, 8}}}, {'Z', {{16, 9}}}}},
      {"F24A0",
       {{'A', {{21, 2}, {84, 8}, {211, 5}, {435, 5}, {522, 3}, {525, 3}}},
        {'M', {{18, 8}}},
        {'V', {{18, 8}, {1529, 4}, {1793, 15}, {1808, 8}}},
        {'Z', {{16, 9}, {25, 9}}}}},
      {"NSP00",
       {{'A', {{21, 2}, {522, 8}}},
        {'B', {{18, 8}, {121, 8}, {587, 5}, {594, 8}}},
        {'D', {{18, 8}}},
        {'E', {{18, 8}}},
        {'Z', {{16, 9}, {25, 9}, {34, 9}, {43, 9}}}}},
  };
  return fields;
}

// The problems of `bytes` as a tax file; empty when none. `zCounts` are the
// record types the closing record counts, in its order, at 16 with 9 digits
// each (none: the closing record is not read).
inline std::vector<std::string> checkTaxFile(const std::string& bytes, const std::string& zCounts = {}) {
  std::vector<std::string> out;
  constexpr size_t kLen = 1900;
  if (bytes.empty() || bytes.size() % kLen != 0) {
    out.push_back("length " + std::to_string(bytes.size()) + " is not a multiple of 1900");
    return out;
  }
  const size_t n = bytes.size() / kLen;
  std::map<char, size_t> seen;
  const std::string supply = bytes.substr(15, 5);
  long lastProgressive = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string r = bytes.substr(i * kLen, kLen);
    const std::string at = "record " + std::to_string(i + 1) + " '" + r.substr(0, 1) + "': ";
    if (r[1897] != 'A') out.push_back(at + "no 'A' at 1898");
    if (r.substr(1898) != "\r\n") out.push_back(at + "no CR LF at 1899");
    if (r.find_first_of("\r\n") < 1898) out.push_back(at + "line end inside the data");
    ++seen[r[0]];
    if (i == 0 && r[0] != 'A') out.push_back(at + "the file does not begin with A");
    if (i + 1 == n && r[0] != 'Z') out.push_back(at + "the file does not end with Z");
    if (i > 0 && i + 1 < n && (r[0] == 'A' || r[0] == 'Z')) out.push_back(at + "A or Z in the middle");
    const auto bySupply = numericFields().find(supply);
    if (bySupply != numericFields().end()) {
      const auto byType = bySupply->second.find(r[0]);
      if (byType != bySupply->second.end())
        for (const NumericField& f : byType->second)
          if (r.substr(f.start - 1, f.width).find_first_not_of("0123456789") != std::string::npos)
            out.push_back(at + "not digits at " + std::to_string(f.start) + ": '" + r.substr(f.start - 1, f.width) + "'");
    }
    if (supply == "NSP00" && (r[0] == 'D' || r[0] == 'E')) {
      size_t end = 89;
      for (; end + 24 <= 1897 && r.substr(end, 24) != std::string(24, ' '); end += 24)
        if (r.substr(end + 5, 3).find_first_not_of("0123456789") != std::string::npos)
          out.push_back(at + "field at " + std::to_string(end + 1) + " has no column");
      if (end >= 1880) out.push_back(at + "fields reach " + std::to_string(end));
      if (r.find_first_not_of(' ', end) < 1897) out.push_back(at + "text after the fields");
    }
    if (r[0] == 'B') lastProgressive = 0;  // a company's records number from 1
    if (r[0] != 'A' && r[0] != 'Z' && r.substr(17, 8).find_first_not_of("0123456789") == std::string::npos) {
      const long p = std::stol(r.substr(17, 8));
      if (p < lastProgressive) out.push_back(at + "progressive " + std::to_string(p) + " after " + std::to_string(lastProgressive));
      lastProgressive = p;
    }
  }
  const std::string z = bytes.substr((n - 1) * kLen, kLen);
  for (size_t k = 0; k < zCounts.size(); ++k) {
    const std::string count = z.substr(15 + 9 * k, 9);
    if (count.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(count) != seen[zCounts[k]])
      out.push_back("Z counts '" + count + "' records " + zCounts[k] + ", there are " + std::to_string(seen[zCounts[k]]));
  }
  return out;
}

}  // namespace kob::taxfiles::test
