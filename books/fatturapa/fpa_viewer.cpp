// E-invoice to HTML through libxslt with our style sheet.
#include "books/fatturapa/fpa_viewer.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_document.h"
#include "platform/files/bounded_read.h"
#include "platform/files/filesystem.h"
#include "platform/files/run_files.h"
#include "platform/os/desktop.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// Elements are matched by local name, so the namespace prefix of the
// document does not matter.
const char* const kStyleSheet = R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" doctype-public="-//W3C//DTD HTML 4.01//EN"/>
<xsl:template match="/">
<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/><title>Fattura elettronica</title>
<style type="text/css">body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse;margin-bottom:8px}
td,th{border:1px solid #888;padding:2px 6px} th{background:#ddd} .n{text-align:right}</style></head>
<body>
<xsl:for-each select="//*[local-name()='FatturaElettronicaHeader']">
<h2>Trasmissione <xsl:value-of select="*[local-name()='DatiTrasmissione']/*[local-name()='ProgressivoInvio']"/></h2>
<table summary="Parti"><tr><th>Cedente/prestatore</th><th>Cessionario/committente</th></tr><tr>
<td><xsl:apply-templates select="*[local-name()='CedentePrestatore']"/></td>
<td><xsl:apply-templates select="*[local-name()='CessionarioCommittente']"/></td></tr></table>
<p>Codice destinatario: <xsl:value-of select="*[local-name()='DatiTrasmissione']/*[local-name()='CodiceDestinatario']"/></p>
</xsl:for-each>
<xsl:for-each select="//*[local-name()='FatturaElettronicaBody']">
<xsl:variable name="g" select="*[local-name()='DatiGenerali']/*[local-name()='DatiGeneraliDocumento']"/>
<h2>Documento <xsl:value-of select="$g/*[local-name()='TipoDocumento']"/> n. <xsl:value-of select="$g/*[local-name()='Numero']"/> del <xsl:value-of select="$g/*[local-name()='Data']"/></h2>
<xsl:for-each select="$g/*[local-name()='Causale']"><p><xsl:value-of select="."/></p></xsl:for-each>
<table summary="Righe"><tr><th>N.</th><th>Descrizione</th><th>Quantit&#224;</th><th>Prezzo</th><th>Totale</th><th>IVA %</th><th>Natura</th></tr>
<xsl:for-each select=".//*[local-name()='DettaglioLinee']"><tr>
<td><xsl:value-of select="*[local-name()='NumeroLinea']"/></td><td><xsl:value-of select="*[local-name()='Descrizione']"/></td>
<td class="n"><xsl:value-of select="*[local-name()='Quantita']"/></td><td class="n"><xsl:value-of select="*[local-name()='PrezzoUnitario']"/></td>
<td class="n"><xsl:value-of select="*[local-name()='PrezzoTotale']"/></td><td class="n"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
<td><xsl:value-of select="*[local-name()='Natura']"/></td></tr></xsl:for-each></table>
<table summary="Riepilogo IVA"><tr><th>IVA %</th><th>Natura</th><th>Imponibile</th><th>Imposta</th><th>Esigibilit&#224;</th></tr>
<xsl:for-each select=".//*[local-name()='DatiRiepilogo']"><tr>
<td class="n"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td><td><xsl:value-of select="*[local-name()='Natura']"/></td>
<td class="n"><xsl:value-of select="*[local-name()='ImponibileImporto']"/></td><td class="n"><xsl:value-of select="*[local-name()='Imposta']"/></td>
<td><xsl:value-of select="*[local-name()='EsigibilitaIVA']"/></td></tr></xsl:for-each></table>
<p>Totale documento: <xsl:value-of select="$g/*[local-name()='ImportoTotaleDocumento']"/></p>
<xsl:for-each select=".//*[local-name()='DettaglioPagamento']"><p>Pagamento <xsl:value-of select="*[local-name()='ModalitaPagamento']"/>
 scadenza <xsl:value-of select="*[local-name()='DataScadenzaPagamento']"/> importo <xsl:value-of select="*[local-name()='ImportoPagamento']"/>
 <xsl:value-of select="*[local-name()='IBAN']"/></p></xsl:for-each>
<xsl:for-each select=".//*[local-name()='Allegati']"><p>Allegato: <xsl:value-of select="*[local-name()='NomeAttachment']"/></p></xsl:for-each>
</xsl:for-each>
</body></html>
</xsl:template>
<xsl:template match="*">
<xsl:variable name="a" select=".//*[local-name()='Anagrafica']"/>
<b><xsl:value-of select="$a/*[local-name()='Denominazione']"/><xsl:value-of select="$a/*[local-name()='Nome']"/><xsl:text> </xsl:text><xsl:value-of select="$a/*[local-name()='Cognome']"/></b><br/>
Partita IVA: <xsl:value-of select=".//*[local-name()='IdFiscaleIVA']/*[local-name()='IdPaese']"/><xsl:value-of select=".//*[local-name()='IdFiscaleIVA']/*[local-name()='IdCodice']"/><br/>
Codice fiscale: <xsl:value-of select=".//*[local-name()='CodiceFiscale']"/><br/>
<xsl:value-of select=".//*[local-name()='Sede']/*[local-name()='Indirizzo']"/> - <xsl:value-of select=".//*[local-name()='Sede']/*[local-name()='CAP']"/><xsl:text> </xsl:text><xsl:value-of select=".//*[local-name()='Sede']/*[local-name()='Comune']"/> (<xsl:value-of select=".//*[local-name()='Sede']/*[local-name()='Provincia']"/>) <xsl:value-of select=".//*[local-name()='Sede']/*[local-name()='Nazione']"/>
</xsl:template>
</xsl:stylesheet>
)XSL";

