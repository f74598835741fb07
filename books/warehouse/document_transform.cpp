#include "books/warehouse/document_transform.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "books/common/journal_row.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {


// The party's name of `ana`, blank when it has none.
std::string partyName(Runtime& rt, const std::string& kind, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return {};
  ana->setOrder(1);
  if (!ana->seek(Value::text(kind + code), false, false) || !ana->found()) return {};
  return ana->text("RAGSOC");
}

SourceDocument sourceOf(dbf::WorkArea& mag) {
  SourceDocument d;
  d.date = mag.date("DATA");
  d.type = mag.text("CAUS");
  d.number = mag.text("NDOC");
  d.partyKind = mag.text("CONTIP");
  d.party = mag.text("CODICE");
  d.destination = mag.text("SCONTO");
  d.payment = mag.text("CODPAG");
  d.partyNumber = mag.text("NDOCUM");
  d.partyDate = mag.date("DDOCUM");
  d.closed = mag.text("STATUS") == "*";
  d.headRecno = mag.recno();
  return d;
}

bool wanted(const SourceDocument& d, const TransformRequest& r) {
  if (d.date < r.from || (!r.to.empty() && d.date > r.to)) return false;
  if (!trimmed(r.party).empty() && trimmed(d.party) != trimmed(r.party)) return false;
  return trimmed(r.destination).empty() || trimmed(d.destination) == trimmed(r.destination);
}

// The group of a source: party + payment code.
std::string groupKey(const SourceDocument& d) { return d.partyKind + d.party + d.payment; }

struct Totals {
  Cents debit, credit, vat;
};

class Planner {
 public:
  Planner(Runtime& rt, const TransformRequest& r) : rt_(rt), req_(r) {
    plan_.target = docType(rt, r.targetType);
    source_ = docType(rt, r.sourceType);
    classChange_ = plan_.target.cls != source_.cls;
    vatAccount_ = automaticAccount(rt, plan_.target.cls == 'V' ? "005" : "003");
  }

  TransformPlan run(const std::vector<SourceDocument>& ticked);
  TransformPlan refuse(const std::string& why);

 private:
  void planGroup(const std::vector<const SourceRows*>& sources, const std::string& number);
  void moveRow(IssuedDocument& doc, const SourceDocument& src, MagRecord row, Totals& totals);
  MagRecord headRow(const IssuedDocument& doc, const SourceDocument& first, const Totals& t) const;
  void addVatRow(IssuedDocument& doc, const SourceDocument& first, const Totals& t);
  void addJournal(IssuedDocument& doc);
  void identify(MagRecord& row, const std::string& number) const;
  bool journalKept() const { return plan_.target.cls == 'V' || plan_.target.cls == 'A'; }
  bool targetSales() const { return plan_.target.cls == 'V' || plan_.target.cls == 'S'; }

  Runtime& rt_;
  const TransformRequest& req_;
  TransformPlan plan_;
  DocType source_;
  bool classChange_ = false;
  std::string vatAccount_;
  std::vector<MagRecord> accountRows_;  // the group's rows as journal rows
  std::string refusal_;                 // why the journal cannot be written
};

void Planner::identify(MagRecord& row, const std::string& number) const {
  row.setDate("DATA", req_.date);
  row.setText("CAUS", plan_.target.type);
  row.setText("NDOC", number);
  row.setText("CDOC", std::string(1, plan_.target.cls));
}

