// The settlement communication's XML, written and read with pugixml.
#include "books/vat/ivp_file.h"

#include <sstream>

#include "platform/core/number.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/util/identifiers.h"

namespace kob::vat {
namespace {

void add(xml::Node parent, const char* name, const std::string& text) {
  // Appends a child element holding `text` as its content.
  parent.append_child(name).text().set(text.c_str());
}

// Amounts are written through ivpAmount, with a decimal comma.
void addAmount(xml::Node parent, const char* name, Cents c) { add(parent, name, ivpAmount(c)); }

void header(xml::Node root, const IvpFile& f) {
  xml::Node h = root.append_child("iv:Intestazione");
  add(h, "iv:CodiceFornitura", IvpFile::supplyCode(f.year));
  // Only a company's header carries the declarant's fiscal code, with office "1".
  if (f.front.company) {
    add(h, "iv:CodiceFiscaleDichiarante", f.front.representative);
    add(h, "iv:CodiceCarica", "1");
  }
}

void frontPage(xml::Node c, const IvpFile& f) {
  xml::Node p = c.append_child("iv:Frontespizio");
  add(p, "iv:CodiceFiscale", f.front.fiscalId);
  add(p, "iv:AnnoImposta", std::to_string(f.year));
  add(p, "iv:PartitaIVA", f.front.vatNumber);
  // With office 0 the front page names no representative.
  if (f.front.office > 0) {
    add(p, "iv:CFDichiarante", f.front.representative);
    add(p, "iv:CodiceCaricaDichiarante", std::to_string(f.front.office));
  }
  add(p, "iv:FirmaDichiarazione", "1");
  add(p, "iv:CFIntermediario", f.front.intermediary);
  add(p, "iv:ImpegnoPresentazione", "2");
  // The commitment date is written as day, month and year with no separators.
  add(p, "iv:DataImpegno", f.front.commitment.format("ddmmyyyy"));
  add(p, "iv:FirmaIntermediario", "1");
}

void module(xml::Node parent, const IvpModule& m, bool shape2018) {
  xml::Node x = parent.append_child("iv:Modulo");
  const Cents zero;
  // The module number is written only in the 2018 shape.
  if (shape2018) add(x, "iv:NumeroModulo", std::to_string(m.number));
  add(x, m.quarter ? "iv:Trimestre" : "iv:Mese", std::to_string(m.period));
  if (!m.events.empty()) add(x, "iv:EventiEccezionali", m.events);
  // Zero amounts are left out, except the balance and the final amount.
  if (m.active != zero) addAmount(x, "iv:TotaleOperazioniAttive", m.active);
  if (m.passive != zero) addAmount(x, "iv:TotaleOperazioniPassive", m.passive);
  if (m.chargeable != zero) addAmount(x, "iv:IvaEsigibile", m.chargeable);
  if (m.deducted != zero) addAmount(x, "iv:IvaDetratta", m.deducted);
  // A zero balance writes both IvaDovuta and IvaCredito as "0,00"; a negative one writes only
  // IvaCredito, with its sign flipped.
  if (m.balance >= zero) addAmount(x, "iv:IvaDovuta", m.balance);
  if (m.balance <= zero) addAmount(x, "iv:IvaCredito", -m.balance);
  if (m.previousDebt > zero) addAmount(x, "iv:DebitoPrecedente", m.previousDebt);
  if (m.previousCredit > zero) addAmount(x, "iv:CreditoPeriodoPrecedente", m.previousCredit);
  if (m.previousYearCredit != zero) addAmount(x, "iv:CreditoAnnoPrecedente", m.previousYearCredit);
  if (m.autoEu > zero) addAmount(x, "iv:VersamentiAutoUE", m.autoEu);
  if (m.taxCredits > zero) addAmount(x, "iv:CreditiImposta", m.taxCredits);
  if (m.interest > zero) addAmount(x, "iv:InteressiDovuti", m.interest);
  if (shape2018 && !m.method.empty()) add(x, "iv:Metodo", m.method);
  if (m.advance > zero) addAmount(x, "iv:Acconto", m.advance);
  // A fourth-quarter module ends here, without a final amount.
  if (!m.finalAmount()) return;
  // Follows the balance's rule: zero writes both elements, a credit is written as positive.
  if (m.amount >= zero) addAmount(x, "iv:ImportoDaVersare", m.amount);
  if (m.amount <= zero) addAmount(x, "iv:ImportoACredito", -m.amount);
}

// Drops any namespace prefix, e.g. "iv:Mese" gives "Mese", so a file is read whatever prefix it
// uses.
std::string localName(const char* name) {
  const std::string full = name;
  const size_t colon = full.find(':');
  return colon == std::string::npos ? full : full.substr(colon + 1);
}

// Reads the first direct child with that local name, commas turned to dots before parsing, e.g.
// "1234,56" gives 1234.56; a missing child gives zero.
Cents amountOf(const xml::Node& m, const char* name) {
  for (xml::Node c : m.children())
    if (localName(c.name()) == name) {
      std::string t = c.child_value();
      for (char& ch : t)
        if (ch == ',') ch = '.';
      return Cents::of(parseNumber(t));
    }
  return Cents();
}

// Text of the first direct child with that local name; "" when there is none.
std::string textOf(const xml::Node& m, const char* name) {
  for (xml::Node c : m.children())
    if (localName(c.name()) == name) return c.child_value();
  return "";
}

// Depth-first with an explicit stack; children are pushed in reverse, so modules come out in
// document order, and a Modulo is not searched inside.
std::vector<xml::Node> moduleNodes(const xml::Document& doc) {
  std::vector<xml::Node> out;
  std::vector<xml::Node> stack{doc};
  while (!stack.empty()) {
    xml::Node n = stack.back();
    stack.pop_back();
    if (n.type() == xml::kElement && localName(n.name()) == "Modulo") {
      out.push_back(n);
      continue;
    }
    std::vector<xml::Node> kids;
    for (xml::Node c : n.children()) kids.push_back(c);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

bool fiveDigits(const std::string& key) {
  // Exactly five digits are required, and "00000" is refused.
  if (key.size() != 5 || key == "00000") return false;
  for (char c : key)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string ivpAmount(Cents c) { return c.plain(','); }

std::string IvpFile::supplyCode(int year) { return year >= 2018 ? "IVP18" : "IVP17"; }

// Checks in three stages (missing values, invalid values, then key and module count) and stops at
// the first stage that fails.
common::Outcome IvpFile::check() const {
  std::string missing;
  auto need = [&missing](const std::string& value, const char* what) {
    if (value.empty()) missing += std::string("\n- ") + what;
  };
  need(front.fiscalId, "codice fiscale del dichiarante (dati dell'azienda)");
  need(front.vatNumber, "partita IVA dell'azienda");
  // The representative is required for a company, or when an office is declared.
  if (front.company || front.office > 0) need(front.representative, "codice fiscale del rappresentante (dati dell'azienda)");
  need(front.intermediary, "codice fiscale dell'intermediario (dati dello studio)");
  if (!missing.empty())
    return common::Outcome::refused("Comunicazione della liquidazione non generata: mancano\n" + missing);
  std::string invalid;
  auto valid = [&invalid](bool ok, const std::string& value, const char* what) {
    if (!ok) invalid += std::string("\n- ") + what + ": \"" + value + "\"";
  };
  valid(util::isValidTaxCode(front.fiscalId), front.fiscalId, "codice fiscale del dichiarante (dati dell'azienda)");
  valid(util::isValidVatNumber(front.vatNumber), front.vatNumber, "partita IVA dell'azienda");
  // A representative that is given is validated even when it is not required.
  if (!front.representative.empty())
    valid(util::isValidTaxCode(front.representative), front.representative,
          "codice fiscale del rappresentante (dati dell'azienda)");
  valid(util::isValidTaxCode(front.intermediary), front.intermediary,
        "codice fiscale dell'intermediario (dati dello studio)");
  if (!invalid.empty())
    return common::Outcome::refused("Comunicazione della liquidazione non generata: non validi\n" + invalid);
  if (!fiveDigits(key))
    return common::Outcome::refused("Protocollo \"" + key + "\" non ammesso: la comunicazione non \xE8 generata.");
  // Refuses zero modules or more than three.
  if (modules.empty() || modules.size() > 3)
    return common::Outcome::refused("La comunicazione deve contenere da uno a tre moduli.");
  return common::Outcome::done();
}

std::string IvpFile::text() const {
  xml::Document doc;
  xml::Node decl = doc.append_child(xml::kDeclaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  xml::Node root = doc.append_child("iv:Fornitura");
  root.append_attribute("xmlns:iv") = kIvpNamespace;
  root.append_attribute("xmlns:ds") = kSignatureNamespace;
  header(root, *this);
  xml::Node c = root.append_child("iv:Comunicazione");
  // The key becomes the communication's identificativo attribute.
  c.append_attribute("identificativo") = key.c_str();
  frontPage(c, *this);
  xml::Node data = c.append_child("iv:DatiContabili");
  // Years from 2018 are written in the 2018 shape.
  for (const IvpModule& m : modules) module(data, m, year >= 2018);
  std::ostringstream out;
  doc.save(out, "", xml::kRaw | xml::kNoDeclaration, xml::kUtf8);
  return out.str();
}

std::vector<IvpModule> readModules(const std::string& xml) {
  xml::Document doc;
  // Text that does not parse gives no modules.
  if (!xml::parseUtf8(doc, xml.c_str())) return {};
  std::vector<IvpModule> out;
  for (const xml::Node& n : moduleNodes(doc)) {
    IvpModule m;
    const std::string number = textOf(n, "NumeroModulo");
    // Without NumeroModulo, as in the 2017 shape, modules are numbered 1, 2, 3 in document order.
    m.number = number.empty() ? static_cast<int>(out.size()) + 1 : std::atoi(number.c_str());
    const std::string quarter = textOf(n, "Trimestre");
    // A module counts as a quarter when Trimestre reads as a positive number; otherwise its period
    // comes from Mese.
    m.quarter = std::atoi(quarter.c_str()) > 0;
    m.period = std::atoi((m.quarter ? quarter : textOf(n, "Mese")).c_str());
    m.events = textOf(n, "EventiEccezionali");
    m.active = amountOf(n, "TotaleOperazioniAttive");
    m.passive = amountOf(n, "TotaleOperazioniPassive");
    m.chargeable = amountOf(n, "IvaEsigibile");
    m.deducted = amountOf(n, "IvaDetratta");
    // The balance comes back signed, owed minus credit, so two "0,00" elements give 0.
    m.balance = amountOf(n, "IvaDovuta") - amountOf(n, "IvaCredito");
    m.previousDebt = amountOf(n, "DebitoPrecedente");
    m.previousCredit = amountOf(n, "CreditoPeriodoPrecedente");
    m.previousYearCredit = amountOf(n, "CreditoAnnoPrecedente");
    m.autoEu = amountOf(n, "VersamentiAutoUE");
    m.taxCredits = amountOf(n, "CreditiImposta");
    m.interest = amountOf(n, "InteressiDovuti");
    m.advance = amountOf(n, "Acconto");
    // Signed like the balance; a fourth-quarter module, which has neither element, gives 0.
    m.amount = amountOf(n, "ImportoDaVersare") - amountOf(n, "ImportoACredito");
    m.method = textOf(n, "Metodo");
    out.push_back(m);
  }
  return out;
}

// Counts by reading every module, so text that cannot be read counts 0.
size_t moduleCount(const std::string& xml) { return readModules(xml).size(); }

}  // namespace kob::vat
