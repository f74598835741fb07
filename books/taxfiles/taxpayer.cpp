// The taxpayer, producer and sender as the records carry them.
#include "books/taxfiles/taxpayer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "books/common/code_record.h"
#include "books/taxfiles/layouts.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {

// The fiscal code is the first 16 characters of FILLER, trimmed so leading blanks vanish. When it
// is blank, the first 11 of DESCR are padded to 16, so 11 characters plus 5 blanks. A missing
// record gives 16 blanks.
std::string taxpayerId(Runtime& rt) {
  const auto f = common::codeRecordFields(rt, "A002", {"FILLER", "DESCR"});
  const std::string fiscal = f ? trimmed(padRight((*f)[0], 16).substr(0, 16)) : std::string();
  if (!fiscal.empty()) return padRight(fiscal, 16);
  return padRight(f ? padRight((*f)[1], 11).substr(0, 11) : std::string(), 16);
}

std::string producerCode(Runtime& rt) {
  const auto it = rt.settings().others.find(kProducerSetting);
  // A missing or non-text setting gives "", which becomes 16 blanks.
  const std::string code = it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.asText()) : "";
  return padRight(padRight(code, 11).substr(0, 11), 16);
}

std::optional<Sender> readSender(Runtime& rt) {
  // Nothing is returned only when openArea and then getArea both fail.
  if (!data::openArea(rt, "studio") && !data::getArea(rt, "studio", false, false)) return std::nullopt;
  data::TableVisit studio(rt, "studio");
  if (!studio) return std::nullopt;
  // Only the first record is read; any later ones are ignored.
  studio->goTop();
  if (studio->eof()) return std::nullopt;
  return Sender{studio->text("TIPO"), studio->text("CODFIS")};
}

std::string communicationA(std::string_view supply, const Sender& sender, std::string& problem) {
  FixedRecord r(layouts::kCommunicationA);
  r.set("FORNITURA", supply).set("TIPOFORN", trimmed(sender.type)).set("CODFISC", trimmed(sender.fiscalCode));
  // `problem` is overwritten with the record's own check, not appended to, so any earlier text is
  // lost.
  problem = r.problem();
  return r.framed();
}

std::string recordPosiz(char type, long progressive, std::string_view taxpayer, std::string_view producer) {
  std::string out;
  // The record is 89 characters: 1 + 16 + 8 + 48 + 16.
  out.reserve(89);
  appendRecordPosiz(out, type, progressive, taxpayer, producer);
  return out;
}

void appendRecordPosiz(std::string& out, char type, long progressive, std::string_view taxpayer,
                       std::string_view producer) {
  // Cuts `s` to `width` or pads it with blanks. The min keeps the padding count from wrapping
  // below zero when `s` is longer than `width`.
  const auto fitted = [&out](std::string_view s, size_t width) {
    out.append(s.substr(0, width)).append(width - std::min(width, s.size()), ' ');
  };
  out += type;
  fitted(taxpayer, 16);
  // The last eight digits of the progressive, zeros in front.
  char digits[8];
  // A negative progressive is written as 00000000. The loop fills from the right, so 42 gives
  // "00000042" and 123456789 gives "23456789".
  unsigned long n = progressive < 0 ? 0 : static_cast<unsigned long>(progressive);
  for (size_t i = 8; i-- > 0; n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  out.append(digits, 8).append(48, ' ');
  fitted(producer, 16);
}

}  // namespace kob::taxfiles
