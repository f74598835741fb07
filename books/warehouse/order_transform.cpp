// Orders into delivery notes (or goods received notes): the rows of the
// ticked orders become the rows of one new document per party and payment
// code, written over the orders' own records; each order keeps a copy of its
// head row marked closed, and its rows keep their order reference, so the
// closed order still shows them. One all-or-nothing write.
#include <algorithm>

#include "books/warehouse/document_transform.h"
#include "books/warehouse/target_identity.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

// Orders with the same party kind, party and payment code go into the same new document.
std::string orderGroup(const SourceDocument& d) { return d.partyKind + d.party + d.payment; }

// records lists the orders' records in the order they were read, so changesOf can reuse them one
// by one for the new rows.
struct OrderPlan {
  std::vector<IssuedDocument> issued;
  std::vector<uint32_t> records;        // the orders' records, in reading order
  std::vector<MagRecord> closedHeads;   // copies of the orders' heads, closed
};

class OrderPlanner {
 public:
  // The VAT row's account is automatic account "005" on the sales side and "003" otherwise.
  OrderPlanner(Runtime& rt, const TransformRequest& r) : rt_(rt), req_(r), target_(docType(rt, r.targetType)) {
    vatAccount_ = automaticAccount(rt, target_.salesSide() ? "005" : "003");
  }
  common::Outcome plan(const std::vector<SourceDocument>& ticked, OrderPlan& out);

 private:
  IssuedDocument group(const std::vector<const SourceRows*>& orders, const std::string& number) const;
  Runtime& rt_;
  const TransformRequest& req_;
  DocType target_;
  std::string vatAccount_;
  // Filled by plan from the first order read; group relies on plan having filled it before it
  // runs.
  MagRecord blank_;  // every field of `mag`, empty
};

// Copies every row of the grouped orders, restamps payment, party and B reference with the new
// document, and totals debit, credit and VAT; then puts the head in front and adds a VAT row at
// the end only when the VAT total is nonzero.
IssuedDocument OrderPlanner::group(const std::vector<const SourceRows*>& orders, const std::string& number) const {
  IssuedDocument doc;
  doc.number = number;
  Cents debit, credit, vat;
  const SourceDocument& first = orders.front()->doc;
  auto identify = [&](MagRecord& r) {
    r.setDate("DATA", req_.date);
    r.setText("CAUS", target_.type);
    r.setText("NDOC", number);
    r.setText("CDOC", std::string(1, target_.cls));
  };
  for (const SourceRows* o : orders) {
    doc.sources += (doc.sources.empty() ? "" : "+") + o->doc.type + o->doc.number;
    for (MagRecord row : o->rows) {
      row.setText("CODPAG", o->doc.payment);
      row.setText("CLIFOR", o->doc.partyKind + o->doc.party);
      swapBlFt(row, targetIdentity(target_, number, req_.date, false));
      // Description rows add nothing to the totals.
      if (row.text("CONTIP") != "D") {
        debit += row.cents("DARE");
        credit += row.cents("AVERE");
        vat += row.cents("IVA");
      }
      row.setText("CAUSB", target_.type);
      row.setText("NDOCB", number);
      row.setDate("DATAB", req_.date);
      // recno 0 marks the copy as a new row; changesOf decides which stored record it overwrites.
      row.recno = 0;
      doc.rows.push_back(std::move(row));
    }
  }
  MagRecord head = blank_;
  identify(head);
  head.setText("RIGA", "A");
  head.setText("CONTIP", first.partyKind);
  head.setText("CODICE", first.party);
  head.setText("SCONTO", first.destination);
  head.setText("CODPAG", first.payment);
  head.setText("NMAGAZ", target_.store);
  // DESCR lists the source orders joined by "+", e.g. "OC000004+OC000009", cut to 40 characters.
  head.setText("DESCR", doc.sources.substr(0, 40));
  // The head takes the opposite side: on the sales side, rows crediting 100 with VAT 22 give head
  // DARE 122 and VAT row AVERE 22.
  if (target_.salesSide()) head.setCents("DARE", credit + vat);
  else head.setCents("AVERE", debit + vat);
  doc.rows.insert(doc.rows.begin(), std::move(head));
  if (vat.count() != 0) {
    MagRecord v = blank_;
    identify(v);
    v.setText("RIGA", "R");
    v.setText("CONTIP", "G");
    v.setText("CODICE", vatAccount_);
    v.setText("NMAGAZ", target_.store);
    v.setText("DESCR", first.partyKind + first.party);
    v.setCents(target_.salesSide() ? "AVERE" : "DARE", vat);
    doc.rows.push_back(std::move(v));
  }
  return doc;
}

