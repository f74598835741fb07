// Rows of a purchase from a received e-invoice.
#include "books/invoices/received_invoice.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "books/einvoice/xml_paths.h"
#include "books/invoices/received_summary.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

using einvoice::XmlDocument;

// The namespaces each root must declare; problem compares the root's declared namespace with one
// of them exactly.
constexpr const char* kOrdinaryNs = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
constexpr const char* kSimplifiedNs = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0";

// Drops any prefix, so "p:FatturaElettronica" gives "FatturaElettronica" and the root is
// recognised whatever prefix it uses.
std::string localName(const char* name) {
  std::string n = name;
  const size_t colon = n.find(':');
  return colon == std::string::npos ? n : n.substr(colon + 1);
}

// Walks up from the element to the nearest ancestor that declares the element's own prefix, or the
// default xmlns when it has none; "" when no ancestor declares it.
std::string namespaceOf(xml::Node element) {
  std::string n = element.name();
  const size_t colon = n.find(':');
  const std::string attr = colon == std::string::npos ? "xmlns" : "xmlns:" + n.substr(0, colon);
  for (xml::Node e = element; e; e = e.parent())
    if (xml::Attribute a = e.attribute(attr.c_str())) return a.value();
  return "";
}

// An optional minus, digits and an optional fraction: "12.50" and "-3" pass, while "12,50", "1e3",
// "+5" and ".5" fail.
bool plainDecimal(const std::string& s) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  return std::regex_match(s, number);
}

std::string textIn(const XmlDocument& doc, xml::Node from, const char* path) {
  return einvoice::textAt(doc, path, from).value_or("");
}

double numberIn(const XmlDocument& doc, xml::Node from, const char* path) {
  // Surrounding blanks are trimmed before parsing.
  return parseNumber(trimmed(textIn(doc, from, path)));
}

// The amounts of a line that must be plain numbers when present.
std::string badNumber(const XmlDocument& doc, xml::Node from, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    std::optional<std::string> v = einvoice::textAt(doc, n, from);
    // Only elements that are present are checked; the first bad one is named with its text, for
    // example Importo '1,00'.
    if (v && !plainDecimal(*v)) return std::string(n) + " '" + *v + "'";
  }
  return "";
}

// The elements named `name` directly or deeper below `parent`, in order, not
// inside one another.
std::vector<xml::Node> allNamed(const XmlDocument& doc, xml::Node parent, const char* name) {
  std::vector<xml::Node> out;
  for (xml::Node n = doc.first(name, parent); n;) {
    out.push_back(n);
    xml::Node next;
    // After each match only its following siblings are searched, so matches nested inside it are
    // never visited and the walk stays at the level of the first match.
    for (xml::Node s = n.next_sibling(); s && !next; s = s.next_sibling())
      if (s.type() == xml::kElement && std::string(s.name()) == name) next = s;
    n = next;
  }
  return out;
}

// VAT rounded to the cent, halves away from zero: 100.05 at 22% gives 22.011, which becomes 22.01.
double vatOf(double amount, double rate) { return roundHalfAway(amount * rate / 100.0, 2); }

}  // namespace

std::vector<xml::Node> ReceivedInvoice::bodies(const XmlDocument& doc) {
  std::vector<xml::Node> out;
  for (xml::Node c = doc.root().first_child(); c; c = c.next_sibling())
    if (c.type() == xml::kElement && localName(c.name()) == "FatturaElettronicaBody") out.push_back(c);
  return out;
}

bool ReceivedInvoice::simplified(const XmlDocument& doc) {
  return !doc.empty() && localName(doc.root().name()) == "FatturaElettronicaSemplificata";
}

