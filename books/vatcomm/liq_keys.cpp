// Reading the register of communications.
#include "books/vatcomm/liq_keys.h"

#include "platform/core/text.h"
#include "platform/dbf/work_area.h"

namespace kob::vatcomm {

LiqRecord LiqKeys::read(dbf::WorkArea& liq) {
  // The field position is 1-based, and a position of 0 or less is read as no field, which gives an
  // empty date.
  const int at = liq.fieldPos("DTRASM");
  const Value d = at > 0 ? liq.get(at - 1) : Value();
  // Only NOMEFILE is trimmed. An empty or non-date DTRASM gives "".
  return {liq.recno(),          liq.text("PROTINV"), trimmed(liq.text("NOMEFILE")), liq.text("FILEXML"),
          liq.text("RICINV"),   liq.text("FILEP7M"),
          d.isDate() && !d.asDate().empty() ? d.asDate().format("dd/mm/yyyy") : std::string()};
}

// This sets order 1 and seeks the prefix, then walks while PROTINV begins with it, keeping the
// last record read. The area is left past those records.
std::optional<LiqRecord> LiqKeys::last(dbf::WorkArea& liq, const std::string& prefix) {
  liq.setOrder(1);
  std::optional<LiqRecord> found;
  for ((void)liq.seek(Value::text(prefix), true, false); !liq.eof() && liq.text("PROTINV").rfind(prefix, 0) == 0;
       liq.skip(1))
    found = read(liq);
  return found;
}

std::vector<LiqRecord> LiqKeys::all(dbf::WorkArea& liq, const std::function<bool(const LiqRecord&)>& keep) {
  // The area is left at end of file, so callers restore their position themselves, as printKey
  // does.
  liq.setOrder(1);
  std::vector<LiqRecord> out;
  for ((void)liq.goTop(); !liq.eof(); liq.skip(1)) {
    LiqRecord r = read(liq);
    if (keep(r)) out.push_back(std::move(r));
  }
  return out;
}

// For example, next('3', false) gives '4' and next('9', false) gives nothing. next('9', true)
// gives 'A' and next('F', true) gives nothing. Any other character gives nothing.
std::optional<char> LiqKeys::next(char c, bool hexadecimal) {
  if (c >= '0' && c < '9') return static_cast<char>(c + 1);
  if (!hexadecimal) return std::nullopt;
  if (c == '9') return 'A';
  if (c >= 'A' && c < 'F') return static_cast<char>(c + 1);
  return std::nullopt;
}

}  // namespace kob::vatcomm
