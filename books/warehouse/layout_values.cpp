// The values the document layouts compute while they print.
#include "books/warehouse/layout_values.h"

#include <algorithm>
#include <filesystem>

#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

ArrayData* privateArray(Runtime& rt, const char* name) {
  Value* v = rt.service<Variables>().find(name);
  if (!v) return nullptr;
  // A declared variable that is not an array is replaced by an empty one, so the first call starts
  // the summary. A variable that is not declared gives nullptr.
  if (!v->isArray()) *v = Value::array(std::vector<Value>{});
  return v->asArray();
}

Value money(Cents c, int width) { return Value::number(c.amount(), width, 2); }

// A name that stays a file of its folder: no separator, no parent step.
bool plainFileName(const std::string& name) {
  // This rejects empty names, any '/' or '\', and any "..", even one inside a name such as "a..b".
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

std::string dataFolder(Runtime& rt) {
  std::string folder = common::DataPaths(rt).current();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

double addToVatSummary(Runtime& rt) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  if (!mag) return 0;
  const Cents vat = Cents::of(mag->number("IVA"));
  const std::string kind = mag->text("CONTIP");
  ArrayData* summary = privateArray(rt, "AIVA");
  // Without `AIVA`, or for a row of any other kind, nothing is summed but the row's VAT is still
  // returned.
  if (!summary || (kind != "M" && kind != "G")) return vat.amount();
  // Only one side normally holds the amount. For example, DARE 100.00 and AVERE 0 give a taxable
  // amount of 100.00.
  const Cents taxable = Cents::of(mag->number("DARE")) + Cents::of(mag->number("AVERE"));
  const std::string code = mag->text("ALIQUO");
  // The entry for the row's VAT code is matched on item 1, and entries shorter than three items
  // are skipped. Sums are made in Cents before being stored back with 2 decimals.
  for (Value& entry : summary->items) {
    ArrayData* e = entry.asArray();
    if (!e || e->items.size() < 3 || e->items[1].textCopy() != code) continue;
    e->items[0] = money(Cents::of(e->items[0].asNumber()) + taxable, 15);
    e->items[2] = money(Cents::of(e->items[2].asNumber()) + vat, 15);
    return vat.amount();
  }
  // A VAT code not yet in the summary starts a new entry.
  summary->items.push_back(Value::array(std::vector<Value>{money(taxable, 15), Value::text(code), money(vat, 15)}));
  return vat.amount();
}

void addToQuantities(Runtime& rt) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  ArrayData* totals = privateArray(rt, "ATOTQ");
  if (!mag || !totals) return;
  const std::string article = mag->text("CODICE");
  const double quantity = mag->number("QUANT");
  for (Value& entry : totals->items) {
    ArrayData* e = entry.asArray();
    if (!e || e->items.size() < 2 || e->items[0].textCopy() != article) continue;
    // Quantities are summed as doubles, not as Cents, and stored with 2 decimals.
    e->items[1] = Value::number(e->items[1].asNumber() + quantity, 14, 2);
    return;
  }
  totals->items.push_back(Value::array(std::vector<Value>{Value::text(article), Value::number(quantity, 14, 2)}));
}

std::string articlePicture(Runtime& rt) {
  const Value* haccp = rt.service<Variables>().find("HACCP");
  // HACCP must be declared, be a number and be greater than 0. Otherwise no picture is given.
  if (!haccp || !haccp->isNumber() || haccp->asNumber() <= 0) return {};
  dbf::WorkArea* art = data::openArea(rt, "art");
  if (!art) return {};
  const std::string supplierCode = trimmed(art->text("ARTFOR"));
  if (!plainFileName(supplierCode)) return {};
  return dataFolder(rt) + "/" + supplierCode + ".jpg";
}

std::string companyImage(Runtime& rt, const std::string& name, std::string& missing) {
  if (!plainFileName(name)) return {};
  const std::string path = dataFolder(rt) + "/" + name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return path;
  // `missing` is a comma-joined list. Wrapping both sides in commas makes "logo" not match
  // "logo2". For example, a missing "a.png" and then "b.png" give "a.png,b.png".
  if (("," + missing + ",").find("," + name + ",") == std::string::npos) missing += (missing.empty() ? "" : ",") + name;
  return {};
}

std::string companyIbanLine(Runtime& rt) {
  const std::string filler = common::codeRecordField(rt, "A101", "FILLER").value_or("");
  // The company setting may be shorter than 27 characters; the IBAN is at most its first 27,
  // trimmed.
  const std::string iban = trimmed(filler.substr(0, std::min<size_t>(27, filler.size())));
  return iban.empty() ? std::string() : "IBAN " + iban;
}

}  // namespace kob::warehouse
