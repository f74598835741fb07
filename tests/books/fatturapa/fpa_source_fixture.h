// A sale of 1,000 + 22% VAT from a company in Milan to one in Turin, the
// source the builder tests change case by case, and the document written
// from it with the writer's problems.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_writer.h"
#include "platform/xml/xml_tree.h"

namespace kob::fatturapa::test {

// The only row debits 1,000 with VAT code "22" and 220 of VAT, so total and form amount are both
// 1220 = 1000 + 220. A case that adds or changes rows must set the total again, as the fund cases
// do with 1268.8.
inline FpaSource source() {
  FpaSource s;
  s.company.name = "Rossi Impianti";
  s.company.nameMore = "S.r.l.";
  s.company.street = "Via Roma 1";
  s.company.zip = "20121";
  s.company.town = "Milano";
  s.company.province = "MI";
  s.company.vat = "01234567890";
  s.company.withholdingReason = "A";
  s.party.kind = "G";
  s.party.name = "Bianchi S.p.A.";
  s.party.street = "Corso Italia 10";
  s.party.zip = "10121";
  s.party.town = "Torino";
  s.party.province = "TO";
  s.party.nation = "IT";
  s.party.countryCode = "IT";
  s.party.vat = "09876543210";
  s.party.recipientCode = "ABC1234";
  s.form.docType = "TD01";
  s.form.progressive = "00007";
  s.document.type = "FV";
  s.document.number = "000012";
  s.document.date = Date::fromYmd(2026, 3, 10);
  s.document.currentYear = 2026;
  SourceRow r;
  r.journal.kind = common::PartyKind::Account;
  r.accountName = "Consulenza";
  r.journal.debit = Cents::of(1000);
  r.journal.vatCode = "22";
  r.vatRate = 22;
  r.journal.vat = Cents::of(220);
  s.document.rows = {r};
  s.document.total = 1220;
  s.form.amount = 1220;
  return s;
}

// The builder's and the writer's problems are collected in one list, beside the XML text and the
// document parsed from it.
struct Written {
  std::vector<std::string> problems;
  std::string xml;
  xml::Document doc;
  // Each problem is followed by "|", so {"a", "b"} gives "a|b|" and no problems give an empty
  // string.
  std::string all() const {
    std::string out;
    for (const std::string& p : problems) out += p + "|";
    return out;
  }
  // Reads the text of the first node the XPath selects.
  std::string at(const char* xpath) const { return doc.select_node(xpath).node().text().get(); }
  bool has(const char* xpath) const { return doc.select_node(xpath); }
};

// Both the builder and the writer append to the same problems vector, so its entries run in call
// order. If the XML fails to parse, the failure is fatal and write returns early, leaving doc
// unloaded.
inline void write(const FpaSource& s, Written& w) {
  w.xml = FpaWriter::write(FpaBuilder::build(s, w.problems), w.problems);
  ASSERT_TRUE(w.doc.load_string(w.xml.c_str()));
}

}  // namespace kob::fatturapa::test