std::string ReceivedInvoice::problem(const XmlDocument& doc, xml::Node body) {
  const std::string head = "Il file non \xE8 una fattura elettronica valida:\n";
  // The checks run in order and stop at the first failure, so the message names a single problem.
  if (doc.empty()) return head + "documento vuoto.";
  const std::string root = localName(doc.root().name());
  if (root != "FatturaElettronica" && root != "FatturaElettronicaSemplificata")
    return head + "elemento principale <" + root + "> non previsto.";
  const std::string ns = namespaceOf(doc.root());
  // The root's name decides which namespace it must declare.
  if (ns != (root == "FatturaElettronica" ? kOrdinaryNs : kSimplifiedNs))
    return head + "spazio dei nomi '" + einvoice::decodeText(ns) + "' non previsto.";
  if (!body) return head + "manca il corpo della fattura (FatturaElettronicaBody).";
  const std::string type = textIn(doc, body, "DatiGenerali/DatiGeneraliDocumento/TipoDocumento");
  // The type must be exactly four characters beginning with "TD", such as "TD01".
  if (type.size() != 4 || type.rfind("TD", 0) != 0) return head + "tipo documento '" + type + "' non valido.";
  if (trimmed(textIn(doc, body, "DatiGenerali/DatiGeneraliDocumento/Numero")).empty())
    return head + "manca il numero del documento.";
  const std::string date = textIn(doc, body, "DatiGenerali/DatiGeneraliDocumento/Data");
  if (!einvoice::xsDate(date)) return head + "data del documento '" + date + "' non valida.";
  if (const std::string missing = ReceivedSummary::missing(doc, body); !missing.empty())
    return head + "la fattura " + missing + ".";
  // The amount checks walk the same elements that lines reads: DatiBeniServizi for a simplified
  // invoice, DettaglioLinee otherwise.
  const char* group = simplified(doc) ? "DatiBeniServizi" : "DettaglioLinee";
  for (xml::Node line : allNamed(doc, body, group)) {
    std::string bad = badNumber(doc, line, {"PrezzoTotale", "AliquotaIVA", "Importo", "Imposta", "Aliquota"});
    if (!bad.empty()) return head + "importo non numerico in " + bad + ".";
  }
  return "";
}

bool ReceivedInvoice::creditNote(const XmlDocument& doc, xml::Node body) {
  const std::string type = textIn(doc, body, "DatiGenerali/DatiGeneraliDocumento/TipoDocumento");
  // TD08 counts as a credit note only in a simplified invoice.
  return type == "TD04" || (simplified(doc) && type == "TD08");
}

std::string ReceivedInvoice::rateCode(double rate) {
  // The rate is rounded to a whole number and right-aligned in three characters: 22.0 gives " 22"
  // and 4.5 gives "  5"; four or more digits keep only the first three.
  const long n = static_cast<long>(roundHalfAway(rate, 0));
  std::string s = std::to_string(n);
  return s.size() >= 3 ? s.substr(0, 3) : std::string(3 - s.size(), ' ') + s;
}

std::string ReceivedInvoice::rateToVatCode(Runtime& rt, double rate) {
  const int64_t wanted = std::llround(rate * 100);
  const std::string plain = rateCode(rate);
  // The plain code is used only when the rate is whole and that code's own rate equals it to the
  // cent; 5.5 fails the first test (600 against 550) and goes to the table search.
  if (std::llround(rate) * 100 == wanted && std::llround(masterdata::vatRate(rt, plain) * 100) == wanted) return plain;
  data::TableVisit tabe(rt, "tabe");
  if (tabe) {
    tabe->setOrder(1);
    // Walks the "I" entries of tabe in order 1, stopping at the first other TIPO; codes numbered
    // 50 or more are skipped.
    for (tabe->seek(Value::text("I"), true, false); !tabe->eof(); tabe->skip(1)) {
      if (tabe->text("TIPO") != "I") break;
      const std::string code = tabe->text("CODICE");
      if (masterdata::vatCodeNumber(code) < 50 && std::llround(masterdata::vatRate(rt, code) * 100) == wanted)
        return code;
    }
  }
  forms::msgStop(rt, "Nessun codice IVA con aliquota " + trimmed(formatFixed(rate, 6, 2)) + "%\nindicata nella fattura.\n\n"
                     "E' stato assegnato il codice provvisorio '000':\nscegliere il codice IVA nella griglia.", "ATTENZIONE");
  return "000";
}

