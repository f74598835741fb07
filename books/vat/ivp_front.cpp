// The front page of a settlement communication from the company settings.
#include "books/vat/ivp_front.h"

#include <cctype>

#include "books/common/code_record.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::vat {
namespace {

// A code record or field that cannot be read comes back as an empty string, so every setting below
// reads as blank rather than failing.
std::string field(Runtime& rt, const char* key, const char* name) {
  return common::codeRecordField(rt, key, name).value_or("");
}

// A string no longer than `from` gives "", and substr clips `count` to what is left: part("ABC",
// 1, 16) is "BC".
std::string part(const std::string& s, size_t from, size_t count) { return s.size() > from ? s.substr(from, count) : ""; }

// The accounting office's fiscal code: the first record of `studio`.
std::string intermediary(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // `previous` is reselected before returning. `opened` is true only when this function opens
  // `studio` itself, so an area that was already open is never closed here.
  const int previous = areas.currentNumber();
  const bool opened = !areas.find("studio");
  if (opened && !data::getArea(rt, "studio", false, false)) return "";
  dbf::WorkArea* s = areas.find("studio");
  std::string code;
  // An empty table leaves `code` blank.
  if (s && s->goTop() && !s->eof()) code = trimmed(s->text("CODFIS"));
  if (opened && s) areas.close(s->number());
  areas.select(previous);
  return code;
}

}  // namespace

IvpFront ivpFront(Runtime& rt, bool personOffice) {
  IvpFront f;
  // Only 'N' marks a company. A blank or any other character is read as a natural person.
  f.company = common::codeRecordChar(rt, "A100", "FILLER", 1) == 'N';
  const std::string vat = field(rt, "A002", "DESCR");
  f.fiscalId = trimmed(f.company ? vat : field(rt, "A002", "FILLER"));
  // The VAT number is always the first 11 characters of "A002" DESCR. For a company, `fiscalId` is
  // the whole trimmed DESCR.
  f.vatNumber = trimmed(part(vat, 0, 11));
  f.representative = trimmed(part(field(rt, "A055", "DESCR"), 0, 16));
  if (f.company) {
    f.office = 1;
  } else {
    const std::string office = trimmed(part(field(rt, "A053", "DESCR"), 24, 2));
    // Characters 25-26 " 3" trim to "3", so the office is 3. Blank, "01" or `personOffice` false
    // give 0, and non-digit text also gives 0 through atoi.
    f.office = personOffice && !office.empty() && office != "01" ? std::atoi(office.c_str()) : 0;
  }
  f.intermediary = intermediary(rt);
  f.commitment = Date::today();
  return f;
}

std::string ivpFileName(const IvpFront& front, const std::string& key) {
  std::string name = "IT" + front.fiscalId + "_LI_" + key;
  // The cast to unsigned char keeps bytes above 127 valid for toupper. fiscalId "abc" with key
  // "25010" gives "ITABC_LI_25010".
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace kob::vat