// These deleters let unique_ptr free each libxml2/libxslt object on every return path, including
// the early error returns in transform().
struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SheetFree {
  void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct PrefsFree {
  void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
struct ContextFree {
  void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};

// Parsing gets no network access, and libxml prints no errors or warnings. A failure shows up only
// as a null document.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

std::optional<std::string> FpaViewer::html(std::string_view bytes, std::string& problem) {
  // The envelope reader yields the inner invoice XML or nothing. Nothing is reported as
  // kNoXmlInEnvelope without any parsing.
  const std::optional<std::string> xml = einvoice::SignedEnvelope::invoiceXml(bytes);
  if (!xml) {
    problem = einvoice::kNoXmlInEnvelope;
    return std::nullopt;
  }
  // The built-in sheet is always used, so an xml-stylesheet instruction in the document has no
  // effect on the result.
  return transform(*xml, kStyleSheet, problem);
}

std::optional<std::string> FpaViewer::transform(std::string_view xml, std::string_view styleSheet,
                                                std::string& problem) {
  // "fattura.xml" is only the base URL the parser records for the document. The size is narrowed
  // to the int that xmlReadMemory takes.
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fattura.xml", nullptr, kParseOptions));
  // A document with a DOCTYPE internal subset is refused together with unparsable ones, before any
  // transformation runs.
  if (!doc || doc->intSubset) {
    problem = "Il file della fattura elettronica non \xE8 un XML corretto";
    return std::nullopt;
  }
  // The sheet is parsed with the same options. xsltParseStylesheetDoc takes ownership of the
  // parsed sheet document, so only the stylesheet is freed here, and it frees that document along
  // with itself.
  std::unique_ptr<xsltStylesheet, SheetFree> sheet(xsltParseStylesheetDoc(xmlReadMemory(
      styleSheet.data(), static_cast<int>(styleSheet.size()), "vista.xsl", nullptr, kParseOptions)));
  if (!sheet) {
    problem = "Foglio di stile della fattura elettronica non valido";
    return std::nullopt;
  }
  std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
  // All five file, directory and network operations are forbidden. Extension calls such as
  // document() or xsl:document therefore cannot reach the disk or the network.
  for (xsltSecurityOption o : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                               XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs.get(), o, xsltSecurityForbid);
  // The context is created separately so the prefs can be attached before the transformation runs.
  // Because of the declaration order, out and ctx are destroyed before prefs, sheet and doc, which
  // they refer to.
  std::unique_ptr<xsltTransformContext, ContextFree> ctx(xsltNewTransformContext(sheet.get(), doc.get()));
  xsltSetCtxtSecurityPrefs(prefs.get(), ctx.get());
  std::unique_ptr<xmlDoc, DocFree> out(xsltApplyStylesheetUser(sheet.get(), doc.get(), nullptr, nullptr, nullptr,
                                                               ctx.get()));
  if (!out) {
    problem = "Impossibile preparare la visualizzazione della fattura elettronica";
    return std::nullopt;
  }
  xmlChar* text = nullptr;
  int size = 0;
  // Serialisation follows the sheet's xsl:output (HTML, UTF-8, the doctype). A non-zero return or
  // a null buffer is both treated as failure.
  if (xsltSaveResultToString(&text, &size, out.get(), sheet.get()) != 0 || !text) {
    problem = "Impossibile preparare la visualizzazione della fattura elettronica";
    return std::nullopt;
  }
  // The buffer was allocated by libxml, so it is copied into a std::string and then released with
  // xmlFree.
  std::string result(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
  xmlFree(text);
  return result;
}

std::optional<std::string> FpaViewer::writePage(Runtime& rt, const std::string& file, std::string& problem) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // The read is capped at XmlDocument::kMaxFileBytes. An unreadable or oversized file fails here
  // with the reader's own reason.
  const files::BoundedRead read = files::readBounded(fs, file, einvoice::XmlDocument::kMaxFileBytes);
  if (!read.ok()) {
    problem = read.reason;
    return std::nullopt;
  }
  const std::optional<std::string> page = html(*read.bytes, problem);
  if (!page) return std::nullopt;
  // The page goes beside the input with ".html" appended, e.g. "x/IT1_00012.xml" gives
  // "x/IT1_00012.xml.html".
  const std::string target = file + ".html";
  std::error_code ec;
  if (!fs.writeAll(target, *page, ec)) {
    problem = "Impossibile scrivere il file " + target + ": " + files::italianMessage(ec);
    return std::nullopt;
  }
  // The page is registered as a file of the run. What is returned is its on-disk path, which
  // callers then pass to the desktop opener.
  rt.service<files::RunFiles>().add(fs.onDisk(target));
  return fs.onDisk(target);
}

bool FpaViewer::open(Runtime& rt, const std::string& file, std::string& problem) {
  const std::optional<std::string> page = writePage(rt, file, problem);
  // The desktop opener runs only when the page was written. `problem` holds the reason from
  // whichever step failed.
  return page && rt.service<os::Desktop>().open(*page, problem);
}

void registerFpaViewer(Runtime& rt) {
  rt.functions().add("VRL_XMLOPENINBROWSER", [](Runtime& rt, Args& a) {
    // A missing or non-text argument becomes an empty file name. The bounded read then fails, and
    // its reason is shown in the error box below.
    const std::string file = a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string();
    std::string problem;
    const std::optional<std::string> page = FpaViewer::writePage(rt, file, problem);
    os::Desktop& desktop = rt.service<os::Desktop>();
    // With no graphic desktop nothing is opened. The written page still counts as success, so the
    // function returns true.
    if (page && !desktop.graphic()) {
      // Without a desktop to show it on, the user is told where it is.
      forms::msgInfo(rt,
                     "Nessun desktop grafico per mostrare la fattura elettronica.\nIl file \xE8 in\n" +
                         rt.service<files::FileSystem>().onDisk(file) + "\ne la sua pagina HTML in\n" + *page,
                     "Fattura elettronica");
      return Value::logical(true);
    }
    // A failure to write the page and a failure to open it both end here, with the collected
    // `problem` shown in a stop box.
    if (!page || !desktop.open(*page, problem)) {
      forms::msgStop(rt, problem, "ERRORE");
      return Value::logical(false);
    }
    return Value::logical(true);
  });
}

}  // namespace kob::fatturapa
