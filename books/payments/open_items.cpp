// Open items and what is paid on them, read from the journal.
#include "books/payments/open_items.h"

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::payments {
namespace {

constexpr int kByAccount = 2;    // mov2: account + date + type + number
constexpr int kByReference = 5;  // mov5: reference type + number + date + account

// The filter of `mov` lifted for the life of the scope, the order and the
// record put back at the end.
class Unfiltered {
 public:
  explicit Unfiltered(Runtime& rt) : visit_(rt, "mov") {
    if (visit_) {
      filter_ = visit_->filterText();
      if (!filter_.empty()) visit_->setFilter("");
    }
  }
  ~Unfiltered() {
    if (visit_ && !filter_.empty()) visit_->setFilter(filter_);
  }
  Unfiltered(const Unfiltered&) = delete;
  Unfiltered& operator=(const Unfiltered&) = delete;
  dbf::WorkArea* area() const { return visit_ ? &*visit_ : nullptr; }

 private:
  data::TableVisit visit_;
  std::string filter_;
};

std::string documentOf(dbf::WorkArea& mov) {
  return mov.text("CAUS") + mov.text("NDOC") + mov.value("DATA").asDate().dtos();
}
std::string referenceOf(dbf::WorkArea& mov) {
  return mov.text("CDOCUM") + mov.text("NDOCUM") + mov.value("DDOCUM").asDate().dtos();
}

bool openingType(const std::string& type) { return type == "BA" || type == "AP"; }

// Whether the row where `mov` stands is an open item of a party of `kind`.
bool isOpenItem(dbf::WorkArea& mov, const std::string& kind, bool anyPlainRow) {
  const std::string letter = mov.text("RIGA");
  const std::string type = mov.text("CAUS");
  const std::string cls = mov.text("CDOC");
  if (letter == "L") return openingType(type);
  if (letter == "A" && (kind == "C" ? cls == "V" : (cls == "A" || cls == "S"))) return true;
  if (cls != "P" || openingType(type) || type == "W " || type == "WA" || type == "WC") return false;
  if (mov.number(kind == "C" ? "DARE" : "AVERE") == 0) return false;
  return anyPlainRow || mov.value("DDOCUM").asDate().empty();
}

double paidOn(dbf::WorkArea& mov, const books::OpenItemKey& key) {
  const int order = mov.order();
  mov.setOrder(kByReference);
  const std::string text = key.text();
  const std::string own = key.reference();
  double sum = 0;
  for (mov.seek(Value::text(text), true, false); !mov.eof(); mov.skip(1)) {
    if (referenceOf(mov) + mov.text("CONTIP") + mov.text("CODICE") != text) break;
    if (mov.text("RIGA") == "L" || documentOf(mov) == own) continue;
    sum += mov.number("DARE") + mov.number("AVERE") + mov.number("IVA");
  }
  mov.setOrder(order);
  return roundHalfAway(sum, 2);
}

}  // namespace

double OpenItem::residual() const { return roundHalfAway(amount - paid, 2); }

books::OpenItemKey OpenItems::keyOfRow(dbf::WorkArea& mov) {
  books::OpenItemKey k;
  if (openingType(mov.text("CAUS"))) {
    k.type = mov.text("CDOCUM");
    k.number = mov.text("NDOCUM");
    k.date = mov.value("DDOCUM").asDate();
  } else {
    k.type = mov.text("CAUS");
    k.number = mov.text("NDOC");
    k.date = mov.value("DATA").asDate();
  }
  k.kind = mov.text("CONTIP");
  k.code = mov.text("CODICE");
  return books::OpenItemKey::parse(k.text());
}

double OpenItems::paid(Runtime& rt, const books::OpenItemKey& key) {
  Unfiltered mov(rt);
  return mov.area() ? paidOn(*mov.area(), key) : 0;
}

double OpenItems::paidOfRow(Runtime& rt, dbf::WorkArea& row) {
  const books::OpenItemKey key = keyOfRow(row);
  return paid(rt, key);
}

std::vector<OpenItem> OpenItems::ofParty(Runtime& rt, const std::string& kind, const std::string& code, Date upTo,
                                         bool anyPlainRow) {
  std::vector<OpenItem> out;
  Unfiltered guard(rt);
  dbf::WorkArea* mov = guard.area();
  if (!mov) return out;
  const std::string party = padRight(kind, 1) + padRight(code, 6);
  mov->setOrder(kByAccount);
  std::vector<OpenItem> found;
  for (mov->seek(Value::text(party), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->text("CONTIP") + mov->text("CODICE") != party) break;
    const Date d = mov->value("DATA").asDate();
    if (!upTo.empty() && d > upTo) break;
    if (!isOpenItem(*mov, kind, anyPlainRow)) continue;
    OpenItem item;
    item.key = keyOfRow(*mov);
    item.record = mov->recno();
    item.date = d;
    item.type = mov->text("CAUS");
    item.number = mov->text("NDOC");
    item.vatCode = mov->text("ALIQUO");
    item.amount = roundHalfAway(mov->number("DARE") + mov->number("AVERE"), 2);
    found.push_back(item);
  }
  for (OpenItem& item : found) {
    item.paid = paidOn(*mov, item.key);
    out.push_back(item);
  }
  return out;
}

std::vector<OpenItem> OpenItems::unpaid(Runtime& rt, const std::string& kind, const std::string& code) {
  std::vector<OpenItem> out;
  for (const OpenItem& item : ofParty(rt, kind, code))
    if (item.residual() != 0) out.push_back(item);
  return out;
}

double OpenItems::balance(Runtime& rt, const std::string& kind, const std::string& code, Date upTo) {
  double sum = 0;
  for (const OpenItem& item : ofParty(rt, kind, code, upTo, true)) sum += item.residual();
  return roundHalfAway(sum, 2);
}

}  // namespace kob::payments
