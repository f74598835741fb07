// Our own style sheets of invoices, orders, receipts and metadata files,
// applied by libxslt (einvoice's FpaViewer::transform). Elements are matched
// by local name, so a document's namespace prefixes do not matter.
#include "books/exchange/style_sheets.h"

#include <algorithm>

#include "books/common/xsl_page.h"
#include "platform/core/text.h"

namespace kob::exchange {

namespace {

// Every element with a text of its own, by name, in document order.
#define KOB_XSL_LEAVES                                                                                     \
  "<table summary=\"Dati\"><tr><th>Dato</th><th>Valore</th></tr>"                                          \
  "<xsl:for-each select=\"//*[not(*) and normalize-space(.)!='']\"><tr><td><xsl:value-of "                 \
  "select=\"local-name(..)\"/> / <xsl:value-of select=\"local-name()\"/></td><td><xsl:value-of "           \
  "select=\".\"/></td></tr></xsl:for-each></table>\n"


// Emits a labelled paragraph only when the first element of that local name has non-blank text;
// value-of then shows that first match.
#define KOB_FIELD(label, name)                                                                             \
  "<xsl:if test=\"normalize-space(//*[local-name()='" name "'])!=''\"><p>" label ": <b><xsl:value-of "          \
  "select=\"//*[local-name()='" name "']\"/></b></p></xsl:if>\n"

// One sheet serves every receipt kind: the heading is the root element's local name, and each
// Errore element adds its code and description. The generic leaf table follows.
const char* const kReceipt = KOB_XSL_PAGE_HEAD("Ricevuta SdI")
    "<h2><xsl:value-of select=\"local-name(/*)\"/></h2>\n"
    KOB_FIELD("Identificativo SdI", "IdentificativoSdI")
    KOB_FIELD("Nome file", "NomeFile")
    KOB_FIELD("Data e ora di ricezione", "DataOraRicezione")
    KOB_FIELD("Data e ora di consegna", "DataOraConsegna")
    KOB_FIELD("Esito", "Esito")
    "<xsl:for-each select=\"//*[local-name()='Errore']\"><p>Errore <xsl:value-of "
    "select=\"*[local-name()='Codice']\"/>: <xsl:value-of select=\"*[local-name()='Descrizione']\"/></p>"
    "</xsl:for-each>\n" KOB_XSL_LEAVES KOB_XSL_PAGE_TAIL;

// Shared by both metadata names in the table.
const char* const kMetadata = KOB_XSL_PAGE_HEAD("File metadati")
    "<h2>File metadati della fattura ricevuta</h2>\n"
    KOB_FIELD("Identificativo SdI", "IdentificativoSdI")
    KOB_FIELD("Nome file", "NomeFile")
    KOB_FIELD("Codice destinatario", "CodiceDestinatario")
    KOB_FIELD("Formato", "Formato")
    KOB_XSL_LEAVES KOB_XSL_PAGE_TAIL;

// An order gets only a heading and the generic leaf table.
const char* const kOrder = KOB_XSL_PAGE_HEAD("Ordine NSO") "<h2>Ordine</h2>\n" KOB_XSL_LEAVES KOB_XSL_PAGE_TAIL;

// Each body gets a heading and a goods table. Descrizione, Importo and Natura are read from direct
// children of DatiBeniServizi, while Imposta and Aliquota are searched at any depth below it.
const char* const kSimplified = KOB_XSL_PAGE_HEAD("Fattura semplificata")
    "<h2>Fattura semplificata</h2>\n"
    "<xsl:for-each select=\"//*[local-name()='FatturaElettronicaBody']\">"
    "<h3>Documento <xsl:value-of select=\".//*[local-name()='TipoDocumento']\"/> n. <xsl:value-of "
    "select=\".//*[local-name()='Numero']\"/> del <xsl:value-of select=\".//*[local-name()='Data']\"/></h3>"
    "<table summary=\"Beni e servizi\"><tr><th>Descrizione</th><th>Importo</th><th>Imposta</th><th>IVA %</th>"
    "<th>Natura</th></tr><xsl:for-each select=\".//*[local-name()='DatiBeniServizi']\"><tr>"
    "<td><xsl:value-of select=\"*[local-name()='Descrizione']\"/></td>"
    "<td><xsl:value-of select=\"*[local-name()='Importo']\"/></td>"
    "<td><xsl:value-of select=\".//*[local-name()='Imposta']\"/></td>"
    "<td><xsl:value-of select=\".//*[local-name()='Aliquota']\"/></td>"
    "<td><xsl:value-of select=\"*[local-name()='Natura']\"/></td></tr></xsl:for-each></table>"
    "</xsl:for-each>\n" KOB_XSL_LEAVES KOB_XSL_PAGE_TAIL;

// Number and date are taken under DatiGeneraliDocumento, so other elements named Numero or Data
// elsewhere in the body are not picked up.
const char* const kAlternative = KOB_XSL_PAGE_HEAD("Fattura elettronica")
    "<h2>Fattura elettronica</h2>\n"
    KOB_FIELD("Progressivo invio", "ProgressivoInvio")
    "<xsl:for-each select=\"//*[local-name()='FatturaElettronicaBody']\">"
    "<h3>Documento <xsl:value-of select=\".//*[local-name()='TipoDocumento']\"/> n. <xsl:value-of "
    "select=\".//*[local-name()='DatiGeneraliDocumento']/*[local-name()='Numero']\"/> del <xsl:value-of "
    "select=\".//*[local-name()='DatiGeneraliDocumento']/*[local-name()='Data']\"/>, totale <xsl:value-of "
    "select=\".//*[local-name()='ImportoTotaleDocumento']\"/></h3></xsl:for-each>\n"
    KOB_XSL_LEAVES KOB_XSL_PAGE_TAIL;

#undef KOB_FIELD
#undef KOB_XSL_LEAVES

// One table entry. A null text marks a name that the viewer's own invoice sheet serves.
struct Sheet {
  const char* name;
  const char* text;  // nullptr: the invoice sheet of einvoice's viewer
};

// Sorted by name.
const Sheet kSheets[] = {
    {"AT_impossibilita_recapito.xsl", kReceipt},  {"DT_decorrenza_termini.xsl", kReceipt},
    {"FoglioStileAssoSoftware.xsl", kAlternative}, {"MC_mancata_consegna.xsl", kReceipt},
    {"MT_metadati.xsl", kMetadata},                {"NE_notifica_esito.xsl", kReceipt},
    {"NS_notifica_scarto.xsl", kReceipt},          {"NSO-Stylesheet-Ver_5_1.xsl", kOrder},
    {"RC_ricevuta_consegna.xsl", kReceipt},        {"fatturapa_v1.2.2.xsl", nullptr},
    {"fatturapa_v1.2.xsl", nullptr},               {"fatturaordinaria_v1.2.2.xsl", nullptr},
    {"fatturaordinaria_v1.2.xsl", nullptr},        {"fatturasemplificata_v1.0.xsl", kSimplified},
    {"metadati.xsl", kMetadata},
};

// Case-insensitive, so "X.XSL" also counts.
bool endsXsl(std::string_view s) { return s.size() >= 4 && lowerAscii(s.substr(s.size() - 4)) == ".xsl"; }

}  // namespace

// "FPA12" gives "fatturapa_v" + "1.2" + ".2" = "fatturapa_v1.2.2.xsl", and "FSM10" gives
// "fatturasemplificata_v1.0.xsl". Any other version gets no extra ".2", so "FPR13" gives
// "fatturaordinaria_v1.3.xsl". Input shorter than five characters after trimming gives "".
std::string StyleSheets::invoiceSheetName(std::string_view version) {
  const std::string v = upperAscii(trimmed(version));
  if (v.size() < 5) return "";
  std::string name;
  if (v.starts_with("FPA")) name = "fatturapa_v";
  else if (v.starts_with("FPR")) name = "fatturaordinaria_v";
  else if (v.starts_with("FSM")) name = "fatturasemplificata_v";
  else return "";
  // The fourth and fifth characters are taken as the major and minor version, whatever they are.
  name += std::string(1, v[3]) + "." + std::string(1, v[4]);
  if (v == "FPA12" || v == "FPR12") name += ".2";
  return name + ".xsl";
}

// `names` is taken by value and sorted by its upper-case form. Among the receipt names, kind "M"
// picks "MC_mancata_consegna.xsl" before "metadati.xsl" and "MT_metadati.xsl", while "MT" picks
// "MT_metadati.xsl".
std::string StyleSheets::firstSheetOf(std::string_view kind, std::vector<std::string> names) {
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return upperAscii(a) < upperAscii(b); });
  const std::string k = upperAscii(trimmed(kind));
  // An empty kind would prefix every name, so it gives "" instead of the first sheet.
  if (k.empty()) return "";
  for (const std::string& n : names)
    if (upperAscii(n).starts_with(k) && endsXsl(n)) return n;
  return "";
}

// The candidates are chosen by pointer identity with the receipt and metadata texts, which leaves
// out invoice, order and alternative sheets.
std::string StyleSheets::receiptSheetName(std::string_view kind) {
  std::vector<std::string> receipts;
  for (const Sheet& s : kSheets)
    if (s.text == kReceipt || s.text == kMetadata) receipts.emplace_back(s.name);
  return firstSheetOf(kind, receipts);
}

// Names come in table order.
std::vector<std::string> StyleSheets::names() {
  std::vector<std::string> out;
  for (const Sheet& s : kSheets) out.emplace_back(s.name);
  return out;
}

// Matching is exact and case-sensitive. A known name without text, or any unknown "fatturapa_v" or
// "fatturaordinaria_v" name such as "fatturapa_v1.3.xsl", gives an empty view, meaning the
// viewer's invoice sheet. Other unknown names give nothing.
std::optional<std::string_view> StyleSheets::text(std::string_view name) {
  for (const Sheet& s : kSheets)
    if (name == s.name) return s.text ? std::string_view(s.text) : std::string_view();
  if (name.starts_with("fatturapa_v") || name.starts_with("fatturaordinaria_v")) return std::string_view();
  return std::nullopt;
}

}  // namespace kob::exchange