std::string ReceivedInvoice::natureToVatCode(Runtime& rt, const std::string& nature) {
  const std::string wanted = trimmed(nature);
  if (!wanted.empty()) {
    data::TableVisit tabe(rt, "tabe");
    if (tabe) {
      tabe->setOrder(1);
      for (tabe->seek(Value::text("I"), true, false); !tabe->eof(); tabe->skip(1)) {
        if (tabe->text("TIPO") != "I") break;
        const std::string filler = tabe->text("FILLER");
        // The nature sits in FILLER's characters 6 to 10 and is compared without blanks; a FILLER
        // of six characters or fewer holds none.
        if (filler.size() > 6 && trimmed(filler.substr(6, 5)) == wanted) return tabe->text("CODICE");
      }
    }
    forms::msgStop(rt, "Non trovato codice IVA relativo alla\n\nnatura " + wanted +
                           "\n\nE' stato assegnato il codice provvisorio '000'", "ATTENZIONE");
    return "000";
  }
  // A blank nature gets the message and "000" without any table search.
  forms::msgStop(rt, "La natura dell'operazione non \xE8 stata indicata o\nil valore presente in fattura non \xE8 valido.\n\n"
                     "E' stato assegnato il codice provvisorio '000'", "ATTENZIONE");
  return "000";
}

