// Open items and what is paid on them, read from the journal.
#include "books/payments/open_items.h"

#include "books/journal/journal_area.h"
#include "platform/core/number.h"

namespace kob::payments {
namespace {

using journal::field;
using journal::numberField;
using journal::textField;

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
  journal::AreaVisit visit_;
  std::string filter_;
};

std::string documentOf(dbf::WorkArea& mov) {
  return textField(mov, "CAUS") + textField(mov, "NDOC") + field(mov, "DATA").asDate().dtos();
}
std::string referenceOf(dbf::WorkArea& mov) {
  return textField(mov, "CDOCUM") + textField(mov, "NDOCUM") + field(mov, "DDOCUM").asDate().dtos();
}

bool openingType(const std::string& type) { return type == "BA" || type == "AP"; }

// Whether the row where `mov` stands is an open item of a party of `kind`.
bool isOpenItem(dbf::WorkArea& mov, const std::string& kind, bool anyPlainRow) {
  const std::string letter = textField(mov, "RIGA");
  const std::string type = textField(mov, "CAUS");
  const std::string cls = textField(mov, "CDOC");
  if (letter == "L") return openingType(type);
  if (letter == "A" && (kind == "C" ? cls == "V" : (cls == "A" || cls == "S"))) return true;
  if (cls != "P" || openingType(type) || type == "W " || type == "WA" || type == "WC") return false;
  if (numberField(mov, kind == "C" ? "DARE" : "AVERE") == 0) return false;
  return anyPlainRow || field(mov, "DDOCUM").asDate().empty();
}

double paidOn(dbf::WorkArea& mov, const books::OpenItemKey& key) {
  const int order = mov.order();
  mov.setOrder(kByReference);
  const std::string text = key.text();
  const std::string own = key.reference();
  double sum = 0;
  for (mov.seek(Value::text(text), true, false); !mov.eof(); mov.skip(1)) {
    if (referenceOf(mov) + textField(mov, "CONTIP") + textField(mov, "CODICE") != text) break;
    if (textField(mov, "RIGA") == "L" || documentOf(mov) == own) continue;
    sum += numberField(mov, "DARE") + numberField(mov, "AVERE") + numberField(mov, "IVA");
  }
  mov.setOrder(order);
  return roundHalfAway(sum, 2);
}

}  // namespace

double OpenItem::residual() const { return roundHalfAway(amount - paid, 2); }

books::OpenItemKey OpenItems::keyOfRow(dbf::WorkArea& mov) {
  books::OpenItemKey k;
  if (openingType(textField(mov, "CAUS"))) {
    k.type = textField(mov, "CDOCUM");
    k.number = textField(mov, "NDOCUM");
    k.date = field(mov, "DDOCUM").asDate();
  } else {
    k.type = textField(mov, "CAUS");
    k.number = textField(mov, "NDOC");
    k.date = field(mov, "DATA").asDate();
  }
  k.kind = textField(mov, "CONTIP");
  k.code = textField(mov, "CODICE");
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
  const std::string party = journal::padRight(kind, 1) + journal::padRight(code, 6);
  mov->setOrder(kByAccount);
  std::vector<OpenItem> found;
  for (mov->seek(Value::text(party), true, false); !mov->eof(); mov->skip(1)) {
    if (textField(*mov, "CONTIP") + textField(*mov, "CODICE") != party) break;
    const Date d = field(*mov, "DATA").asDate();
    if (!upTo.empty() && d > upTo) break;
    if (!isOpenItem(*mov, kind, anyPlainRow)) continue;
    OpenItem item;
    item.key = keyOfRow(*mov);
    item.record = mov->recno();
    item.date = d;
    item.type = textField(*mov, "CAUS");
    item.number = textField(*mov, "NDOC");
    item.vatCode = textField(*mov, "ALIQUO");
    item.amount = roundHalfAway(numberField(*mov, "DARE") + numberField(*mov, "AVERE"), 2);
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
