// Reading the intermediary account from the company and site settings.
#include "books/intermediary/service_account.h"

#include <openssl/crypto.h>

#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"

namespace kob::intermediary {

namespace {

struct Setting {
  std::string descr, filler;
};

// Returns an empty Setting when no record matches, so every slice taken from it below yields ""
// and the account reads as not in use.
Setting companySetting(dbf::WorkArea& t, const std::string& code) {
  if (!t.seek(Value::text("A" + code), false, false) || !t.found()) return {};
  return {t.text("DESCR"), t.text("FILLER")};
}

// Takes columns `from` to `to`, both 1-based and inclusive, with `from` at least 1 and `to`
// clipped to the text. For example, slice("ABCDEFGH", 7, 14) is substr(6, 8 - 6), giving "GH". A
// start past the end gives "".
std::string slice(const std::string& s, size_t from, size_t to) {
  if (from > s.size()) return "";
  return s.substr(from - 1, std::min(s.size(), to) - (from - 1));
}

std::string siteText(Runtime& rt, const char* name) {
  const auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.textCopy()) : std::string();
}

}  // namespace

ServiceAccount::~ServiceAccount() {
  for (std::string* secret : {&password, &iv, &key})
    if (!secret->empty()) OPENSSL_cleanse(secret->data(), secret->size());
}

ServiceAccount ServiceAccount::read(Runtime& rt) {
  ServiceAccount a;
  a.url = siteText(rt, kUrlSetting);
  a.caFile = siteText(rt, kCaSetting);
  dbf::WorkArea* t = rt.service<dbf::WorkAreas>().find("tabe");
  if (!t) return a;
  // The table's order and record are saved and restored, so the caller's view of `tabe` is
  // unchanged. When the table was at end of file, `back` is 0 and no position is restored.
  const int order = t->order();
  const uint32_t back = t->eof() ? 0 : t->recno();
  t->setOrder(1);
  const Setting s58 = companySetting(*t, "058");
  const Setting s59 = companySetting(*t, "059");
  t->setOrder(order);
  if (back > 0) t->goTo(back);
  a.company = trimmed(slice(s58.descr, 1, 6));
  a.user = trimmed(slice(s58.descr, 7, 14));
  a.password = trimmed(slice(s58.descr, 15, 30));
  a.iv = trimmed(slice(s58.filler, 1, 32));
  // The key spans two fields: up to 30 characters of DESCR followed by up to 34 of FILLER, which
  // makes room for the 64 hexadecimal digits RequestCipher needs.
  a.key = trimmed(slice(s59.descr, 1, 30) + slice(s59.filler, 1, 34));
  return a;
}

}  // namespace kob::intermediary
