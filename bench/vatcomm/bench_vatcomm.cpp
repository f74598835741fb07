// The invoice-data communication of a year of 100,000 invoices (one VAT
// row each, half sales and half purchases) with 5,000 foreign
// counterparts: the VAT rows read through the table engine and totalled
// (DfJournal::rows), the counterparts looked up and the files built
// (DatiFattura::build, nothing stored), against a plain C++ program doing
// the same work: the same rows of `mov` read through the table engine
// (opened shared, as the program opens it, and beside it exclusive), the
// counterparts read from `ana`, the rows grouped per counterpart and
// invoice in std::maps and comparable XML written with libxml2's
// xmlTextWriter (a block per counterpart with its identifiers and address,
// one per invoice with its summary). Run at two sizes (20,000 and 100,000
// invoices). Ends with `ratio:` lines.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>
#include <unistd.h>

#include <cmath>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/time_collector.h"
#include "books/vatcomm/df_journal.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

// Builds a Bench for each size whose constructor fills tabe, studio, com, ana and mov in a
// temporary folder and leaves them open. main checks one communication and both plain passes, then
// registers and runs three cases under that size. communication and plainPass share the runtime's
// work areas, and each reopens mov and ana with the sharing it needs through reopen, so the order
// of the cases does not matter. The plain pass reads ana into a map of parties, groups mov's VAT
// rows per counterpart and writes one XML document per side with writeSide. It returns a count of
// counterparts that main checks against kParties.
constexpr int kParties = 5000;
// Each size is a count of invoices, and so of mov rows; the ratio names carry it.
constexpr int kSizes[] = {20000, 100000};

// Registered as COMMONDATAPATH: the default path, a slash and the argument, with nothing after the
// slash when the argument is not text.
Value commonPath(Runtime& rt, Args& a) {
  return Value::text(rt.settings().defaultPath + "/" + (a[0].isText() ? a[0].textCopy() : std::string()));
}

struct Bench {
  Runtime rt;
  // Declared before folder, so it is set before folder's constructor runs.
  const int invoiceCount;
  kob::benchmarks::TableFolder folder;

