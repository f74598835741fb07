#include "books/warehouse/invoice_congruence.h"

#include <cstdio>
#include <map>

#include "books/warehouse/mag_record.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

std::string amount10(Cents c) { return formatFixed(c.amount(), 10, 2); }

// The rows of the document `key` (type + number + date) of an open table, in
// row order.
std::vector<MagRecord> documentRows(Runtime& rt, const char* alias, const std::string& key) {
  std::vector<MagRecord> rows;
  data::TableVisit t(rt, alias);
  if (!t || key.size() < 16) return rows;
  const std::string byDate = key.substr(8) + key.substr(0, 8);
  t->setOrder(1);
  for ((void)t->seek(Value::text(byDate), true, false); !t->eof(); t->skip(1)) {
    if (t->date("DATA").dtos() + t->text("CAUS") + t->text("NDOC") != byDate) break;
    rows.push_back(recordOf(*t));
  }
  return rows;
}

const MagRecord* firstOf(const std::vector<MagRecord>& rows, const char* letter) {
  for (const MagRecord& r : rows)
    if (r.text("RIGA") == letter) return &r;
  return nullptr;
}

Cents totalOf(const MagRecord& r) { return r.cents("DARE") + r.cents("AVERE"); }

// The journal head of type + number, or nothing.
std::string journalKey(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return {};
  mov->setOrder(3);
  if (!mov->seek(Value::text(type + number), true, false) || mov->eof() || mov->text("CAUS") + mov->text("NDOC") != type + number)
    return {};
  return mov->text("CAUS") + mov->text("NDOC") + mov->date("DATA").dtos();
}

// The missing range of numbers from `expected` to `found` - 1.
std::string missingRange(const std::string& type, long expected, long found) {
  return "NON TROVATI IN ARCHIVIO MOVIMENTI MAGAZZINO I DOCUMENTI DA " + type + documentNumber(expected) + " A " + type +
         documentNumber(found - 1);
}

}  // namespace

std::vector<std::string> documentDifferences(Runtime& rt, const std::string& key) {
  std::vector<std::string> out;
  const std::vector<MagRecord> mag = documentRows(rt, "mag", key);
  const std::string journal = journalKey(rt, key.substr(0, 2), key.substr(2, 6));
  const std::vector<MagRecord> mov = documentRows(rt, "mov", journal.empty() ? key : journal);
  const MagRecord* mh = firstOf(mag, "A");
  const MagRecord* jh = firstOf(mov, "A");
  if (!mh || !jh) return out;
  const std::string shown = key.substr(0, 8);
  const std::string magParty = mh->text("CONTIP") + mh->text("CODICE"), movParty = jh->text("CONTIP") + jh->text("CODICE");
  if (magParty != movParty)
    out.push_back(shown + " : INTESTATARIO FATTURA DIFFERENTE - Mag: " + magParty + "  Mov: " + movParty);
  if (totalOf(*mh) != totalOf(*jh))
    out.push_back(shown + " : TOTALE FATTURA NON COINCIDENTE  - Mag: " + amount10(totalOf(*mh)) + "  Mov: " +
                  amount10(totalOf(*jh)));
  if (const MagRecord* mv = firstOf(mag, "R")) {
    const MagRecord* jv = firstOf(mov, "R");
    if (!jv)
      out.push_back(shown + " : RIGA IVA MANCANTE IN CONTABILITA'");
    else if (totalOf(*mv) != totalOf(*jv))
      out.push_back(shown + " : IMPOSTA IVA NON COINCIDENTE  - Mag: " + amount10(totalOf(*mv)) + "  Mov: " +
                    amount10(totalOf(*jv)));
  }
  return out;
}

common::Outcome copyToJournal(Runtime& rt, const std::string& key) {
  const std::vector<MagRecord> rows = documentRows(rt, "mag", key);
  const MagRecord* head = firstOf(rows, "A");
  if (!head) return common::Outcome::refused("Documento " + key.substr(0, 8) + " non trovato.");
  const bool sales = head->text("CDOC") == "V";
  const std::string party = head->text("CONTIP") + head->text("CODICE");
  std::map<std::string, MagRecord> totals;
  std::vector<std::string> order;
  for (MagRecord r : rows) {
    if (r.text("CONTIP") == "D" || r.text("RIGA") == "D") continue;
    if (r.text("CONTIP") == "M") {
      const std::string account = articleCounterpart(rt, r.text("CODICE"), sales);
      if (trimmed(account).empty())
        return common::Outcome::refused("Documento " + key.substr(0, 8) + ": " + noCounterpart(r.text("CODICE"), sales));
      r.setText("CODICE", account);
      r.setText("CONTIP", "G");
      r.setText("SCONTO", std::string(6, ' '));
    }
    r.setText("DESCR", r.text("RIGA") == "A" ? head->text("DESCR") : party);
    const std::string k = r.text("RIGA") + r.text("CONTIP") + r.text("CODICE") + r.text("ALIQUO");
    auto [it, fresh] = totals.try_emplace(k, r);
    if (fresh) {
      order.push_back(k);
      continue;
    }
    it->second.setCents("DARE", it->second.cents("DARE") + r.cents("DARE"));
    it->second.setCents("AVERE", it->second.cents("AVERE") + r.cents("AVERE"));
    it->second.set("IVA", Value::number((it->second.cents("IVA") + r.cents("IVA")).amount(), 9, 2));
  }
  data::Document doc;
  for (const std::string& k : order) doc.append("mov", common::fieldValues(journalOf(totals.at(k))));
  data::WriterOptions options;
  options.lockWholeTables = true;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

void checkInvoiceType(Runtime& rt, const std::string& type, CongruenceReport& report) {
  std::vector<std::string> keys;
  {
    data::TableVisit mag(rt, "mag");
    if (!mag) return;
    mag->setOrder(3);
    for ((void)mag->seek(Value::text(type), true, false); !mag->eof() && mag->text("CAUS") == type; mag->skip(1))
      keys.push_back(mag->text("CAUS") + mag->text("NDOC") + mag->date("DATA").dtos());
  }
  long expected = 1;
  for (const std::string& key : keys) {
    const long number = std::atol(key.substr(2, 6).c_str());
    if (number < expected) {
      report.lines.push_back("NUMERO RIPETUTO IN ARCHIVIO MOVIMENTI MAGAZZINO: DOCUMENTO " + key.substr(0, 8) +
                             " DEL " + key.substr(14, 2) + "/" + key.substr(12, 2) + "/" + key.substr(8, 4));
      continue;
    }
    if (number != expected) report.lines.push_back(missingRange(type, expected, number));
    expected = number + 1;
    if (!journalKey(rt, type, key.substr(2, 6)).empty()) {
      for (std::string& line : documentDifferences(rt, key)) report.lines.push_back(std::move(line));
      continue;
    }
    report.lines.push_back("NON TROVATO IN ARCHIVIO MOVIMENTI CONTABILI IL DOCUMENTO " + key.substr(0, 8));
    const common::Outcome written = copyToJournal(rt, key);
    if (!written.ok()) {
      static_cast<common::Outcome&>(report) = written;
      return;
    }
  }
}

}  // namespace kob::warehouse