std::vector<VatLine> ReceivedInvoice::lines(Runtime& rt, const XmlDocument& doc, xml::Node body,
                                            const std::string& counterpart, const Contributions& extra) {
  std::vector<VatLine> out;
  // Credit notes flip every amount; the sign is applied to each line as it is added.
  const double sign = creditNote(doc, body) ? -1.0 : 1.0;
  // Each distinct nature is looked up, and its message shown, at most once per call.
  std::vector<std::pair<std::string, std::string>> natures;  // nature, code: each asked once
  auto natureCode = [&](const std::string& typed) {
    const std::string nature = trimmed(typed);
    for (const auto& n : natures)
      if (n.first == nature) return n.second;
    natures.push_back({nature, natureToVatCode(rt, nature)});
    return natures.back().second;
  };
  // Keyed by cents, so 22 and 22.0001 share one lookup and one message.
  std::vector<std::pair<int64_t, std::string>> rates;  // rate in cents, code: each looked up once
  auto rateCodeOf = [&](double rate) {
    const int64_t cents = std::llround(rate * 100);
    for (const auto& r : rates)
      if (r.first == cents) return r.second;
    rates.push_back({cents, rateToVatCode(rt, rate)});
    return rates.back().second;
  };
  auto add = [&](double amount, const std::string& code, double vat) {
    VatLine l;
    l.kind = "G";
    l.code = counterpart;
    l.vatCode = code;
    l.taxable = roundHalfAway(sign * amount, 2);
    l.vat = roundHalfAway(sign * vat, 2);
    out.push_back(l);
  };
  if (simplified(doc)) {
    for (xml::Node b : allNamed(doc, body, "DatiBeniServizi")) {
      const double vat = numberIn(doc, b, "DatiIVA/Imposta");
      const double rate = numberIn(doc, b, "DatiIVA/Aliquota");
      // A rate of 0 takes the code from Natura instead.
      const std::string code = rate != 0 ? rateCodeOf(rate) : natureCode(textIn(doc, b, "Natura"));
      // Importo includes the VAT here: an Importo of 122 with Imposta 22 gives a taxable 100.
      add(numberIn(doc, b, "Importo") - vat, code, vat);
    }
  } else {
    xml::Node goods = doc.first("DatiBeniServizi", body);
    // Without DatiBeniServizi there are no ordinary lines.
    for (xml::Node line : goods ? allNamed(doc, goods, "DettaglioLinee") : std::vector<xml::Node>{}) {
      const double amount = numberIn(doc, line, "PrezzoTotale");
      const double rate = numberIn(doc, line, "AliquotaIVA");
      const std::string code = rate != 0 ? rateCodeOf(rate) : natureCode(textIn(doc, line, "Natura"));
      // VAT is worked out from amount and rate; the summaries below then set the figures that
      // count.
      add(amount, code, vatOf(amount, rate));
    }
  }
  if (extra.inps4 + extra.rimb2 != 0) {
    // The import has already given these amounts their sign.
    const double amount = extra.inps4 != 0 ? extra.inps4 : extra.rimb2;
    // A credit note makes the amount negative whatever its sign rather than flipping it, so a
    // value the import already made negative stays negative.
    const double signedAmount = sign < 0 ? -std::fabs(amount) : amount;
    // A rate of 0 left by the import names no code: the provisional "000".
    const std::string code = roundHalfAway(extra.rate, 0) == 0 ? std::string("000") : rateCode(extra.rate);
    // Codes numbered above 49 carry no VAT; any other code gets VAT on the signed amount at the
    // import's rate.
    const double vat = masterdata::vatCodeNumber(code) > 49 ? 0.0 : vatOf(signedAmount, extra.rate);
    VatLine l;
    l.kind = "G";
    l.code = counterpart;
    l.vatCode = code;
    l.taxable = roundHalfAway(signedAmount, 2);
    l.vat = vat;
    out.push_back(l);
  }
  // The taxable amount and the VAT of each VAT summary are the ones
  // registered (the seller's figures; a gap of more than 1 euro from the
  // lines was put to the user by the import): a taxable difference from its
  // lines becomes one row of that code; the summary's VAT is then spread
  // over the rows of the code by the rate, each row the VAT of its own
  // amount, the rounding rest one cent at a time on the rows nearest to it.
  xml::Node goods = simplified(doc) ? xml::Node() : doc.first("DatiBeniServizi", body);
  // Per code: the rate of its first summary, plus the taxable amount and VAT of all its summaries,
  // in cents.
  struct Expected {
    std::string code;
    double rate = 0;
    int64_t taxable = 0, vat = 0;
  };
  std::vector<Expected> expected;
  for (xml::Node summary : goods ? allNamed(doc, goods, "DatiRiepilogo") : std::vector<xml::Node>{}) {
    const double rate = numberIn(doc, summary, "AliquotaIVA");
    const std::string nature = trimmed(textIn(doc, summary, "Natura"));
    // A rate gives its code as it did for the lines; at rate 0 a nature already met in the lines
    // reuses its code, and only a new one calls natureToVatCode.
    std::string code = rate != 0 ? rateCodeOf(rate) : std::string();
    for (size_t i = 0; code.empty() && i < natures.size(); ++i)
      if (natures[i].first == nature) code = natures[i].second;
    if (code.empty()) code = natureToVatCode(rt, nature);
    const int64_t amount = Cents::of(sign * numberIn(doc, summary, "ImponibileImporto")).count();
    const int64_t vat = Cents::of(sign * numberIn(doc, summary, "Imposta")).count();
    // Summaries that share a code are added together.
    auto it = std::find_if(expected.begin(), expected.end(), [&](const Expected& e) { return e.code == code; });
    if (it == expected.end()) {
      expected.push_back({code, rate, amount, vat});
    } else {
      it->taxable += amount;
      it->vat += vat;
    }
  }
  for (const Expected& e : expected) {
    int64_t rows = 0;
    for (const VatLine& l : out)
      if (l.vatCode == e.code) rows += Cents::of(l.taxable).count();
    // The code's rows are summed in cents, and any gap becomes one extra row: a summary of 100.00
    // against rows of 99.98 adds a row of 0.02 with no VAT yet.
    if (e.taxable != rows) {
      VatLine l;
      l.kind = "G";
      l.code = counterpart;
      l.vatCode = e.code;
      l.taxable = Cents::whole(e.taxable - rows).amount();
      out.push_back(l);
    }
    std::vector<VatLine*> ofCode;
    for (VatLine& l : out)
      if (l.vatCode == e.code) ofCode.push_back(&l);
    // spreadVat then sets the VAT of every row of the code, the added row included, from the
    // summary's total.
    ReceivedSummary::spreadVat(ofCode, e.rate, e.vat);
  }
  return out;
}

}  // namespace kob::invoices