  explicit Bench(int invoices) : invoiceCount(invoices), folder(rt, "vatcomm" + std::to_string(invoices), "2026") {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    rt.functions().add("COMMONDATAPATH", commonPath);
    // mov is opened exclusive for filling, the other four shared; none is closed, so tabe, studio
    // and com stay open as opened here.
    data::netAprFile(rt, "tabe\xA7studio\xA7" "com\xA7" "ana\xA7*mov");
    fill();
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  void record(const char* alias, std::initializer_list<std::pair<const char*, Value>> fields) {
    dbf::WorkArea& a = area(alias);
    a.append(false);
    for (const auto& [f, v] : fields) put(a, f, v);
  }

  void fill() {
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("002")}, {"DESCR", Value::text("01234567897")}});
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("001")}, {"DESCR", Value::text("VIA ROMA 1")},
                    {"FILLER", Value::text("F205  20100")}});
    record("com", {{"CODICE", Value::text("F205")}, {"COMUNE", Value::text("MILANO")}, {"PROVINCIA", Value::text("MI")}});
    // Z110 is the CODCOM of every ana record below, so each party finds this record, with country
    // FR.
    record("com", {{"CODICE", Value::text("Z110")}, {"COMUNE", Value::text("FRANCIA")}, {"CODNAZ", Value::text("FR")}});
    char code[8];
    // kParties customers and kParties suppliers on the same codes: 10,000 ana records.
    for (int i = 0; i < kParties; ++i)
      for (const char* kind : {"C", "F"}) {
        std::snprintf(code, sizeof code, "%06d", i + 1);
        record("ana", {{"TIPO", Value::text(kind)}, {"CODICE", Value::text(code)},
                       {"RAGSOC", Value::text(std::string("CONTROPARTE ") + code)}, {"INDIRI", Value::text("RUE 1")},
                       {"LOCALITA", Value::text("PARIS")}, {"CODCOM", Value::text("Z110")}, {"NAZION", Value::text("FR")},
                       {"PARIVA", Value::text(std::string("12345") + code)}});
      }
    // The reference tables are committed before mov is filled; mov is committed once after its
    // loop.
    area("tabe").commit();
    area("com").commit();
    area("ana").commit();
    dbf::WorkArea& m = area("mov");
    char number[8];
    for (int i = 0; i < invoiceCount; ++i) {
      // Even i are sales (row J, amount in AVERE), odd i purchases (row I, amount in DARE).
      // kParties is even, so i % kParties + 1 is odd on sales and even on purchases: i = 0 names
      // C000001, i = 1 F000002, i = 5000 C000001 again.
      const bool sale = i % 2 == 0;
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      std::snprintf(code, sizeof code, "%06d", i % kParties + 1);
      const double a = 100.0 + (i % 997);
      m.append(false);
      // Months spread evenly: with 20,000 invoices, i = 19999 gives 1 + 239988 / 20000 = 12; days
      // cycle from 1 to 28.
      put(m, "DATA", Value::date(Date::fromYmd(2026, 1 + (i * 12) / invoiceCount, 1 + i % 28)));
      put(m, "CAUS", Value::text(sale ? "V " : "A "));
      put(m, "CDOC", Value::text(sale ? "V" : "A"));
      put(m, "NDOC", Value::text(number));
      put(m, "RIGA", Value::text(sale ? "J" : "I"));
      put(m, "CONTIP", Value::text("G"));
      put(m, "CODICE", Value::text("600101"));
      put(m, sale ? "AVERE" : "DARE", Value::number(a, 12, 2));
      put(m, "IVA", Value::number(a * 0.22, 9, 2));
      put(m, "ALIQUO", Value::text(" 22  "));
      put(m, "DESCR", Value::text(std::string(sale ? "C" : "F") + code));
    }
    m.commit();
  }

  // The communication reads the tables opened as the program opens them: shared.
  size_t communication() {
    // Reopened shared whatever a previous plain pass left, exclusive or not.
    reopen("mov", false);
    reopen("ana", false);
    vatcomm::DfJournal journal(rt);
    const std::vector<vatcomm::DftRow> rows = journal.rows(2026, 1, 12);
    vatcomm::DfSources sources = journal.sources(2026, '1', true, {});
    // Each side's files start at progressive 1 on every run.
    sources.firstProgressive = [](char) { return 1; };
    const vatcomm::DfResult r = vatcomm::DatiFattura::build(rows, journal.company(), 2026, '1', sources);
    size_t bytes = 0;
    // The total size of all files; a refused result returns 0, which main reads as failure.
    for (const vatcomm::DfFile& f : r.files) bytes += f.xml.size();
    if (!r.ok()) problem = r.message;
    return r.ok() ? bytes : 0;
  }

  std::string problem;  // why the communication was refused

  // One invoice's VAT row as the plain program keeps it.
  struct PlainRow {
    std::string date, number;
    long long taxable = 0, tax = 0;  // cents
  };
  struct PlainParty {
    std::string name, street, town, country, vat;
  };

  static std::string trimmed(const std::string& t) { return std::string(trimRight(t)); }
  // Amounts are kept as whole cents: 123.45 becomes 12345.
  static long long cents(double v) { return std::llround(v * 100); }
  static std::string amount(long long c) {
    char b[32];
    // The sign apart, then the absolute value's units and two-digit cents: -12345 prints -123.45,
    // 5 prints 0.05.
    std::snprintf(b, sizeof b, "%s%lld.%02lld", c < 0 ? "-" : "", std::llabs(c) / 100, std::llabs(c) % 100);
    return b;
  }

  // Opens `alias` again, shared or exclusive.
  dbf::WorkArea& reopen(const char* alias, bool exclusive) {
    dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
    // Closes the alias's area first when it is open, so the table is not open twice. Callers must
    // use the returned area, not one found before.
    if (dbf::WorkArea* open = areas.find(alias)) areas.close(open->number());
    data::netAprFile(rt, exclusive ? std::string("*") + alias : std::string(alias));
    return area(alias);
  }

  std::map<std::string, PlainParty> plainParties(bool exclusive) {
    dbf::WorkArea& a = reopen("ana", exclusive);
    const int tipo = a.fieldPos("TIPO") - 1, codice = a.fieldPos("CODICE") - 1, ragsoc = a.fieldPos("RAGSOC") - 1,
              indiri = a.fieldPos("INDIRI") - 1, localita = a.fieldPos("LOCALITA") - 1, nazion = a.fieldPos("NAZION") - 1,
              pariva = a.fieldPos("PARIVA") - 1;
    std::map<std::string, PlainParty> parties;
    // Keyed by TIPO then CODICE, e.g. C000001; a later record with the same key replaces the
    // earlier. Every field but NAZION is right-trimmed.
    for (a.goTop(); !a.eof(); a.skip(1))
      parties[a.get(tipo).textCopy() + a.get(codice).textCopy()] =
          PlainParty{trimmed(a.get(ragsoc).textCopy()), trimmed(a.get(indiri).textCopy()),
                     trimmed(a.get(localita).textCopy()), a.get(nazion).textCopy(), trimmed(a.get(pariva).textCopy())};
    return parties;
  }

  static void leaf(xmlTextWriterPtr w, const char* name, const std::string& text) {
    xmlTextWriterWriteElement(w, BAD_CAST name, BAD_CAST text.c_str());
  }

  static void writeParty(xmlTextWriterPtr w, const PlainParty& p) {
    xmlTextWriterStartElement(w, BAD_CAST "IdentificativiFiscali");
    xmlTextWriterStartElement(w, BAD_CAST "IdFiscaleIVA");
    leaf(w, "IdPaese", p.country);
    leaf(w, "IdCodice", p.vat);
    xmlTextWriterEndElement(w);
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, BAD_CAST "AltriDatiIdentificativi");
    leaf(w, "Denominazione", p.name);
    xmlTextWriterStartElement(w, BAD_CAST "Sede");
    leaf(w, "Indirizzo", p.street);
    // fill gives ana no postal code, so one fixed value is written for all.
    leaf(w, "CAP", "00000");
    leaf(w, "Comune", p.town);
    leaf(w, "Nazione", p.country);
    xmlTextWriterEndElement(w);
    xmlTextWriterEndElement(w);
  }

  static void writeInvoice(xmlTextWriterPtr w, const char* body, const PlainRow& r) {
    xmlTextWriterStartElement(w, BAD_CAST body);
    xmlTextWriterStartElement(w, BAD_CAST "DatiGenerali");
    // A negative taxable is written as TD04, anything else as TD01.
    leaf(w, "TipoDocumento", r.taxable < 0 ? "TD04" : "TD01");
    leaf(w, "Data", r.date);
    leaf(w, "Numero", r.number);
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, BAD_CAST "DatiRiepilogo");
    leaf(w, "ImponibileImporto", amount(r.taxable));
    xmlTextWriterStartElement(w, BAD_CAST "DatiIVA");
    leaf(w, "Imposta", amount(r.tax));
    // Rate and chargeability are fixed; every row fill writes is at 22.
    leaf(w, "Aliquota", "22.00");
    xmlTextWriterEndElement(w);
    leaf(w, "EsigibilitaIVA", "I");
    xmlTextWriterEndElement(w);
    xmlTextWriterEndElement(w);
  }

  // The XML of one side ('C' sales, 'F' purchases); its size in bytes.
  static size_t writeSide(char side, const std::map<std::string, std::vector<PlainRow>>& rows,
                          const std::map<std::string, PlainParty>& parties) {
    xmlBufferPtr buffer = xmlBufferCreate();
    // The writer writes into buffer, which must outlive it; the buffer is freed only after its
    // length is read.
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", "yes");
    xmlTextWriterStartElement(w, BAD_CAST "DatiFattura");
    xmlTextWriterStartElement(w, BAD_CAST(side == 'C' ? "DTE" : "DTR"));
    const char* counterpart = side == 'C' ? "CessionarioCommittenteDTE" : "CedentePrestatoreDTR";
    const char* body = side == 'C' ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR";
    for (const auto& [key, list] : rows) {
      // rows holds both sides; each key begins with its kind letter, so a side keeps only its own
      // counterparts, in key order.
      if (key[0] != side) continue;
      xmlTextWriterStartElement(w, BAD_CAST counterpart);
      auto p = parties.find(key);
      // A counterpart missing from ana still gets a block, with empty identifiers and address.
      writeParty(w, p == parties.end() ? PlainParty{} : p->second);
      for (const PlainRow& r : list) writeInvoice(w, body, r);
      xmlTextWriterEndElement(w);
    }
    // Ending the document closes the two open root elements, and freeing the writer flushes it, so
    // the length read below covers the whole document.
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    const size_t bytes = static_cast<size_t>(xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return bytes;
  }

  // The plain program: rows read, grouped per counterpart, XML written.
  // Returns the number of counterparts met (0 when no XML came out).
  size_t plainPass(bool exclusive) {
    const std::map<std::string, PlainParty> parties = plainParties(exclusive);
    dbf::WorkArea& m = reopen("mov", exclusive);
    const int riga = m.fieldPos("RIGA") - 1, descr = m.fieldPos("DESCR") - 1, dare = m.fieldPos("DARE") - 1,
              avere = m.fieldPos("AVERE") - 1, iva = m.fieldPos("IVA") - 1, date = m.fieldPos("DATA") - 1,
              ndoc = m.fieldPos("NDOC") - 1;
    std::map<std::string, std::vector<PlainRow>> rows;
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      const std::string letter = m.get(riga).textCopy();
      if (letter != "I" && letter != "J") continue;
      const std::string d = m.get(descr).textCopy();
      // The party's kind: C (customer) on sales, F (supplier) on purchases.
      const std::string key = (letter == "J" ? "C" : "F") + d.substr(1, 6);
      // DESCR's six digits after its letter (C000001 gives 000001) joined to the kind derived from
      // RIGA, matching the keys plainParties builds.
      rows[key].push_back(PlainRow{m.get(date).asDate().dtos(), trimmed(m.get(ndoc).textCopy()),
                                   cents(m.get(dare).asNumber() + m.get(avere).asNumber()), cents(m.get(iva).asNumber())});
    }
    std::set<std::string> counterparts;
    // Codes without the kind letter: sales use odd codes and purchases even ones, so 2,500 of each
    // give the 5,000 main expects.
    for (const auto& [key, list] : rows) counterparts.insert(key.substr(1));
    const size_t bytes = writeSide('C', rows, parties) + writeSide('F', rows, parties);
    // Both sides empty gives 0 bytes, and so a return of 0, which main reads as failure.
    return bytes > 0 ? counterparts.size() : 0;
  }
};