void Planner::moveRow(IssuedDocument& doc, const SourceDocument& src, MagRecord row, Totals& totals) {
  const uint32_t at = row.recno;
  row.setText("CODPAG", src.payment);
  row.setText("CLIFOR", src.partyKind + src.party);
  if (classChange_) {
    const bool deposit = plan_.target.storeType == 'D';
    row.setText(deposit ? "CAUSX" : "CDOCUM", src.type);
    row.setText(deposit ? "NDOCX" : "NDOCUM", src.number);
    row.setDate(deposit ? "DATAX" : "DDOCUM", src.date);
  }
  identify(row, doc.number);
  const bool description = row.text("CONTIP") == "D";
  if (!description) {
    row.setText("NMAGAZ", plan_.target.store);
    row.setText("RIGA", plan_.target.rowLetter());
    row.setText("DESCR", src.partyKind + src.party);
    if (plan_.target.negative) row.set("QUANT", Value::number(-row.number("QUANT"), 11, 2));
    totals.debit += row.cents("DARE");
    totals.credit += row.cents("AVERE");
    totals.vat += row.cents("IVA");
  }
  if (!classChange_) {
    row.setText("CAUSX", src.type);
    row.setText("NDOCX", src.number);
    row.setDate("DATAX", src.date);
    row.setText("CAUSB", plan_.target.type);
    row.setText("NDOCB", doc.number);
    row.setDate("DATAB", req_.date);
  }
  if (req_.definitive) {
    if (classChange_) {
      plan_.changes.replace("mag", at, row.fields);
    } else {
      plan_.changes.replace("mag", at,
                            {{"CAUSX", Value::text(plan_.target.type)}, {"NDOCX", Value::text(doc.number)},
                             {"DATAX", Value::date(req_.date)}});
      plan_.changes.append("mag", row.fields);
    }
  }
  if (!description) {
    MagRecord account = row;
    if (account.text("CONTIP") == "M") {
      const bool sales = std::string_view("ACQ").find(plan_.target.cls) == std::string_view::npos;
      account.setText("CODICE", articleCounterpart(rt_, row.text("CODICE"), sales));
      if (journalKept() && trimmed(account.text("CODICE")).empty() && refusal_.empty())
        refusal_ = noCounterpart(row.text("CODICE"), sales);
      account.setText("CONTIP", "G");
      account.setText("SCONTO", std::string(6, ' '));
    }
    accountRows_.push_back(std::move(account));
  }
  row.recno = 0;
  doc.rows.push_back(std::move(row));
}

MagRecord Planner::headRow(const IssuedDocument& doc, const SourceDocument& first, const Totals& t) const {
  MagRecord head;
  identify(head, doc.number);
  head.setText("RIGA", "A");
  head.setText("CONTIP", first.partyKind);
  head.setText("CODICE", first.party);
  head.setText("SCONTO", first.destination);
  head.setText("CODPAG", first.payment);
  head.setText("NMAGAZ", plan_.target.store);
  head.setText("DESCR", doc.sources.substr(0, 40));
  if (targetSales()) {
    head.setCents("DARE", t.credit + t.vat);
  } else {
    head.setCents("AVERE", t.debit + t.vat);
  }
  return head;
}

void Planner::addVatRow(IssuedDocument& doc, const SourceDocument& first, const Totals& t) {
  if (t.vat.count() == 0) return;
  MagRecord vat;
  identify(vat, doc.number);
  vat.setText("RIGA", "R");
  vat.setText("CONTIP", "G");
  vat.setText("CODICE", vatAccount_);
  vat.setText("NMAGAZ", plan_.target.store);
  vat.setText("DESCR", first.partyKind + first.party);
  vat.setCents(targetSales() ? "AVERE" : "DARE", t.vat);
  doc.rows.push_back(std::move(vat));
}

// The journal document of an invoice: head, VAT row, and the account rows
// totalled by letter + kind + account + VAT code.
void Planner::addJournal(IssuedDocument& doc) {
  std::vector<MagRecord> journal;
  for (const MagRecord& r : doc.rows)
    if (r.text("RIGA") == "A" || r.text("RIGA") == "R") journal.push_back(r);
  std::map<std::string, MagRecord> totals;
  std::vector<std::string> order;
  for (const MagRecord& r : accountRows_) {
    const std::string key = r.text("RIGA") + r.text("CONTIP") + r.text("CODICE") + r.text("ALIQUO");
    auto [it, fresh] = totals.try_emplace(key, r);
    if (fresh) {
      order.push_back(key);
      continue;
    }
    it->second.setCents("DARE", it->second.cents("DARE") + r.cents("DARE"));
    it->second.setCents("AVERE", it->second.cents("AVERE") + r.cents("AVERE"));
    it->second.set("IVA", Value::number((it->second.cents("IVA") + r.cents("IVA")).amount(), 9, 2));
  }
  for (const std::string& k : order) journal.push_back(totals.at(k));
  doc.journal = std::move(journal);
}

void Planner::planGroup(const std::vector<const SourceRows*>& sources, const std::string& number) {
  IssuedDocument doc;
  doc.number = number;
  accountRows_.clear();
  Totals totals;
  for (const SourceRows* s : sources) {
    doc.sources += (doc.sources.empty() ? "" : "+") + s->doc.type + s->doc.number;
    if (req_.definitive && classChange_)
      for (uint32_t recno : s->headAndVat) plan_.changes.erase("mag", recno);
    for (const MagRecord& row : s->rows) moveRow(doc, s->doc, row, totals);
  }
  doc.rows.insert(doc.rows.begin(), headRow(doc, sources.front()->doc, totals));
  addVatRow(doc, sources.front()->doc, totals);
  if (journalKept()) addJournal(doc);
  if (req_.definitive) {
    plan_.changes.append("mag", doc.rows.front().fields);
    if (doc.rows.back().text("RIGA") == "R") plan_.changes.append("mag", doc.rows.back().fields);
    for (const MagRecord& j : doc.journal) plan_.changes.append("mov", common::fieldValues(journalOf(j)));
  }
  plan_.issued.push_back(std::move(doc));
}

