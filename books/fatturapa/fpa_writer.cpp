// FatturaPA writer over pugixml, in the schema's element order.
#include "books/fatturapa/fpa_writer.h"

#include <regex>
#include <sstream>

#include "books/fatturapa/fpa_codes.h"
#include "books/fatturapa/fpa_text.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"

namespace kob::fatturapa {

namespace {


// Out collects validation messages in the caller's vector instead of stopping. Each helper appends
// an element only when its value passes, so the tree is still built when there are problems and
// write() always returns text.
class Out {
 public:
  // Only a reference is kept, so the vector must outlive this object; write() builds it locally
  // for one call.
  explicit Out(std::vector<std::string>& problems) : problems_(problems) {}

  void problem(const std::string& text) {
    // Messages are written in the program's code page.
    problems_.push_back(text);
  }

  // A free text of at most `max` characters; `cut` cuts a longer one,
  // otherwise it is reported. Nothing is written for an empty optional text.
  void text(xml::Node parent, const char* name, std::string_view value, size_t max, const std::string& label,
            bool required, bool cut = false) {
    // Length is measured after transliteration, so a euro sign counts as the three characters
    // "EUR". Limits are therefore in Latin-1 characters, one byte each.
    std::string l = FpaText::latin1(value);
    // A value that is empty after transliteration and trimming counts as missing. Required fields
    // are reported; optional ones are silently left out.
    if (l.empty()) {
      if (required) problem("Campo " + label + " non valorizzato." + kNotValid);
      return;
    }
    if (l.size() > max) {
      if (!cut) {
        problem("Campo " + label + " troppo lungo (massimo " + std::to_string(max) + " caratteri)." + kNotValid);
        return;
      }
      // In cut mode a 250-character Causale keeps its first 200 characters and is trimmed again.
      // Without cut mode it is reported and omitted.
      l = trimmed(std::string_view(l).substr(0, max));
    }
    // Text stays Latin-1 for checking and becomes UTF-8 only here, because the document is saved
    // as UTF-8.
    parent.append_child(name).text().set(FpaText::utf8(l).c_str());
  }

  // A code of ASCII characters matching `pattern`.
  void code(xml::Node parent, const char* name, std::string_view value, const char* pattern,
            const std::string& label, bool required) {
    // Codes are trimmed but not transliterated. regex_match needs the whole value to match, so
    // "1234" fails "[0-9]{5}". The pattern is compiled again on every call.
    const std::string v = trimmed(value);
    if (v.empty()) {
      if (required) problem("Campo " + label + " non valorizzato." + kNotValid);
      return;
    }
    if (!std::regex_match(v, std::regex(pattern))) {
      problem("Campo " + label + " non corretto: \"" + v + "\"." + kNotValid);
      return;
    }
    parent.append_child(name).text().set(v.c_str());
  }

  // A code of the schema's enumerated `type` (fpa_codes.h).
  void listed(xml::Node parent, const char* name, std::string_view value, const char* type,
              const std::string& label, bool required) {
    const std::string v = trimmed(value);
    if (v.empty()) {
      if (required) problem("Campo " + label + " non valorizzato." + kNotValid);
      return;
    }
    // Whether the value belongs to the named enumerated type is decided entirely by
    // FpaCodes::listed.
    if (!FpaCodes::listed(type, v)) {
      problem("Campo " + label + " non ammesso dal formato FatturaPA: \"" + v + "\"." + kNotValid);
      return;
    }
    parent.append_child(name).text().set(v.c_str());
  }

  // No check or conversion is done here. It serves values this file produces itself, such as
  // amounts, rates and fixed codes like "SI" and "LN".
  void plain(xml::Node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
  }

