// The order in memory of one side of the VAT register.
#include "books/vat/register_order.h"

#include <memory>

#include "books/vat/journal_fields.h"
#include "books/vat/register_filter.h"
#include "platform/dbf/work_areas.h"

namespace kob::vat {
namespace {

constexpr const char* kFile = "mem:_regiva.cdx";

// What the order's key and condition read; it lives as long as the order.
struct Walk {
  Walk(Runtime& rt, dbf::WorkArea& area, const RegisterOrder::Side& s)
      : mov(area), f(area), side(s), from(s.noteSuspended ? Date::fromYmd(s.last.year(), 1, 1) : s.first),
        ofRegister(rt, s.wantedRegister) {}
  dbf::WorkArea& mov;
  const JournalFields f;
  const RegisterOrder::Side side;
  const Date from;
  RegisterFilter ofRegister;
  std::vector<uint32_t> suspended;

  bool wanted() {
    const Date d = f.date(mov, JournalFields::DATA);
    if (d < from || d > side.last) return false;
    if (side.noteSuspended && f.text(mov, JournalFields::CODCDR) == "VSOSP ") suspended.push_back(mov.recno());
    if (d < side.first || f.letter(mov, JournalFields::CDOC) != side.cls) return false;
    const char letter = f.letter(mov, JournalFields::RIGA);
    return (letter == 'A' || letter == side.vatLetter) && ofRegister.accepts(mov);
  }
  Value key() {
    return Value::text(f.date(mov, JournalFields::DATA).dtos() + f.text(mov, JournalFields::CAUS) +
                       f.text(mov, JournalFields::NDOC) + f.text(mov, JournalFields::RIGA));
  }
};

}  // namespace

bool RegisterOrder::build(Runtime& rt, dbf::WorkArea& mov, const Side& side, std::vector<uint32_t>* suspended) {
  auto walk = std::make_shared<Walk>(rt, mov, side);
  dbf::IndexRequest request;
  request.file = kFile;
  request.tag = "REGIVA";
  request.key = "dtos(data)+caus+ndoc+riga";
  request.forCond = std::string("cdoc=='") + side.cls + "'.and.riga$'A" + side.vatLetter + "'";
  request.readyKey = [walk] { return walk->key(); };
  request.readyFor = [walk] { return Value::logical(walk->wanted()); };
  if (!mov.createIndex(request)) return false;
  if (suspended) *suspended = walk->suspended;
  return true;
}

void RegisterOrder::drop(Runtime& rt) {
  std::error_code ec;
  (void)rt.service<dbf::WorkAreas>().fileSystem().eraseIfPresent(kFile, ec);
}

}  // namespace kob::vat
