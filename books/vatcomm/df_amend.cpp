// The amendments of an invoice-data file already sent.
#include "books/vatcomm/df_amend.h"

#include <sstream>

#include "books/vatcomm/dati_fattura.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"

namespace kob::vatcomm {
namespace {

// Keeps what follows the first colon, so a prefixed name and a bare one compare alike:
// "ns2:IDFile" gives "IDFile", and a name with no colon is returned whole.
std::string local(const char* name) {
  const std::string full = name;
  const size_t colon = full.find(':');
  return colon == std::string::npos ? full : full.substr(colon + 1);
}

// Any text that holds a document-type declaration is refused before parsing, so such a receipt or
// file reads as unreadable.
bool load(xml::Document& doc, const std::string& text) {
  if (text.find("<!DOCTYPE") != std::string::npos) return false;
  return xml::parse(doc, text);
}

// Pads with leading zeros to four characters but never cuts a longer number: 7 gives "0007", 12345
// stays "12345".
std::string fourDigits(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

std::string DfInvoiceRef::line() const { return fourDigits(position) + ". " + type + " " + number + " " + date + " "; }

std::optional<std::string> DfAmendments::fileId(const std::string& receipt) {
  xml::Document doc;
  if (!load(doc, receipt)) return std::nullopt;
  // Only the first node whose local name is "IDFile" counts, whatever its prefix or depth.
  const xml::Node n = doc.find_node([](const xml::Node& x) { return local(x.name()) == "IDFile"; });
  if (!n) return std::nullopt;
  // A blank or all-whitespace identifier counts as none.
  const std::string id = trimmed(n.text().get());
  return id.empty() ? std::nullopt : std::optional(id);
}

std::vector<DfInvoiceRef> DfAmendments::invoices(const std::string& xml) {
  xml::Document doc;
  std::vector<DfInvoiceRef> out;
  if (!load(doc, xml)) return out;
  for (xml::XPathNode g : doc.select_nodes("//DatiGenerali")) {
    DfInvoiceRef r;
    // Positions count from 1 in document order, since the vector holds the earlier invoices when
    // each one is numbered.
    r.position = static_cast<int>(out.size()) + 1;
    r.type = g.node().child_value("TipoDocumento");
    r.number = g.node().child_value("Numero");
    // "DataRegistrazione" wins whenever the element exists, even when it is empty; only without it
    // is "Data" read.
    std::string d = g.node().child("DataRegistrazione") ? g.node().child_value("DataRegistrazione")
                                                         : g.node().child_value("Data");
    // Only a ten-character date is rearranged, "2021-03-02" giving "02/03/2021"; any other text is
    // kept as it stands.
    if (d.size() == 10) d = d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4);
    r.date = d;
    out.push_back(r);
  }
  return out;
}

std::string DfAmendments::annulment(const std::string& key, const std::string& idFile, int position) {
  xml::Document doc;
  xml::Node decl = doc.append_child(xml::kDeclaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  xml::Node root = doc.append_child("ns2:DatiFattura");
  root.append_attribute("versione") = "DAT20";
  root.append_attribute("xmlns:ns2") = kDatiFatturaNamespace;
  root.append_child("DatiFatturaHeader").append_child("ProgressivoInvio").text().set(key.c_str());
  xml::Node ann = root.append_child("ANN");
  ann.append_child("IdFile").text().set(trimmed(idFile).c_str());
  // A position of 0 or less writes no "Posizione", which makes the annulment cover the whole file.
  if (position > 0) ann.append_child("Posizione").text().set(std::to_string(position).c_str());
  std::ostringstream out;
  doc.save(out, "", xml::kRaw | xml::kNoDeclaration, xml::kUtf8);
  return out.str();
}

}  // namespace kob::vatcomm