Bench* bench = nullptr;

void BM_invoice_data(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->communication());
}
void BM_reference_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(false));
}
void BM_reference_exclusive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(true));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kob::benchmarks::TimeCollector collector;
  for (const int size : kSizes) {
    Bench b(size);
    bench = &b;
    // A size whose work fails is reported and ends the program before anything is timed.
    const size_t bytes = b.communication(), parties = b.plainPass(false), exclusive = b.plainPass(true);
    if (bytes == 0 || parties != kParties || exclusive != kParties) {  // sales on odd codes, purchases on even ones
      std::fprintf(stderr, "bench_vatcomm: la prova iniziale non \xE8 riuscita (%zu byte, %zu controparti) %s\n", bytes,
                   parties, b.problem.c_str());
      return 1;
    }
    const std::string n = "/" + std::to_string(size);
    // Each name ends in /size, so the ratio lines below can find it in the collector.
    benchmark::RegisterBenchmark(("BM_invoice_data" + n).c_str(), BM_invoice_data)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_shared" + n).c_str(), BM_reference_shared)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_exclusive" + n).c_str(), BM_reference_exclusive)
        ->Unit(benchmark::kMillisecond);
    // This size's cases are run and cleared before b, and its folder, go out of scope.
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::ClearRegisteredBenchmarks();
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int size : kSizes) {
    const std::string n = "/" + std::to_string(size), rows = " (" + std::to_string(size) + " invoices)";
    collector.printRatio("invoice-data communication" + rows, "BM_invoice_data" + n, "BM_reference_shared" + n);
    collector.printRatio("invoice-data communication over the exclusive pass" + rows, "BM_invoice_data" + n,
                         "BM_reference_exclusive" + n);
  }
  // The smaller size's time divides the larger; when it is 0 the figure line is skipped.
  const double small = collector.wall("BM_invoice_data/20000"), large = collector.wall("BM_invoice_data/100000");
  if (small > 0) std::printf("figure: growth from 20,000 to 100,000 invoices %.2f\n", large / small);
  return 0;
}