 private:
  std::vector<std::string>& problems_;
};

// These patterns accept 1 to N printable ASCII characters, blank included.
const char* kBasic20 = "[\\x20-\\x7E]{1,20}";
const char* kBasic15 = "[\\x20-\\x7E]{1,15}";
const char* kBasic10 = "[\\x20-\\x7E]{1,10}";
const char* kBasic100 = "[\\x20-\\x7E]{1,100}";
// Only the shape is checked, so "2020-13-45" passes.
const char* kDate = "[0-9]{4}-[0-9]{2}-[0-9]{2}";

void fiscalId(Out& o, xml::Node parent, const char* name, const FiscalId& id, const std::string& who) {
  // The wrapper element is appended even when both codes are rejected, which leaves an empty
  // IdFiscaleIVA in the tree.
  xml::Node n = parent.append_child(name);
  o.code(n, "IdPaese", id.country, "[A-Z]{2}", "IdPaese " + who, true);
  o.code(n, "IdCodice", id.code, "[\\x21-\\x7E]{1,28}", "partita IVA " + who, true);
}

void personName(Out& o, xml::Node parent, const PersonName& p, const std::string& who) {
  xml::Node a = parent.append_child("Anagrafica");
  if (p.natural()) {
    o.text(a, "Nome", p.firstName, 60, "Nome " + who, true);
    o.text(a, "Cognome", p.surname, 60, "Cognome " + who, true);
  } else {
    o.text(a, "Denominazione", p.name, 80, "Denominazione " + who, true);
  }
}

void seat(Out& o, xml::Node parent, const Address& s, const std::string& who) {
  xml::Node n = parent.append_child("Sede");
  o.text(n, "Indirizzo", s.street, 60, "Indirizzo " + who, true);
  o.code(n, "CAP", s.zip, "[0-9]{5}", "CAP " + who, true);
  o.text(n, "Comune", s.town, 60, "Comune " + who, true);
  // Provincia is required only for Italian seats. Elsewhere it is optional but still checked when
  // given.
  o.code(n, "Provincia", s.province, "[A-Z]{2}", "Provincia " + who, s.country == "IT");
  o.code(n, "Nazione", s.country, "[A-Z]{2}", "Nazione " + who, true);
}

const char* kFiscalCode = "[A-Z0-9]{11,16}";

void seller(Out& o, xml::Node header, const Party& p) {
  const std::string who = "del cedente/prestatore";
  xml::Node cp = header.append_child("CedentePrestatore");
  xml::Node da = cp.append_child("DatiAnagrafici");
  // A seller without a VAT id is reported, no IdFiscaleIVA is written, and the remaining seller
  // data are still processed.
  if (p.vatId) fiscalId(o, da, "IdFiscaleIVA", *p.vatId, who);
  else o.problem("Partita IVA " + who + " non valorizzata." + kNotValid);
  o.code(da, "CodiceFiscale", p.fiscalCode, kFiscalCode, "Codice fiscale " + who, false);
  personName(o, da, p.person, who);
  o.listed(da, "RegimeFiscale", p.regime, "RegimeFiscaleType", "Regime fiscale " + who, true);
  seat(o, cp, p.seat, who);
  if (p.rea) {
    xml::Node r = cp.append_child("IscrizioneREA");
    o.code(r, "Ufficio", p.rea->office, "[A-Z]{2}", "Ufficio REA", true);
    o.code(r, "NumeroREA", p.rea->number, kBasic20, "Numero REA", true);
    // Share capital is written only when positive. StatoLiquidazione below is always "LN".
    if (p.rea->capital > 0) o.plain(r, "CapitaleSociale", FpaText::amount(p.rea->capital));
    o.listed(r, "SocioUnico", p.rea->soleMember, "SocioUnicoType", "Socio unico", false);
    o.plain(r, "StatoLiquidazione", "LN");
  }
  // Contatti is created only for a non-blank e-mail, so no empty Contatti element appears.
  if (!trimmed(p.email).empty()) {
    xml::Node c = cp.append_child("Contatti");
    o.code(c, "Email", p.email, ".+@.+[.]+.+", "E-mail " + who, false);
  }
  o.code(cp, "RiferimentoAmministrazione", p.adminRef, kBasic20, "Riferimento amministrazione", false);
}

void buyer(Out& o, xml::Node header, const Party& p) {
  const std::string who = "del cessionario/committente";
  xml::Node cc = header.append_child("CessionarioCommittente");
  xml::Node da = cc.append_child("DatiAnagrafici");
  if (p.vatId) fiscalId(o, da, "IdFiscaleIVA", *p.vatId, who);
  // The buyer's fiscal code becomes required only when there is no VAT id, so at least one of the
  // two must identify the buyer.
  o.code(da, "CodiceFiscale", p.fiscalCode, kFiscalCode, "Codice fiscale " + who, !p.vatId);
  personName(o, da, p.person, who);
  seat(o, cc, p.seat, who);
}

void transmission(Out& o, xml::Node header, const FpaDocument& d) {
  const Transmission& t = d.transmission;
  xml::Node dt = header.append_child("DatiTrasmissione");
  fiscalId(o, dt, "IdTrasmittente", t.sender, "del trasmittente");
  o.code(dt, "ProgressivoInvio", t.progressive, "[A-Za-z0-9._-]{1,10}", "ProgressivoInvio", true);
  o.plain(dt, "FormatoTrasmissione", d.format());
  // The recipient code must be 6 characters for a public administration and 7 otherwise.
  o.code(dt, "CodiceDestinatario", t.recipientCode, d.publicAdmin ? "[A-Z0-9]{6}" : "[A-Z0-9]{7}",
         "Codice destinatario", true);
  if (!trimmed(t.senderEmail).empty()) {
    xml::Node c = dt.append_child("ContattiTrasmittente");
    o.code(c, "Email", t.senderEmail, ".{1,248}@.+[.]+.+", "E-mail del trasmittente", false);
  }
  o.code(dt, "PECDestinatario", t.recipientPec, "[^@ ]+@[^@ ]+[.][^@ ]+", "PEC del destinatario", false);
}

void related(Out& o, xml::Node parent, const char* name, const RelatedDocument& r, const std::string& label) {
  xml::Node n = parent.append_child(name);
  // Line references come before IdDocumento, one element per line number, as the element order of
  // the schema requires.
  for (int line : r.lines) o.plain(n, "RiferimentoNumeroLinea", std::to_string(line));
  o.code(n, "IdDocumento", r.id, kBasic20, "IdDocumento " + label, true);
  o.code(n, "Data", r.date, kDate, "Data " + label, false);
  o.code(n, "CodiceCommessaConvenzione", r.job, kBasic100, "Codice commessa/convenzione", false);
  o.code(n, "CodiceCUP", r.cup, kBasic15, "Codice CUP", false);
  o.code(n, "CodiceCIG", r.cig, kBasic15, "Codice CIG", false);
}

void nature(Out& o, xml::Node parent, const std::string& value, const std::string& date, const std::string& where) {
  const std::string v = trimmed(value);
  if (v.empty()) return;
  if (!FpaCodes::listed("NaturaType", v)) {
    o.problem("Natura IVA non corretta " + where + ": \"" + v + "\"." + kNotValid);
    return;
  }
  // Dates compare as text, which works for the YYYY-MM-DD form. On "2021-01-15", which is later
  // than "2020-12-31", a generic N2 is reported and not written.
  if ((v == "N2" || v == "N3" || v == "N6") && date > "2020-12-31") {
    o.problem("La natura " + v + " " + where +
              " non \xE8 pi\xF9 ammessa dal 2021:\nindicare nel codice IVA la natura di dettaglio (" + v + ".1, " + v +
              ".2, ...)");
    return;
  }
  o.plain(parent, "Natura", v);
}

void generalData(Out& o, xml::Node body, const FpaDocument& d) {
  const GeneralData& g = d.general;
  xml::Node dg = body.append_child("DatiGenerali");
  xml::Node gd = dg.append_child("DatiGeneraliDocumento");
  o.listed(gd, "TipoDocumento", g.docType, "TipoDocumentoType", "Tipo documento", true);
  o.plain(gd, "Divisa", g.currency);
  o.code(gd, "Data", g.date, kDate, "Data documento", true);
  // The lookahead requires at least one digit, so "A/12" passes and "ABC" fails.
  o.code(gd, "Numero", g.number, "(?=.*[0-9])[\\x20-\\x7E]{1,20}", "Numero documento", true);
  for (const Withholding& w : g.withholdings) {
    xml::Node n = gd.append_child("DatiRitenuta");
    o.listed(n, "TipoRitenuta", w.type, "TipoRitenutaType", "Tipo ritenuta", true);
    o.plain(n, "ImportoRitenuta", FpaText::amount(w.amount));
    o.plain(n, "AliquotaRitenuta", FpaText::rate(w.rate));
    o.listed(n, "CausalePagamento", w.reason, "CausalePagamentoType", "Causale pagamento della ritenuta", true);
  }
  if (g.stamp) {
    xml::Node n = gd.append_child("DatiBollo");
    o.plain(n, "BolloVirtuale", "SI");
    o.plain(n, "ImportoBollo", FpaText::amount(*g.stamp));
  }
  for (const Fund& f : g.funds) {
    xml::Node n = gd.append_child("DatiCassaPrevidenziale");
    o.listed(n, "TipoCassa", f.type, "TipoCassaType", "Tipo cassa previdenziale", true);
    o.plain(n, "AlCassa", FpaText::rate(f.rate));
    o.plain(n, "ImportoContributoCassa", FpaText::amount(f.amount));
    o.plain(n, "ImponibileCassa", FpaText::amount(f.taxable));
    o.plain(n, "AliquotaIVA", FpaText::rate(f.vatRate));
    if (f.withheld) o.plain(n, "Ritenuta", "SI");
    // A fund's Natura is considered only when its VAT rate is zero.
    if (f.vatRate == 0) nature(o, n, f.nature, g.date, "della cassa previdenziale");
  }
  if (g.total) o.plain(gd, "ImportoTotaleDocumento", FpaText::amount(*g.total));
  // Each reason becomes its own Causale element. Over-long ones are cut to 200 characters instead
  // of being reported.
  for (size_t i = 0; i < g.reasons.size(); ++i) o.text(gd, "Causale", g.reasons[i], 200, "Causale", false, true);

  // The array is indexed by the OrderKind value, and slot 0 is never used because None is
  // excluded. This depends on the enumerators' values matching the array positions.
  static const char* const orderNames[] = {"", "DatiOrdineAcquisto", "DatiContratto", "DatiConvenzione"};
  if (g.orderKind != OrderKind::None)
    related(o, dg, orderNames[static_cast<int>(g.orderKind)], g.order, "dell'ordine/contratto");
  for (const RelatedDocument& r : g.linkedInvoices) related(o, dg, "DatiFattureCollegate", r, "della fattura collegata");
  for (const DeliveryNote& n : g.deliveryNotes) {
    xml::Node x = dg.append_child("DatiDDT");
    o.code(x, "NumeroDDT", n.number, kBasic20, "Numero DDT", true);
    o.code(x, "DataDDT", n.date, kDate, "Data DDT", true);
    for (int line : n.lines) o.plain(x, "RiferimentoNumeroLinea", std::to_string(line));
  }
  if (g.transport) {
    const Transport& t = *g.transport;
    xml::Node x = dg.append_child("DatiTrasporto");
    if (t.carrier) {
      const std::string who = "del vettore";
      xml::Node v = x.append_child("DatiAnagraficiVettore");
      if (t.carrier->vatId) fiscalId(o, v, "IdFiscaleIVA", *t.carrier->vatId, who);
      else o.problem("Partita IVA " + who + " non valorizzata." + kNotValid);
      o.code(v, "CodiceFiscale", t.carrier->fiscalCode, kFiscalCode, "Codice fiscale " + who, false);
      personName(o, v, t.carrier->person, who);
    }
    o.text(x, "CausaleTrasporto", t.reason, 100, "Causale trasporto", false);
    if (t.parcels > 0) o.plain(x, "NumeroColli", std::to_string(t.parcels));
    o.text(x, "Descrizione", t.description, 100, "Descrizione del trasporto (aspetto dei beni)", false);
    o.code(x, "DataOraRitiro", t.pickup, "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}", "Data/ora ritiro",
           false);
  }
}

void lines(Out& o, xml::Node body, const FpaDocument& d) {
  xml::Node bs = body.append_child("DatiBeniServizi");
  // An invoice without lines is reported, but DatiBeniServizi is still written.
  if (d.lines.empty()) o.problem(std::string("La fattura non ha righe di dettaglio.") + kNotValid);
  for (const Line& l : d.lines) {
    const std::string where = "della riga " + std::to_string(l.number);
    xml::Node n = bs.append_child("DettaglioLinee");
    o.plain(n, "NumeroLinea", std::to_string(l.number));
    // CodiceArticolo appears only for a non-blank code value, and then its code type becomes
    // required.
    if (!trimmed(l.codeValue).empty()) {
      xml::Node c = n.append_child("CodiceArticolo");
      o.code(c, "CodiceTipo", l.codeType, "[\\x20-\\x7E]{1,35}", "Tipo codice articolo " + where, true);
      o.text(c, "CodiceValore", l.codeValue, 35, "Codice articolo " + where, true);
    }
    o.text(n, "Descrizione", l.description, 1000, "Descrizione " + where, true);
    // The quantity must already be decimal text: "3.00" passes, while "3" and "3.5" fail.
    o.code(n, "Quantita", l.quantity, "[0-9]{1,12}\\.[0-9]{2,8}", "Quantit\xE0 " + where, false);
    o.code(n, "UnitaMisura", l.unit, kBasic10, "Unit\xE0 di misura " + where, false);
    o.code(n, "DataInizioPeriodo", l.periodStart, kDate, "Inizio periodo " + where, false);
    o.code(n, "DataFinePeriodo", l.periodEnd, kDate, "Fine periodo " + where, false);
    // The unit price may be negative and needs 2 to 8 decimals, e.g. "-10.50".
    o.code(n, "PrezzoUnitario", l.unitPrice, "-?[0-9]{1,11}\\.[0-9]{2,8}", "Prezzo unitario " + where, true);
    o.plain(n, "PrezzoTotale", FpaText::amount(l.total));
    o.plain(n, "AliquotaIVA", FpaText::rate(l.vatRate));
    if (l.withheld) o.plain(n, "Ritenuta", "SI");
    // A zero-rate line without a nature is reported here. nature() returns at once on an empty
    // value, so only this one message appears.
    if (l.vatRate == 0) {
      if (trimmed(l.nature).empty()) o.problem("Natura IVA non indicata " + where + "." + kNotValid);
      nature(o, n, l.nature, d.general.date, where);
    }
    if (!trimmed(l.otherKind).empty()) {
      xml::Node a = n.append_child("AltriDatiGestionali");
      o.text(a, "TipoDato", l.otherKind, 10, "Tipo dato " + where, true);
      o.text(a, "RiferimentoTesto", l.otherText, 60, "Riferimento testo " + where, false);
    }
  }
  if (d.summaries.empty()) o.problem(std::string("La fattura non ha il riepilogo IVA.") + kNotValid);
  for (const VatSummary& s : d.summaries) {
    // Messages name the summary by its rate, e.g. "del riepilogo IVA 0.00".
    const std::string where = "del riepilogo IVA " + FpaText::rate(s.vatRate);
    xml::Node n = bs.append_child("DatiRiepilogo");
    o.plain(n, "AliquotaIVA", FpaText::rate(s.vatRate));
    if (s.vatRate == 0) {
      if (trimmed(s.nature).empty()) o.problem("Natura IVA non indicata " + where + "." + kNotValid);
      nature(o, n, s.nature, d.general.date, where);
    }
    o.plain(n, "ImponibileImporto", FpaText::amount(s.taxable));
    o.plain(n, "Imposta", FpaText::amount(s.tax));
    o.listed(n, "EsigibilitaIVA", s.chargeability, "EsigibilitaIVAType", "Esigibilit\xE0 IVA", false);
    o.text(n, "RiferimentoNormativo", s.lawRef, 100, "Riferimento normativo " + where, false);
  }
}

void payment(Out& o, xml::Node body, const Payment& p) {
  xml::Node dp = body.append_child("DatiPagamento");
  o.listed(dp, "CondizioniPagamento", p.conditions, "CondizioniPagamentoType", "Condizioni di pagamento", true);
  for (const Instalment& i : p.instalments) {
    xml::Node n = dp.append_child("DettaglioPagamento");
    o.listed(n, "ModalitaPagamento", i.method, "ModalitaPagamentoType", "Modalit\xE0 di pagamento", true);
    o.code(n, "DataRiferimentoTerminiPagamento", i.referenceDate, kDate, "Data riferimento termini", false);
    if (i.days > 0) o.plain(n, "GiorniTerminiPagamento", std::to_string(i.days));
    o.code(n, "DataScadenzaPagamento", i.dueDate, kDate, "Data scadenza pagamento", false);
    o.plain(n, "ImportoPagamento", FpaText::amount(i.amount));
    o.code(n, "IBAN", i.iban, "[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{11,30}", "IBAN", false);
    o.code(n, "ABI", i.abi, "[0-9]{5}", "ABI", false);
    o.code(n, "CAB", i.cab, "[0-9]{5}", "CAB", false);
    // The optional branch code makes both 8- and 11-character BICs match.
    o.code(n, "BIC", i.bic, "[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?", "BIC", false);
  }
}

void attachment(Out& o, xml::Node body, const Attachment& a) {
  xml::Node n = body.append_child("Allegati");
  o.text(n, "NomeAttachment", a.name, 60, "Nome allegato", true);
  o.code(n, "FormatoAttachment", a.format, kBasic10, "Formato allegato", false);
  o.text(n, "DescrizioneAttachment", a.description, 100, "Descrizione allegato", false);
  // An empty attachment is reported, but its element is still written empty.
  if (a.base64.empty()) o.problem(std::string("L'allegato \xE8 vuoto.") + kNotValid);
  o.plain(n, "Attachment", a.base64);
}

}  // namespace

std::string FpaWriter::write(const FpaDocument& d, std::vector<std::string>& problems) {
  Out o(problems);
  xml::Document doc;
  xml::Node decl = doc.append_child(xml::kDeclaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  // The sheet file is "fatturapa_v1.2.1.xsl" for a public administration and
  // "fatturaordinaria_v1.2.1.xsl" otherwise. The trailing blank is part of the instruction's
  // value.
  const std::string sheet = std::string("type=\"text/xsl\" href=\"fattura") + (d.publicAdmin ? "pa" : "ordinaria") +
                            "_v1.2.1.xsl\" ";
  doc.append_child(xml::kInstruction).set_name("xml-stylesheet");
  doc.last_child().set_value(sheet.c_str());

  // The root carries the "p" prefix, and the prefixes "p", "ds" and "xsi" are all declared on it.
  xml::Node root = doc.append_child("p:FatturaElettronica");
  root.append_attribute("xmlns:p") = kNamespace;
  root.append_attribute("xmlns:ds") = "http://www.w3.org/2000/09/xmldsig#";
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("versione") = d.format().c_str();
  root.append_attribute("xsi:schemaLocation") = kSchemaLocation;
  root.append_attribute("SistemaEmittente") = d.issuingSystem.c_str();

  // The helper calls append in schema order (transmission, seller, buyer, intermediary, issuer),
  // so reordering the calls reorders the elements.
  xml::Node header = root.append_child("FatturaElettronicaHeader");
  transmission(o, header, d);
  seller(o, header, d.seller);
  buyer(o, header, d.buyer);
  if (d.intermediary) {
    xml::Node t = header.append_child("TerzoIntermediarioOSoggettoEmittente");
    xml::Node da = t.append_child("DatiAnagrafici");
    fiscalId(o, da, "IdFiscaleIVA", d.intermediary->vatId, "dell'intermediario");
    o.code(da, "CodiceFiscale", d.intermediary->fiscalCode, kFiscalCode, "Codice fiscale dell'intermediario", false);
    xml::Node a = da.append_child("Anagrafica");
    o.text(a, "Denominazione", d.intermediary->name, 80, "Denominazione dell'intermediario", true);
  }
  o.listed(header, "SoggettoEmittente", d.issuer, "SoggettoEmittenteType", "Soggetto emittente", false);

  xml::Node body = root.append_child("FatturaElettronicaBody");
  generalData(o, body, d);
  lines(o, body, d);
  if (d.payment) payment(o, body, *d.payment);
  if (d.attachment) attachment(o, body, *d.attachment);

  std::ostringstream out;
  // The tree is saved raw, with no indentation, and encoded as UTF-8.
  doc.save(out, "", xml::kRaw, xml::kUtf8);
  return out.str();
}

}  // namespace kob::fatturapa
