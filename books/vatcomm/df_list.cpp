// The invoice list of an invoice-data file: its view and its print.
#include "books/vatcomm/df_list.h"

#include <sstream>

#include "books/taxfiles/printed_forms.h"
#include "books/vatcomm/tax_folders.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/xml/xml_tree.h"

namespace kob::vatcomm {
namespace {

// Strips any namespace prefix: "ns2:DatiGenerali" gives "DatiGenerali".
std::string localName(const char* name) {
  const std::string full = name;
  const size_t colon = full.find(':');
  return colon == std::string::npos ? full : full.substr(colon + 1);
}

// The declaration is kept so that it comes out again on saving. Text with a document type, text
// that does not parse, or a document with no root element all count as unreadable.
bool readList(xml::Document& doc, const std::string& text) {
  if (text.find("<!DOCTYPE") != std::string::npos) return false;
  return xml::parse(doc, text, xml::kKeepDeclaration) &&
         doc.document_element();
}

// Walks the whole tree depth first in document order. The walk steps into a node's first child
// when it has one; otherwise it climbs to the nearest node with a next sibling and moves on to
// that sibling. It ends when the climb passes the top. The matching elements are gathered before
// the caller changes any of them, so children added to them later are never visited.
std::vector<xml::Node> elementsNamed(const xml::Document& doc, const char* name) {
  std::vector<xml::Node> out;
  for (xml::Node n = doc.first_child(); n;) {
    if (n.type() == xml::kElement && localName(n.name()) == name) out.push_back(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return out;
}

// Only direct children are searched; the first one with that local name is returned, else an empty
// node.
xml::Node listChild(xml::Node parent, const char* name) {
  for (xml::Node c : parent.children())
    if (localName(c.name()) == name) return c;
  return {};
}

// The counterpart's name as the file gives it, else its identifier; the
// invoices below it are not looked into.
std::string listParty(xml::Node block) {
  // "Denominazione" is taken once, from the first one met. Each "Nome" or "Cognome" is added in
  // the order met, so "A" followed by "B" gives "A B". The identifier is the first "IdCodice" or
  // "CodiceFiscale" found.
  std::string name, id;
  const auto text = [](xml::Node n) { return trimmed(std::string(n.child_value())); };
  for (xml::Node c = block.first_child(); c; c = c.next_sibling()) {
    // Skips every child whose local name begins with "DatiFatturaBody", so the invoices' own
    // subjects are not looked into.
    if (localName(c.name()).rfind("DatiFatturaBody", 0) == 0) continue;
    for (xml::XPathNode found : c.select_nodes(".//*")) {
      const xml::Node d = found.node();
      const std::string l = localName(d.name());
      if (l == "Denominazione" && name.empty()) name = text(d);
      if (l == "Nome" || l == "Cognome") name = trimmed(name + " " + text(d));
      if ((l == "IdCodice" || l == "CodiceFiscale") && id.empty()) id = text(d);
    }
  }
  // The chosen text is converted from UTF-8 into the program's code page.
  return cp1252::fromUtf8(name.empty() ? id : name);
}

std::string listDate(std::string d) {
  return d.size() == 10 ? d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4) : d;
}

// Right-aligns the amount in Italian format within `width` characters; an amount that is longer is
// left uncut.
std::string listAmount(Cents c, size_t width) {
  const std::string t = c.italian();
  return std::string(t.size() < width ? width - t.size() : 0, ' ') + t;
}

// Pads or cuts so that the cell is exactly `width` characters wide.
std::string listCell(const std::string& text, size_t width) { return padRight(text, width).substr(0, width); }

std::string listPosition(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

std::optional<std::string> DfList::numbered(const std::string& stored, const std::string& href) {
  xml::Document doc;
  if (!readList(doc, stored)) return std::nullopt;
  // The style-sheet instruction goes just before the root element, which places it after the kept
  // declaration.
  xml::Node pi = doc.insert_child_before(xml::kInstruction, doc.document_element());
  pi.set_name("xml-stylesheet");
  pi.set_value(("type=\"text/xsl\" href=\"" + href + "\"").c_str());
  int id = 0;
  // The two counters run on their own: "IdFiscaleIVA" elements are numbered from 0 and
  // "DatiGenerali" elements from 1.
  for (xml::Node n : elementsNamed(doc, "IdFiscaleIVA")) n.append_child("Id").text().set(std::to_string(id++).c_str());
  id = 1;
  for (xml::Node n : elementsNamed(doc, "DatiGenerali")) n.append_child("Id").text().set(std::to_string(id++).c_str());
  std::ostringstream out;
  doc.save(out, "", xml::kRaw, xml::kUtf8);
  return out.str();
}

std::optional<std::vector<DfListLine>> DfList::lines(const std::string& stored) {
  xml::Document doc;
  if (!readList(doc, stored)) return std::nullopt;
  std::vector<DfListLine> out;
  for (xml::Node g : elementsNamed(doc, "DatiGenerali")) {
    // The invoice's body is the parent of its "DatiGenerali", and the body's parent is the block
    // that names the counterpart.
    const xml::Node body = g.parent();
    DfListLine l;
    l.position = static_cast<int>(out.size()) + 1;
    l.party = listParty(body.parent());
    l.type = listChild(g, "TipoDocumento").child_value();
    l.number = cp1252::fromUtf8(listChild(g, "Numero").child_value());
    // Only "Data" is read here, never "DataRegistrazione".
    l.date = listDate(listChild(g, "Data").child_value());
    // The taxable and tax amounts are sums over every "DatiRiepilogo" of the body. A single amount
    // that fails to read makes the whole list unreadable.
    for (xml::Node s = body.first_child(); s; s = s.next_sibling()) {
      if (localName(s.name()) != "DatiRiepilogo") continue;
      const std::optional<Cents> taxable = Cents::ofFieldText(listChild(s, "ImponibileImporto").child_value());
      const std::optional<Cents> tax =
          Cents::ofFieldText(listChild(listChild(s, "DatiIVA"), "Imposta").child_value());
      if (!taxable || !tax) return std::nullopt;
      l.taxable += *taxable;
      l.tax += *tax;
    }
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::string> DfList::printed(const LiqRecord& r, const std::vector<DfListLine>& lines) {
  // The fourth character of the key, 'C', marks a file of invoices issued; any other value marks
  // invoices received.
  const bool sales = r.key.size() > 3 && r.key[3] == 'C';
  std::vector<std::string> out{"File " + trimmed(r.name) + " del " + r.date + (sales ? "  -  Fatture emesse (DTE)"
                                                                                      : "  -  Fatture ricevute (DTR)"),
                               ""};
  Cents taxable, tax;
  for (const DfListLine& l : lines) {
    out.push_back(listPosition(l.position) + "  " + listCell(l.party, 26) + " " + listCell(l.type, 4) + " " + listCell(l.number, 20) +
                  " " + listCell(l.date, 10) + " " + listAmount(l.taxable, 12) + " " + listAmount(l.tax, 11));
    taxable += l.taxable;
    tax += l.tax;
  }
  out.push_back("");
  // The totals line says "fattura" for exactly one invoice and "fatture" for any other count.
  out.push_back(listCell("Totale " + std::to_string(lines.size()) + (lines.size() == 1 ? " fattura" : " fatture"), 66) + " " +
                listAmount(taxable, 12) + " " + listAmount(tax, 11));
  return out;
}

common::Outcome DfList::show(const LiqRecord& r) const {
  // The invoices are parsed first, and the view is built only when they parse. Either failure
  // gives the same refusal, and it comes before the empty check, so nothing is written.
  const std::optional<std::vector<DfListLine>> invoices = lines(r.xml);
  const bool sales = r.key.size() > 3 && r.key[3] == 'C';
  const TaxFolders folders(rt_);
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  const std::string href = fs.onDisk(folders.receipts()) + "ElencoDT" + (sales ? "E" : "R") + ".xsl";
  const std::optional<std::string> view = invoices ? numbered(r.xml, href) : std::nullopt;
  if (!view) return common::Outcome::refused("Il file registrato non \xE8 leggibile:\nl'elenco non pu\xF2 essere prodotto.");
  if (invoices->empty()) return common::Outcome::refused("Il file non contiene trasmissione di fatture");
  // The view is written before the print, so a failed write stops the run before any PDF is made.
  if (common::Outcome o = folders.write(folders.receipts() + "elenco.xml", *view); !o.ok()) return o;
  const taxfiles::PrintedForm pdf = taxfiles::printPages(rt_, {{"elencdf", "", printed(r, *invoices)}},
                                                         folders.base() + trimmed(r.name) + "_elenco",
                                                         "Elenco fatture stampato in ");
  if (!pdf.ok()) return pdf;
  return common::Outcome::done(pdf.message + "\nElenco per il foglio di stile in " + folders.receipts() + "elenco.xml",
                               "OPERAZIONE RIUSCITA");
}

}  // namespace kob::vatcomm
