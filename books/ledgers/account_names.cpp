// The display names of accounts.
#include "books/ledgers/account_names.h"

#include <optional>

#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"

namespace kob::ledgers {
namespace {

// Looks up account display names in the open tables. lookUp seeks a key in order 1 of one work
// area and reads the fields asked for, then puts back the area's order and record. subAccountKind
// reads the master record's SCONTO through lookUp. accountName picks the table and key by kind,
// and when a sub-account is given it calls itself once with the sub-account's kind. trimmedText
// strips only blanks at both ends and gives "" for an all-blank text.
std::string trimmedText(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Seeks `key` in order 1 of `alias` and reads the fields; positions kept.
std::optional<std::vector<std::string>> lookUp(Runtime& rt, const char* alias, const std::string& key,
                                               std::initializer_list<const char*> fields) {
  // An alias that is not open gives nullopt, and callers treat that the same as a record that is
  // not found.
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find(alias);
  if (!a) return std::nullopt;
  const int order = a->order();
  const uint32_t recno = a->recno();
  a->setOrder(1);
  std::optional<std::vector<std::string>> out;
  // The order and record are saved before the seek, so a caller walking the same area keeps its
  // position. A miss leaves `out` empty.
  if (a->seek(Value::text(key), false, false) && a->found()) {
    out.emplace();
    for (const char* f : fields) out->push_back(a->text(f));
  }
  a->setOrder(order);
  (void)a->goTo(recno);
  return out;
}

}  // namespace

std::string subAccountKind(Runtime& rt, const std::string& kindIn, const std::string& codeIn) {
  // The kind is padded to 1 and the code to 6 to match the key layout: kind "C" and code "123"
  // give the `ana` key "C123   ".
  const std::string kind = padRight(kindIn, 1), code = padRight(codeIn, 6);
  std::optional<std::vector<std::string>> master;
  if (kind == "G") master = lookUp(rt, "pdc", code, {"SCONTO"});
  else if (kind == "C" || kind == "F" || kind == "D") master = lookUp(rt, "ana", kind + code, {"SCONTO"});
  return master ? trimmedText((*master)[0]) : std::string();
}

std::string accountName(Runtime& rt, const std::string& kindIn, const std::string& codeIn, const std::string& sub) {
  const std::string kind = padRight(kindIn, 1), code = padRight(codeIn, 6);
  if (!trimmedText(sub).empty()) {
    const std::string subKind = subAccountKind(rt, kind, code);
    // A SCONTO kind of "N" is taken as no usable sub-account, so the name is the unknown marker.
    if (subKind.empty() || subKind == "N") return kUnknownAccount;
    // The sub-account is looked up with the kind found and no further sub-account, so the
    // recursion stops after one level.
    return accountName(rt, subKind, sub);
  }
  std::optional<std::vector<std::string>> r;
  if (kind == "C" || kind == "F" || kind == "D") {
    r = lookUp(rt, "ana", kind + code, {"RAGSOC", "ULTRAG"});
    if (r) return trimmedText(trimmedText((*r)[0]) + " " + trimmedText((*r)[1]));
  } else if (kind == "G") {
    r = lookUp(rt, "pdc", code, {"DENOMI"});
    if (r) return trimmedText((*r)[0]);
  } else if (kind == "M") {
    // Articles and code-table records are keyed by the trimmed code, not by the code padded to 6.
    r = lookUp(rt, "art", trimmedText(codeIn), {"DENOMI"});
    if (r) return trimmedText((*r)[0]);
  } else if (kind == "T") {
    r = lookUp(rt, "tabe", "L" + trimmedText(codeIn), {"DESCR", "FILLER"});
    if (r) return trimmedText(trimmedText((*r)[0]) + " " + trimmedText((*r)[1]));
  }
  return kUnknownAccount;
}

}  // namespace kob::ledgers
