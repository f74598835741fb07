// The receipts of the tax communications shown through our own style sheet.
#include "books/vatcomm/receipt_view.h"

#include <sstream>

#include "books/common/xsl_page.h"
#include "books/fatturapa/fpa_viewer.h"
#include "books/vatcomm/tax_folders.h"
#include "platform/files/filesystem.h"
#include "platform/xml/xml_tree.h"

namespace kob::vatcomm {
namespace {

// Every element with a text of its own, by name, in document order; the
// signature of the receipt is left out. Elements are matched by local name,
// so the receipt's namespace prefixes do not matter.
#define KOB_RECEIPT_SHEET(title)                                                                                  \
  KOB_XSL_PAGE_HEAD(title)                                                                                      \
  "<h2>" title "</h2>\n"                                                                                        \
  "<xsl:if test=\"normalize-space(//*[local-name()='Esito'])!=''\"><p>Esito: <b><xsl:value-of "                \
  "select=\"//*[local-name()='Esito']\"/></b></p></xsl:if>\n"                                                   \
  "<xsl:if test=\"//*[local-name()='Errore']\"><table summary=\"Errori\"><tr><th>Codice</th><th>Descrizione"    \
  "</th></tr><xsl:for-each select=\"//*[local-name()='Errore']\"><tr><td><xsl:value-of "                        \
  "select=\"*[local-name()='Codice']\"/></td><td><xsl:value-of select=\"*[local-name()='Descrizione']\"/>"     \
  "</td></tr></xsl:for-each></table><p></p></xsl:if>\n"                                                         \
  "<table summary=\"Dati della ricevuta\"><tr><th>Dato</th><th>Valore</th></tr>"                                \
  "<xsl:for-each select=\"//*[not(*) and normalize-space(.)!='' and "                                           \
  "not(ancestor-or-self::*[local-name()='Signature'])]\"><tr><td><xsl:value-of select=\"local-name()\"/>"      \
  "</td><td><xsl:value-of select=\".\"/></td></tr></xsl:for-each></table>\n"                                     \
  KOB_XSL_PAGE_TAIL

// The two sheets differ only in their title. They are built by joining string literals, and the
// macro is undefined right after.
const char* const kSettlementSheet = KOB_RECEIPT_SHEET("Ricevuta della comunicazione liquidazione periodica IVA");
const char* const kInvoiceDataSheet = KOB_RECEIPT_SHEET("Ricevuta della comunicazione dati fatture");

#undef KOB_RECEIPT_SHEET

// This one message covers a DOCTYPE, a parse failure and a text with no root element.
constexpr const char* kUnreadable = "La ricevuta registrata non \xE8 un XML corretto:\nla stampa non pu\xF2 essere prodotta";

// Every CDATA opening and closing mark is removed, and what was inside stays as text to be parsed.
// The search resumes at the erase point, so adjacent marks are caught too.
std::string receiptWithoutCdata(std::string text) {
  for (const std::string mark : {"<![CDATA[", "]]>"})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
  return text;
}

}  // namespace

const char* ReceiptView::sheetName(ReceiptKind kind) {
  return kind == ReceiptKind::Settlement ? "LI_v1.0.xsl" : "DF_v2.0.xsl";
}

std::optional<std::string> ReceiptView::withSheet(ReceiptKind kind, std::string_view receipt, const std::string& href,
                                                  std::string& problem) {
  std::string text(receipt);
  // Only invoice-data receipts lose their CDATA marks; a settlement receipt is parsed as stored.
  if (kind == ReceiptKind::InvoiceData) text = receiptWithoutCdata(std::move(text));
  xml::Document doc;
  // Like acquire, this refuses any DOCTYPE before parsing. The declaration and processing
  // instructions are kept, so the saved copy still has them.
  const bool read = text.find("<!DOCTYPE") == std::string::npos &&
                    xml::parse(doc, text, xml::kKeepDeclaration | xml::kKeepInstructions);
  if (!read || !doc.document_element()) {
    problem = kUnreadable;
    return std::nullopt;
  }
  // In the prolog, where a browser looks for it: before the root element.
  xml::Node pi = doc.insert_child_before(xml::kInstruction, doc.document_element());
  pi.set_name("xml-stylesheet");
  // The instruction's value, e.g. type="text/xsl" href="LI_v1.0.xsl", tells a browser opening the
  // copy which sheet to apply.
  pi.set_value(("type=\"text/xsl\" href=\"" + href + "\"").c_str());
  std::ostringstream out;
  // The copy is saved raw, without indentation, and encoded in UTF-8.
  doc.save(out, "", xml::kRaw, xml::kUtf8);
  return out.str();
}

std::optional<std::string> ReceiptView::page(ReceiptKind kind, std::string_view receipt, std::string& problem) {
  // The instruction here carries only the sheet's bare name. The HTML itself comes from our
  // embedded sheet, whatever the instruction names.
  const std::optional<std::string> xml = withSheet(kind, receipt, sheetName(kind), problem);
  if (!xml) return std::nullopt;
  const char* sheet = kind == ReceiptKind::Settlement ? kSettlementSheet : kInvoiceDataSheet;
  return fatturapa::FpaViewer::transform(*xml, sheet, problem);
}

common::Outcome ReceiptView::show(ReceiptKind kind, const std::string& receipt) const {
  const TaxFolders folders(rt_);
  const std::string path = folders.receipts() + "ricevuta.xml";
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  std::string problem;
  // The saved copy names the agency's sheet by its full on-disk path in the receipts folder, so it
  // is found wherever the copy is opened from.
  const std::optional<std::string> xml = withSheet(kind, receipt, fs.onDisk(folders.receipts()) + sheetName(kind), problem);
  // The receipt is parsed a second time inside page only when the first parse succeeded, so
  // `problem` keeps the first failure.
  const std::optional<std::string> html = xml ? page(kind, receipt, problem) : std::nullopt;
  if (!html) return common::Outcome::refused(problem);
  // The copy is written before the page. A failed write stops here, and nothing is opened.
  if (common::Outcome o = folders.write(path, *xml); !o.ok()) return o;
  if (common::Outcome o = folders.write(path + ".html", *html); !o.ok()) return o;
  return folders.open(path + ".html");
}

}  // namespace kob::vatcomm