common::Outcome OrderPlanner::plan(const std::vector<SourceDocument>& ticked, OrderPlan& out) {
  dbf::WorkArea* mag = data::openArea(rt_, "mag");
  if (!mag) return common::Outcome::refused("Archivio movimenti di magazzino non aperto.");
  std::vector<SourceRows> read;
  {
    data::TableVisit visit(mag);
    for (const SourceDocument& d : ticked) {
      SourceRows s = readSourceRows(*mag, d);
      // Reading order: the head, the rows, the VAT rows.
      out.records.push_back(d.headRecno);
      for (const MagRecord& r : s.rows) out.records.push_back(r.recno);
      for (uint32_t n : s.headAndVat)
        if (n != d.headRecno) out.records.push_back(n);
      (void)mag->goTo(d.headRecno);
      MagRecord closed = recordOf(*mag);
      closed.setText("STATUS", "*");
      out.closedHeads.push_back(std::move(closed));
      // Taken once, from the first order read, while `mag` is still open in the visit.
      if (blank_.fields.empty()) blank_ = blankRecord(*mag);
      read.push_back(std::move(s));
    }
  }
  // The stable sort brings each group's orders together while keeping their ticked order inside
  // the group.
  std::stable_sort(read.begin(), read.end(),
                   [](const SourceRows& a, const SourceRows& b) { return orderGroup(a.doc) < orderGroup(b.doc); });
  std::string number = req_.firstNumber;
  for (size_t i = 0; i < read.size();) {
    std::vector<const SourceRows*> orders;
    const std::string key = orderGroup(read[i].doc);
    for (; i < read.size() && orderGroup(read[i].doc) == key; ++i) orders.push_back(&read[i]);
    // freeNumber may move past numbers already taken; an empty result refuses the whole plan
    // before anything is written, and the next group starts one above the number used, e.g. 000010
    // then 000011.
    number = freeNumber(rt_, target_, number, req_.date);
    if (number.empty()) return common::Outcome::refused(kDateSequence);
    out.issued.push_back(group(orders, number));
    number = documentNumber(std::atol(number.c_str()) + 1);
  }
  return common::Outcome::done();
}

// New rows overwrite the orders' records in reading order, surplus new rows are appended, and
// leftover old records are erased: 5 old records with 7 new rows give 5 replaced and 2 appended,
// with 3 new rows give 3 replaced and 2 erased; the closed heads are always appended as new
// records.
data::Document changesOf(const OrderPlan& plan) {
  data::Document doc;
  size_t next = 0;
  for (const IssuedDocument& d : plan.issued)
    for (const MagRecord& row : d.rows) {
      if (next < plan.records.size()) doc.replace("mag", plan.records[next++], row.fields);
      else doc.append("mag", row.fields);
    }
  for (; next < plan.records.size(); ++next) doc.erase("mag", plan.records[next]);
  for (const MagRecord& head : plan.closedHeads) doc.append("mag", head.fields);
  return doc;
}

}  // namespace

TransformResult runOrderTransform(Runtime& rt, const TransformRequest& request,
                                  const std::vector<SourceDocument>& ticked) {
  TransformResult result;
  OrderPlan plan;
  static_cast<common::Outcome&>(result) = OrderPlanner(rt, request).plan(ticked, plan);
  // A refused plan or one with no documents returns without writing anything.
  if (!result.ok() || plan.issued.empty()) return result;
  data::WriterOptions options;
  // Whole tables are locked without asking the user, with lockSeconds set to 2.
  options.lockWholeTables = true;
  options.askOnLock = false;
  options.lockSeconds = 2;
  const data::WriteOutcome out = data::DocumentWriter(rt, options).write(changesOf(plan));
  if (!out.ok()) {
    static_cast<common::Outcome&>(result) = common::Outcome::of(out);
    return result;
  }
  // first and last are the first and last numbers issued, so when freeNumber skipped numbers the
  // count can be less than the range they span.
  result.first = plan.issued.front().number;
  result.last = plan.issued.back().number;
  result.count = static_cast<int>(plan.issued.size());
  result.message = "Operazione terminata correttamente\xA7\xA7Sono stati emessi documenti\xA7" + request.targetType +
                   " dal n. " + result.first + " al n. " + result.last + "\xA7\xA7per un totale di n. " +
                   std::to_string(result.count) + " documenti.";
  return result;
}

}  // namespace kob::warehouse
