// The summary of the multi-purpose communication and its print.
#include "books/taxfiles/mp_summary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

// Text put into a line filled with blanks: cut to `width`, the rest left
// blank. Returns the place after the column.
char* put(char* at, std::string_view text, size_t width) {
  const size_t n = std::min(width, text.size());
  if (n > 0) std::memcpy(at, text.data(), n);
  return at + width;
}
char* put(char* at, std::string_view text) { return put(at, text, text.size()); }

// A number with zeros before it up to `width` digits (wider when it has
// more), measured before it is put.
class Digits {
 public:
  Digits(int n, size_t width) : size_(static_cast<size_t>(std::to_chars(text_, text_ + sizeof text_, n).ptr - text_)) {
    pad_ = width - std::min(width, size_);
  }
  size_t width() const { return pad_ + size_; }
  char* write(char* at) const {
    std::memset(at, '0', pad_);
    return put(at + pad_, std::string_view(text_, size_));
  }

 private:
  char text_[16];
  size_t size_ = 0, pad_ = 0;
};

// A document's columns from its causal to its VAT (with the blank after),
// shared by the lines of the documents written and of those left out;
// measured first, so that the line is made at once in its size. An amount
// too wide for its column pushes the columns after it along.
class DocumentColumns {
 public:
  explicit DocumentColumns(const MpDocument& d) : d_(d) {
    const std::string_view vat = trimmedView(d.vat);
    id_ = vat.empty() ? trimmedView(d.fiscal) : vat;
    name_ = trimmedView(d.name);
    amount_ = d.amount();
    int y = 0, m = 0, day = 0;
    if (!d.date.empty()) d.date.ymd(y, m, day);
    plainDate_ = !d.date.empty() && y >= 0 && y <= 9999;
    if (!plainDate_) {
      otherDate_ = d.date.format("dd/mm/yyyy");
      return;
    }
    date_ = {static_cast<char>('0' + day / 10),    static_cast<char>('0' + day % 10), '/',
             static_cast<char>('0' + m / 10),      static_cast<char>('0' + m % 10),   '/',
             static_cast<char>('0' + y / 1000),    static_cast<char>('0' + y / 100 % 10),
             static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10)};
  }
  DocumentColumns(const DocumentColumns&) = delete;
  DocumentColumns& operator=(const DocumentColumns&) = delete;

  size_t width() const {
    return 2 + 6 + 1 + date().size() + 1 + 17 + 40 + 1 + 6 + std::max<size_t>(14, amount_.italianSize()) +
           std::max<size_t>(10, d_.iva.italianSize()) + 1;
  }
  // Into blanks at `at`; the place after the columns.
  char* write(char* at) const {
    at = put(at, d_.causal, 2);
    at = put(at, d_.number, 6) + 1;
    at = put(at, date()) + 1;
    at = put(at, id_, 17);
    at = put(at, name_, 40) + 1;
    at = put(at, d_.sconto, 6);
    at = amount_.putItalian(at, 14);
    return d_.iva.putItalian(at, 10) + 1;
  }

 private:
  // "dd/mm/yyyy", blanks for none.
  std::string_view date() const {
    return plainDate_ ? std::string_view(date_.data(), date_.size()) : std::string_view(otherDate_);
  }

  const MpDocument& d_;
  std::string_view id_, name_;
  Cents amount_;
  bool plainDate_ = false;
  std::array<char, 10> date_{};
  std::string otherDate_;
};

}  // namespace

std::string mpSummaryLine(const MpPlaced& p) {
  const Digits module(p.module, 4), position(p.position, 3);
  const DocumentColumns doc(p.doc);
  std::string line(module.width() + p.quadro.size() + position.width() + 1 + doc.width() + p.flags.size(), ' ');
  char* at = module.write(line.data());
  at = put(at, p.quadro);
  at = position.write(at) + 1;
  at = doc.write(at);
  put(at, p.flags);
  return line;
}

std::vector<std::string> mpSummaryLines(const std::string& folder, const std::vector<MpPlaced>& placed,
                                        const std::vector<MpDocument>& leftOut) {
  std::vector<std::string> lines;
  lines.reserve(placed.size() + leftOut.size() + 3);
  lines.push_back("Azienda: " + folder);
  for (const MpPlaced& p : placed) lines.push_back(mpSummaryLine(p));
  if (!leftOut.empty())
    lines.emplace_back(
        "Documenti esclusi soltanto per l'impostazione dell'anagrafica (Comunicaz. IVA: 7 esclusa, 2 e 3 reverse charge):");
  static constexpr std::string_view kLeftOut = "Escluso    ";
  for (const MpDocument& d : leftOut) {
    const DocumentColumns doc(d);
    std::string& line = lines.emplace_back(kLeftOut.size() + doc.width() + 1, ' ');
    put(doc.write(put(line.data(), kLeftOut)), d.comiva, 1);
  }
  lines.emplace_back();
  return lines;
}

std::vector<MpDocument> mpLeftOutByParty(const std::vector<MpDocument>& docs) {
  std::vector<MpDocument> out;
  for (const MpDocument& d : docs)
    if (!mpPartyExclusion(d).empty()) out.push_back(d);
  return out;
}

void printMpSummary(Runtime& rt, const std::vector<std::string>& lines) {
  PrivateScope scope(rt);
  std::vector<Value> items;
  int company = 1;
  for (const std::string& l : lines) {
    items.push_back(Value::array({Value::number(company), Value::text(l)}));
    if (l.empty()) ++company;
  }
  const std::string year = trimmed(rt.service<Variables>().text("CODAN"));
  scope.declare("ALINES", Value::array(std::move(items)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("AAZ", Value::text(year));
  report::PrintRequest request;
  request.layout = "riepcds";
  request.device = Value::text("*");
  request.message = "Nuovo spesometro " + year;
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::taxfiles
