// What two companies' sales books must agree on, read from a company folder
// with no index and nothing written: the VAT registers (rows, taxable and
// VAT per register, month and VAT code, as the register prints them) and the
// totals per customer (documents, total, taxable and VAT per VAT number, or
// fiscal code for a customer without one), over the sales documents a
// filter keeps. Amounts in whole cents.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "books/common/book_data.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"

namespace kob::felimport::test {

struct Figures {
  int64_t rows = 0, total = 0, taxable = 0, vat = 0;
  bool operator==(const Figures&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Figures& f) {
  return o << "{rows " << f.rows << ", total " << f.total << ", taxable " << f.taxable << ", vat " << f.vat << "}";
}

using FigureMap = std::map<std::string, Figures>;

struct SalesFigures {
  FigureMap registers;  // "register month code"
  FigureMap customers;  // VAT number or fiscal code
  int documents = 0;
};

// The live records of one table, field by field.
class TableRecords {
 public:
  TableRecords(files::FileSystem& fs, const std::string& path) {
    dbf::TableOptions opt;
    opt.readOnly = true;
    opt.autoOpenIndex = false;
    table_ = dbf::Table::open(fs, dbf::Table::tablePath(path), opt, err_);
  }
  bool ok() const { return table_ != nullptr; }
  // False on a read error.
  bool each(const std::function<void(TableRecords&)>& visit) {
    for (uint32_t n = 1; table_ && n <= table_->recCount(); ++n) {
      if (!table_->go(n, err_)) return false;
      if (!table_->deleted()) visit(*this);
      if (err_) return false;
    }
    return table_ != nullptr;
  }
  Value value(const char* field) {
    const int i = table_->layout().fieldIndex(field);
    return i < 0 ? Value() : table_->get(i, err_);
  }
  std::string text(const char* field) {
    Value v = value(field);
    return v.isText() ? v.textCopy() : std::string();
  }

 private:
  std::unique_ptr<dbf::Table> table_;
  Ref<ErrorObject> err_;
};

// A sales document is kept when `keep(type, number)`.
using KeepDocument = std::function<bool(const std::string& type, const std::string& number)>;

inline SalesFigures salesFigures(const std::string& folder, const KeepDocument& keep) {
  files::FileSystem fs;
  SalesFigures out;
  std::map<std::string, std::string> registerOf;  // type -> register (FILLER position 2 of "C" + type)
  TableRecords tab(fs, folder + "/tab001");
  tab.each([&](TableRecords& t) {
    if (t.text("TIPO") == "C") registerOf[t.text("CODICE").substr(0, 2)] = t.text("FILLER").substr(1, 1);
  });
  std::map<std::string, std::string> customerId;  // code -> VAT number or fiscal code
  TableRecords ana(fs, folder + "/ana001");
  ana.each([&](TableRecords& a) {
    if (a.text("TIPO") != "C") return;
    const std::string vat = trimmed(a.text("PARIVA"));
    customerId[a.text("CODICE")] = vat.empty() ? trimmed(a.text("CODFIS")) : vat;
  });
  books::BookData data;
  std::string problem;
  if (!data.read(fs, folder, "001", problem)) return out;
  std::map<std::string, std::string> customerOfDocument;  // type + number -> customer id
  for (const books::BookRow& r : data.rows) {
    if (r.cls != 'V' || r.letter != common::RowLetter::Head || !keep(r.type, r.number)) continue;
    const std::string id = customerId[r.code];
    customerOfDocument[r.type + r.number] = id;
    Figures& c = out.customers[id];
    ++c.rows;
    c.total += r.debit.count() - r.credit.count();
    ++out.documents;
  }
  for (const books::BookRow& r : data.rows) {
    if (r.cls != 'V' || r.letter != common::RowLetter::SalesVat || !keep(r.type, r.number)) continue;
    const int64_t taxable = r.debit.count() + r.credit.count();
    Figures& g = out.registers[registerOf[r.type] + " " + std::to_string(r.date.month()) + " " + r.vatCode];
    ++g.rows;
    g.taxable += taxable;
    g.vat += r.vat.count();
    Figures& c = out.customers[customerOfDocument[r.type + r.number]];
    c.taxable += taxable;
    c.vat += r.vat.count();
  }
  return out;
}

}  // namespace kob::felimport::test