// Nothing planned, nothing to write.
TransformPlan Planner::refuse(const std::string& why) {
  plan_.issued.clear();
  plan_.changes = {};
  static_cast<common::Outcome&>(plan_) = common::Outcome::refused(why);
  return std::move(plan_);
}

TransformPlan Planner::run(const std::vector<SourceDocument>& ticked) {
  dbf::WorkArea* mag = data::openArea(rt_, "mag");
  if (!mag) return {common::Outcome::refused("Archivio movimenti di magazzino non aperto.")};
  std::vector<SourceRows> read;
  {
    data::TableVisit visit(mag);
    for (const SourceDocument& d : ticked) read.push_back(readSourceRows(*mag, d));
  }
  std::stable_sort(read.begin(), read.end(),
                   [](const SourceRows& a, const SourceRows& b) { return groupKey(a.doc) < groupKey(b.doc); });
  std::string number = req_.firstNumber;
  for (size_t i = 0; i < read.size();) {
    std::vector<const SourceRows*> group;
    const std::string key = groupKey(read[i].doc);
    for (; i < read.size() && groupKey(read[i].doc) == key; ++i) group.push_back(&read[i]);
    number = freeNumber(rt_, plan_.target, number, req_.date);
    if (number.empty()) return refuse(kDateSequence);
    planGroup(group, number);
    if (!refusal_.empty()) return refuse(std::string(kNotAllIssued) + "\xA7" + refusal_);
    number = documentNumber(std::atol(number.c_str()) + 1);
  }
  return std::move(plan_);
}

}  // namespace

SourceRows readSourceRows(dbf::WorkArea& mag, const SourceDocument& doc) {
  SourceRows s;
  s.doc = doc;
  mag.setOrder(1);
  const std::string key = doc.date.dtos() + doc.type + doc.number;
  for ((void)mag.seek(Value::text(key), true, false); !mag.eof(); mag.skip(1)) {
    if (mag.date("DATA").dtos() + mag.text("CAUS") + mag.text("NDOC") != key) break;
    const std::string letter = mag.text("RIGA");
    if (letter == "A" || letter == "R") {
      s.headAndVat.push_back(mag.recno());
      continue;
    }
    s.rows.push_back(recordOf(mag));
  }
  return s;
}

std::vector<SourceDocument> suspendedDocuments(Runtime& rt, const TransformRequest& request) {
  std::vector<SourceDocument> out;
  data::TableVisit mag(rt, "mag");
  if (!mag) return out;
  mag->setOrder(3);
  const std::string type = padRight(request.sourceType, 2);
  for (const std::string& t : {upperAscii(type), lowerAscii(type)}) {
    if (t == upperAscii(type) && !out.empty()) continue;
    for ((void)mag->seek(Value::text(t), true, false); !mag->eof() && mag->text("CAUS") == t; mag->skip(1)) {
      SourceDocument d = sourceOf(*mag);
      if (wanted(d, request)) out.push_back(std::move(d));
    }
    if (t == lowerAscii(type)) break;
  }
  for (SourceDocument& d : out) d.partyName = partyName(rt, d.partyKind, d.party);
  std::stable_sort(out.begin(), out.end(), [](const SourceDocument& a, const SourceDocument& b) {
    return a.partyKind + a.party < b.partyKind + b.party;
  });
  return out;
}

std::string freeNumber(Runtime& rt, const DocType& type, const std::string& number, Date date) {
  data::TableVisit table(rt, type.numberedInMag() ? "mag" : "mov");
  if (!table) return number;
  table->setOrder(3);
  long n = std::atol(number.c_str());
  for (;; ++n) {
    const std::string key = type.type + documentNumber(n);
    if (!table->seek(Value::text(key), true, false) || table->eof() || table->text("CAUS") + table->text("NDOC") != key)
      return documentNumber(n);
    for (; !table->eof() && table->text("CAUS") + table->text("NDOC") == key; table->skip(1))
      if (table->date("DATA") > date) return {};
  }
}

TransformPlan planTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked) {
  return Planner(rt, request).run(ticked);
}

}  // namespace kob::warehouse
