// The VAT codes of a register run.
#include "books/vat/vat_codes.h"

#include <algorithm>
#include <cctype>

#include "books/common/code_record.h"
#include "books/masterdata/masterdata_names.h"
#include "books/vat/vat_accumulator.h"
#include "platform/core/number.h"
#include "platform/lang/named_call.h"

namespace kob::vat {

// Looks up each VAT code only once per run: of fills a VatCodeInfo from the WHATFLAGIVA call and
// the code table's "I" record, then keeps it by its code string, so that repeated rows reuse the
// cached entry. describeVatKey maps an accumulator key back to its table code for the print.
const VatCodeInfo& VatCodes::of(const std::string& code) {
  auto it = codes_.find(code);
  if (it != codes_.end()) return it->second;
  VatCodeInfo info;
  info.value = vatCodeValue(code);
  // When WHATFLAGIVA is not registered or returns an empty text, the flag stays blank.
  if (std::optional<Value> f = callIfRegistered(rt_, masterdata::names::kWhatFlagIva, {Value::text(code)});
      f && f->isText() && !f->asText().empty())
    info.flag = f->textCopy()[0];
  // The table record key is the code cut or padded to three characters; for example, "4" becomes
  // "I4  ".
  std::string key = code.substr(0, std::min<size_t>(3, code.size()));
  key.resize(3, ' ');
  std::string descr = common::codeRecordField(rt_, "I" + key, "DESCR").value_or("");
  const size_t b = descr.find_first_not_of(' ');
  info.description = b == std::string::npos ? "" : descr.substr(b, descr.find_last_not_of(' ') - b + 1);
  info.rate = parseNumber(common::codeRecordField(rt_, "I" + key, "FILLER").value_or("").substr(0, 5));
  return codes_.emplace(code, std::move(info)).first->second;
}

std::string describeVatKey(Runtime& rt, const std::string& key) {
  std::string code;
  // Prefixed keys such as "I22" are turned back into the code form "22I".
  if (key.size() == 3 && std::string("ISY").find(key[0]) != std::string::npos && std::isdigit(static_cast<unsigned char>(key[1])))
    code = key.substr(1, 2) + key[0];
  else if (key.find_first_of("IEXYSRMA") == std::string::npos && vatCodeValue(key) < 50) {
    const std::string n = std::to_string(vatCodeValue(key));
    code = std::string(3 - std::min<size_t>(3, n.size()), ' ') + n;
  } else {
    code = key.substr(0, 3);
  }
  std::string descr = common::codeRecordField(rt, "I" + code, "DESCR").value_or("");
  const size_t end = descr.find_last_not_of(' ');
  descr = end == std::string::npos ? "" : descr.substr(0, end + 1);
  std::string out = code + ":" + descr;
  out.resize(20, ' ');
  return out;
}

}  // namespace kob::vat
