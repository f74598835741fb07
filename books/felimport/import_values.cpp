// The values of the purchase form from a body of a received invoice.
#include "books/felimport/import_values.h"

#include "books/felimport/invoice_facts.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::felimport {
namespace {

double share(double amount, double rate) { return rate == 0 ? 0.0 : amount * 100.0 / rate; }

bool subjectToWithholding(const InvoiceFacts& f, xml::Node line) {
  return upperAscii(f.text("Ritenuta", line)) == "SI";
}

std::vector<xml::Node> children(xml::Node parent, const char* name) {
  std::vector<xml::Node> out;
  for (xml::Node n = parent.first_child(); n; n = n.next_sibling())
    if (std::string_view(n.name()) == name) out.push_back(n);
  return out;
}

}  // namespace

ImportValues ImportValues::read(const einvoice::XmlDocument& doc, xml::Node body) {
  const InvoiceFacts f(doc);
  ImportValues v;
  v.date = f.date(body);
  v.number = std::string(f.number(body)).substr(0, 20);
  v.number.resize(20, ' ');
  v.simplified = f.simplified();
  v.creditNote = f.type(body) == "TD04";
  v.total = v.creditNote ? -f.total(body) : f.total(body);

  xml::Node general = doc.first("DatiGeneraliDocumento", body);
  xml::Node goods = doc.first("DatiBeniServizi", body);
  const std::vector<xml::Node> withholdings = children(general, "DatiRitenuta");
  bool linesSummed = false;
  for (xml::Node w : withholdings) {
    const std::string kind = f.text("TipoRitenuta", w);
    const double amount = f.number("ImportoRitenuta", w), rate = f.number("AliquotaRitenuta", w);
    if (kind == "RT01" || kind == "RT02") {
      v.ritacc += amount;
      v.malrit = rate;
      if (!linesSummed)
        for (xml::Node line : children(goods, "DettaglioLinee")) {
          const double lineRate = f.number("AliquotaIVA", line), total = f.number("PrezzoTotale", line);
          const bool subject = subjectToWithholding(f, line);
          if (lineRate == 0 && !subject) v.rimbdocum += total;
          if (lineRate != 0 && subject) v.lordo += total;
        }
      linesSummed = true;
    } else {
      v.ritinps += amount;
      if (v.ritacc == 0) {
        v.malrit = rate;
        v.lordo = share(v.ritinps, v.malrit);
      }
      if (v.ritinps != 0 && (kind == "RT03" || kind == "RT04")) v.docRit = kind == "RT03" ? "I" : "E";
    }
  }

  std::string fundKind;
  if (xml::Node fund = doc.first("DatiCassaPrevidenziale", general)) {
    const std::string kind = f.text("TipoCassa", fund);
    fundKind = kind == "TC07" ? "E" : kind == "TC22" ? "I" : (kind == "TC14" || kind == "TC16") ? "D" : "S";
    v.rimb2 = f.number("ImportoContributoCassa", fund);
    const std::string base = f.text("ImponibileCassa", fund);
    const double fundBase = base.empty() ? share(v.rimb2, f.number("AlCassa", fund)) : parseNumber(base);
    v.maliq = f.number("AliquotaIVA", fund);
    if (fundKind == "D" && v.maliq != 0) fundKind = "S";
    if (subjectToWithholding(f, fund) || fundKind == "I") {
      v.inps4 = v.rimb2;
      v.rimb2 = 0;
    }
    if (withholdings.empty()) v.rimbdocum += f.number("DatiBollo/ImportoBollo", general);
    if (v.lordo == 0) v.lordo = fundBase;
    if (v.maliq == 0) {
      v.fundAtZero = true;
      v.fundNature = f.text("Natura", fund);
    }
  }
  if (withholdings.empty()) {
    v.docRit = "N";
    return v;
  }
  v.withheldAsTheFile(doc, goods, fundKind);
  return v;
}

// With a withholding the form's amounts add up to the file's summary: the
// VAT is the summary's, the fee what the summary's taxable amount holds
// besides the contributions and the refunds; the withholding and the other
// withholding stay the file's. The kind follows the other withholding (RT03
// "I", RT04 "E"), else the fund (TC22 "I", TC14/TC16 without VAT "D", TC07
// "E" only beside an amount of other withholding), else "S".
void ImportValues::withheldAsTheFile(const einvoice::XmlDocument& doc, xml::Node goods,
                                     const std::string& fundKind) {
  const InvoiceFacts f(doc);
  double taxable = 0;
  miva = 0;
  for (xml::Node summary : children(goods, "DatiRiepilogo")) {
    taxable += f.number("ImponibileImporto", summary);
    miva += f.number("Imposta", summary);
  }
  lordo = roundHalfAway(taxable - inps4 - rimb2 - rimbdocum, 2);
  if (docRit != "I" && docRit != "E")
    docRit = fundKind == "I" || fundKind == "D" || (fundKind == "E" && ritinps != 0) ? fundKind : "S";
  codRit = "1040";
  const double subject = lordo + inps4;
  percirpef = 100;
  if (ritacc != 0 && malrit != 0 && subject != 0) {
    const double part = roundHalfAway(share(ritacc, malrit) / subject * 100.0, 0);
    if (part >= 1 && part < 100) percirpef = part;
  }
}

void ImportValues::finish() {
  if (!creditNote) return;
  for (double* amount : {&inps4, &rimb2, &lordo, &ritacc, &rimbdocum, &miva}) *amount = -*amount;
}

}  // namespace kob::felimport
