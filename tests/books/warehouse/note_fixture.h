// Delivery notes and their deferred invoicing for the tests of note
// numbers: the warehouse tables open, one article, helpers that store notes
// and invoices of one row as rows of `mag`, store transport data, invoice
// notes through the deferred invoicing and list the live transport data.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "books/warehouse/document_transform.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {

class NoteFixture : public WarehouseTest {
 protected:
  void SetUp() override {
    openWarehouse();
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("400101")},
                       {"CPARTA", txt("500101")}, {"UM", txt("PZ")}});
  }

  static std::string six(int n) { return documentNumber(n); }
  static Date noteDay(int number) { return day(1 + (number - 1) / 28, 1 + (number - 1) % 28); }
  static bool salesSide(char cls) { return cls == 'S' || cls == 'V'; }

  // A document of one article row of 10,00: a note's row names the note
  // itself, an invoice's row the note `noteType` + `note` of `noteDate`.
  void storeDocument(const std::string& type, char cls, const std::string& number, Date date,
                     const std::string& noteType, const std::string& note, Date noteDate) {
    const bool sales = salesSide(cls);
    const std::string kind = sales ? "C" : "F";
    appendAsIs("mag", {{"DATA", Value::date(date)}, {"CAUS", txt(type)}, {"NDOC", txt(number)},
                       {"CDOC", txt(std::string(1, cls))}, {"RIGA", txt("A")}, {"CONTIP", txt(kind)},
                       {"CODICE", txt("000001")}, {sales ? "DARE" : "AVERE", num(10)}});
    appendAsIs("mag", {{"DATA", Value::date(date)}, {"CAUS", txt(type)}, {"NDOC", txt(number)},
                       {"CDOC", txt(std::string(1, cls))}, {"RIGA", txt(sales ? "J" : "I")}, {"CONTIP", txt("M")},
                       {"CODICE", txt("ART1")}, {"QUANT", num(1)}, {sales ? "AVERE" : "DARE", num(10)},
                       {"CLIFOR", txt(kind + "000001")}, {"CAUSB", txt(noteType)}, {"NDOCB", txt(note)},
                       {"DATAB", Value::date(noteDate)}});
  }
  void storeNote(const std::string& type, char cls, const std::string& number, Date date) {
    storeDocument(type, cls, number, date, type, number, date);
  }
  void storeTransport(const std::string& type, const std::string& number, const std::string& carrier) {
    appendAsIs("trs", {{"CAUS", txt(type)}, {"NDOC", txt(number)}, {"NCOLLI", num(1)}, {"VETTORE", txt(carrier)}});
  }

  // The deferred invoicing of the notes of `type` numbered `numbers`, dated
  // from `from` on, into invoices of 30 June.
  void invoice(const std::string& type, const std::vector<std::string>& numbers, Date from = day(1, 1)) {
    const bool sales = docType(rt, type).cls == 'S';
    TransformRequest r;
    r.sourceType = type;
    r.from = from;
    r.to = day(12, 31);
    r.targetType = sales ? "V " : "A ";
    r.firstNumber = "000001";
    r.date = day(6, 30);
    r.partyKind = sales ? "C" : "F";
    std::vector<SourceDocument> ticked;
    for (const SourceDocument& d : suspendedDocuments(rt, r))
      if (std::find(numbers.begin(), numbers.end(), d.number) != numbers.end()) ticked.push_back(d);
    ASSERT_EQ(ticked.size(), numbers.size());
    const TransformResult out = runTransform(rt, r, ticked);
    ASSERT_TRUE(out.ok()) << out.message;
  }

  // The live records of `trs` as "type number carrier".
  std::set<std::string> transports() {
    std::set<std::string> out;
    dbf::WorkArea& t = area("trs");
    t.setOrder(1);
    for (t.goTop(); !t.eof(); t.skip(1))
      if (!t.deleted()) out.insert(t.text("CAUS") + t.text("NDOC") + " " + trimmed(t.text("VETTORE")));
    return out;
  }
};

}  // namespace kob::warehouse::test
