// The printed model of a settlement communication and the register's print.
#include "books/vatcomm/ivp_print.h"

#include "books/common/data_paths.h"
#include "books/vat/ivp_file.h"
#include "books/vat/liq_period.h"
#include "books/vatcomm/tax_folders.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/report/report_functions.h"

namespace kob::vatcomm {
namespace {

// The text of the first element whose local name is `name`; "" when none.
std::string printedElement(const xml::Document& doc, const char* name) {
  // The namespace prefix is ignored, so "iv:AnnoImposta" matches "AnnoImposta".
  const xml::Node found = doc.find_node([name](const xml::Node& n) {
    const std::string full = n.name();
    const size_t colon = full.find(':');
    return (colon == std::string::npos ? full : full.substr(colon + 1)) == name;
  });
  return found ? std::string(found.child_value()) : std::string();
}

// Labels are padded to 44 columns so the values line up.
std::string printedLabel(const std::string& text, size_t width = 44) { return padRight(text, width); }

// Right-aligns an amount in 16 columns; a longer amount is kept whole.
std::string printedAmount(Cents c) {
  const std::string t = c.italian();
  return std::string(t.size() < 16 ? 16 - t.size() : 0, ' ') + t;
}

// "31122017" becomes "31/12/2017"; any text not 8 characters long, including an empty one, is kept
// unchanged.
std::string commitmentDate(const std::string& ddmmyyyy) {
  if (ddmmyyyy.size() != 8) return ddmmyyyy;
  return ddmmyyyy.substr(0, 2) + "/" + ddmmyyyy.substr(2, 2) + "/" + ddmmyyyy.substr(4);
}

std::vector<std::string> moduleLines(const std::string& fiscalCode, const vat::IvpModule& m) {
  const std::string n = std::to_string(m.number);
  // The module number is padded to two digits, so 5 prints as "05".
  std::vector<std::string> l{"QUADRO VP - LIQUIDAZIONI PERIODICHE IVA - MODULO N. " + std::string(n.size() < 2 ? "0" : "") + n,
                             "",
                             printedLabel("Codice fiscale") + fiscalCode,
                             printedLabel(m.quarter ? "VP1 Trimestre" : "VP1 Mese") + std::to_string(m.period),
                             printedLabel("Eventi eccezionali") + m.events,
                             ""};
  const std::pair<const char*, Cents> amounts[] = {
      {"VP2 Totale operazioni attive", m.active},      {"VP3 Totale operazioni passive", m.passive},
      {"VP4 Iva esigibile", m.chargeable},              {"VP5 Iva detratta", m.deducted},
      {"VP6 Iva dovuta / a credito", m.balance},        {"VP7 Debito periodo precedente", m.previousDebt},
      {"VP8 Credito periodo precedente", m.previousCredit}, {"VP9 Credito anno precedente", m.previousYearCredit},
      {"VP10 Versamenti auto UE", m.autoEu},            {"VP11 Crediti d'imposta", m.taxCredits},
      {"VP12 Interessi dovuti", m.interest},            {"VP13 Acconto dovuto", m.advance}};
  for (const auto& [name, amount] : amounts) l.push_back(printedLabel(name) + printedAmount(amount));
  l.push_back(printedLabel("VP13 Metodo") + m.method);
  // VP14 prints only when finalAmount() says so; a negative amount prints as a positive value
  // under the credit label.
  if (m.finalAmount())
    l.push_back(printedLabel(m.amount.count() >= 0 ? "VP14 Importo da versare" : "VP14 Importo a credito") +
                printedAmount(m.amount.count() >= 0 ? m.amount : -m.amount));
  return l;
}

}  // namespace

std::vector<IvpPage> IvpPrint::modelPages(const LiqRecord& r) const {
  xml::Document doc;
  // An unparsable file or one without modules gives no pages, which model() turns into a refusal.
  if (!xml::parseUtf8(doc, r.xml.c_str())) return {};
  const std::vector<vat::IvpModule> modules = vat::readModules(r.xml);
  if (modules.empty()) return {};
  const std::string year = printedElement(doc, "AnnoImposta");
  // The last two characters of the year choose the images, so "2017" gives "ivp17" inside the
  // "ivp17/" folder.
  const std::string yy = year.size() >= 2 ? year.substr(year.size() - 2) : year;
  const std::string images = common::DataPaths(rt_).common("ivp17/") + "ivp" + yy;
  const std::string fiscalCode = printedElement(doc, "CodiceFiscale");
  std::vector<IvpPage> pages;
  // A front page from the header elements, then one page per module.
  pages.push_back({"ivp17_1", images + "_1.jpg",
                   {"COMUNICAZIONE LIQUIDAZIONI PERIODICHE IVA - ANNO " + year, "",
                    printedLabel("Codice fiscale") + fiscalCode, printedLabel("Anno d'imposta") + year,
                    printedLabel("Partita IVA") + printedElement(doc, "PartitaIVA"),
                    printedLabel("Codice fiscale del dichiarante") + printedElement(doc, "CFDichiarante"),
                    printedLabel("Codice carica") + printedElement(doc, "CodiceCaricaDichiarante"), "",
                    printedLabel("Codice fiscale dell'intermediario") + printedElement(doc, "CFIntermediario"),
                    printedLabel("Impegno a presentare in via telematica") + printedElement(doc, "ImpegnoPresentazione"),
                    printedLabel("Data dell'impegno") + commitmentDate(printedElement(doc, "DataImpegno")), "",
                    printedLabel("Identificativo della comunicazione") + r.key}});
  for (const vat::IvpModule& m : modules) pages.push_back({"ivp17_2", images + "_2.jpg", moduleLines(fiscalCode, m)});
  return pages;
}

common::Outcome IvpPrint::model(const LiqRecord& r) const {
  const std::vector<IvpPage> pages = modelPages(r);
  if (pages.empty()) return common::Outcome::refused("La comunicazione registrata non \xE8 leggibile:\nla stampa non pu\xF2 essere prodotta.");
  // The folders are made sure of before printing into them; a refusal there is returned unchanged.
  if (common::Outcome o = TaxFolders(rt_).ensure(); !o.ok()) return o;
  return print(pages, TaxFolders(rt_).base() + r.name);
}

// A single page with one line per record, each with its period, key, date, name and the receipt
// and signature marks.
common::Outcome IvpPrint::registerOf(const std::vector<LiqRecord>& records, bool quarterly) const {
  IvpPage page{"regivp7", "", {}};
  for (const LiqRecord& r : records) {
    const std::optional<vat::LiqPeriod> p = vat::liqPeriodOf(r.key, r.xml);
    // A record whose period cannot be read is named as period 0 of the register's own periodicity.
    page.lines.push_back(vat::liqPeriodName(p.value_or(vat::LiqPeriod{0, quarterly})) + "  " + r.key + "  " +
                         padRight(r.date, 10) + "  " + padRight(r.name, 30) + "  " + (r.receipt.empty() ? " " : "I") +
                         "  " + (r.signedFile.empty() ? " " : "F"));
  }
  // An empty register prints nothing.
  if (page.lines.empty()) return common::Outcome::refused("Nessuna comunicazione nel registro.");
  if (common::Outcome o = TaxFolders(rt_).ensure(); !o.ok()) return o;
  return print({page}, TaxFolders(rt_).base() + "registro_liquidazioni");
}

common::Outcome IvpPrint::print(const std::vector<IvpPage>& pages, const std::string& file) const {
  const taxfiles::PrintedForm out = taxfiles::printPages(rt_, pages, file, "Stampa eseguita nel file ");
  // A failed print returns its own outcome; success reports its message as done.
  if (!out.ok()) return out;
  return common::Outcome::done(out.message, "OPERAZIONE RIUSCITA");
}

}  // namespace kob::vatcomm
