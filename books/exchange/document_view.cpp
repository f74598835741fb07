// Showing invoices, orders and receipts in the browser.
#include "books/exchange/document_view.h"

#include <sstream>

#include "books/einvoice/fel_register.h"
#include "books/fatturapa/fpa_viewer.h"
#include "books/einvoice/work_folders.h"
#include "books/exchange/exchange_names.h"
#include "books/exchange/style_sheets.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/files/run_files.h"
#include "platform/os/desktop.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::exchange {

namespace {

// Shown when the current fel record has no stored XML file name.
constexpr const char* kNoStoredXml =
    "Riscontrata anomalia:\nfile XML non presente in archivio fatture elettroniche.\n\nImpossibile procedere con "
    "la visualizzazione.";

// Walks every node in document order from the root, staying inside the document node. Returns the
// first versione attribute found at any depth, or "" when no node carries one.
std::string versionOf(const einvoice::XmlDocument& doc) {
  for (xml::Node n = doc.root(); n; n = einvoice::nextInside(n, doc.node()))
    if (xml::Attribute v = n.attribute("versione")) return v.value();
  return "";
}

// Both helpers read an argument past the end, or one of the wrong type, as "" or false.
std::string argText(const Args& a, size_t i) { return static_cast<size_t>(a.size()) > i && a[i].isText() ? a[i].textCopy() : ""; }
bool argYes(const Args& a, size_t i) { return static_cast<size_t>(a.size()) > i && a[i].isLogical() && a[i].asLogical(); }

}  // namespace

void DocumentView::setSheetInstruction(einvoice::XmlDocument& doc, std::string_view sheet) {
  // For sheet "x.xsl" the value is type="text/xsl" href="x.xsl".
  const std::string value = "type=\"text/xsl\" href=\"" + std::string(sheet) + "\"";
  xml::Node top = doc.node();
  // Only top-level nodes are searched. The first xml-stylesheet instruction gets the new value;
  // any later one is left as it is.
  for (xml::Node n = top.first_child(); n; n = n.next_sibling())
    if (n.type() == xml::kInstruction && std::string_view(n.name()) == "xml-stylesheet") {
      n.set_value(value.c_str());
      return;
    }
  xml::Node decl;
  // Keeps the last declaration among the top-level nodes so the new instruction goes right after
  // it; with none, the instruction becomes the first child.
  for (xml::Node n = top.first_child(); n; n = n.next_sibling())
    if (n.type() == xml::kDeclaration) decl = n;
  xml::Node pi = decl ? top.insert_child_after(xml::kInstruction, decl) : top.prepend_child(xml::kInstruction);
  pi.set_name("xml-stylesheet");
  pi.set_value(value.c_str());
}

std::string DocumentView::rawText(const einvoice::XmlDocument& doc) {
  std::ostringstream out;
  doc.node().print(out, "", xml::kRaw, xml::kUtf8);
  const std::string body = out.str();
  // The body is printed as UTF-8 without indentation. A declaration stating UTF-8 is added only
  // when the printed text does not already start with one.
  return body.starts_with("<?xml ") ? body : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
}

bool DocumentView::fail(const std::string& problem, const char* title) {
  forms::msgStop(rt_, problem, title);
  return false;
}

bool DocumentView::show(einvoice::XmlDocument& doc, std::string_view sheet, std::string_view sub,
                        std::string_view file) {
  // The sheet is looked up before anything is changed or written, so an unknown name leaves the
  // document untouched. An empty sheet text selects FpaViewer::html instead of a transform.
  const std::optional<std::string_view> sheetText = StyleSheets::text(sheet);
  if (!sheetText) return fail(kNoReceiptSheet);
  // Done before rawText so the XML written to disk names its sheet; the change stays in the
  // caller's document.
  setSheetInstruction(doc, sheet);
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt_).ensure(sub, problem);
  if (folder.empty()) return fail(problem);
  const std::string xml = rawText(doc);
  const std::optional<std::string> page = sheetText->empty() ? fatturapa::FpaViewer::html(xml, problem)
                                                             : fatturapa::FpaViewer::transform(xml, *sheetText, problem);
  if (!page) return fail(problem);
  files::FileSystem& fs = rt_.service<files::FileSystem>();
  std::error_code ec;
  // Both files share folder and name: "fattura.xml" gets "fattura.xml.html" beside it.
  const std::string path = folder + std::string(file);
  // The HTML is written only if the XML write succeeded; the message names the path and the error
  // of whichever write failed.
  if (!fs.writeAll(path, xml, ec) || !fs.writeAll(path + ".html", *page, ec))
    return fail("Impossibile scrivere il file " + path + ": " + files::italianMessage(ec));
  for (const std::string& shown : {path, path + ".html"}) rt_.service<files::RunFiles>().add(fs.onDisk(shown));
  if (!rt_.service<os::Desktop>().open(fs.onDisk(path + ".html"), problem)) return fail(problem);
  return true;
}

bool DocumentView::invoice(einvoice::XmlDocument& doc, bool sdi) {
  // Without sdi the alternative sheet is used whatever the version; with sdi the sheet must match
  // the document's versione attribute.
  std::string sheet = kAlternativeSheet;
  if (sdi) {
    sheet = StyleSheets::invoiceSheetName(versionOf(doc));
    if (sheet.empty()) return fail(kNoSheetForVersion, "ATTENZIONE");
  }
  return show(doc, sheet, "", "fattura.xml");
}

bool DocumentView::order(std::string_view xml) {
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(xml, problem)) return fail(problem);
  return show(doc, kOrderSheet, "", "nso.xml");
}

bool DocumentView::receipt(std::string_view xml, std::string_view kind) {
  std::string sheet = StyleSheets::receiptSheetName(kind);
  if (sheet.empty()) return fail(kNoReceiptSheet);
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(xml, problem)) return fail(problem);
  // Kind "MT", in any case and with surrounding blanks, switches to the metadata sheet only when
  // the document holds a metadato element.
  if (upperAscii(trimmed(kind)) == "MT" && doc.first("metadato")) sheet = kMetadataSheet;
  return show(doc, sheet, "ricevute/", "ricevuta.xml");
}

bool DocumentView::currentInvoice(bool sdi) {
  dbf::WorkArea* fel = rt_.service<dbf::WorkAreas>().find("fel");
  // Nothing is read when there is no fel area, it is at end of file, or its FILEXML field is
  // empty.
  if (!fel || fel->eof() || fel->text("FILEXML").empty()) return fail(kNoStoredXml, "ATTENZIONE");
  const std::string xml = einvoice::FelRegister::invoiceXml(rt_);
  // An empty stored XML ends here with .F. and no message of its own.
  if (xml.empty()) return false;
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(xml, problem)) return fail(problem);
  return invoice(doc, sdi);
}

void registerDocumentView(Runtime& rt) {
  rt.functions().add(names::kFtelDisplay, [](Runtime& rt, Args& a) {
    // Refuses, with a message, a missing first argument, one that is not an XML document, or an
    // empty document, before any sheet is chosen.
    einvoice::XmlDocument* doc = a.size() > 0 ? einvoice::XmlDocument::of(a[0]) : nullptr;
    if (!doc || doc->empty()) {
      forms::msgStop(rt, "Documento XML non disponibile", "ERRORE");
      return Value::logical(false);
    }
    return Value::logical(DocumentView(rt).invoice(*doc, argYes(a, 1)));
  });
  rt.functions().add("NSODISPLAY",
                     [](Runtime& rt, Args& a) { return Value::logical(DocumentView(rt).order(argText(a, 0))); });
  rt.functions().add("STAMPAFTEL", [](Runtime& rt, Args& a) {
    return Value::logical(DocumentView(rt).receipt(argText(a, 0), argText(a, 1)));
  });
  rt.functions().add("FTELOPENINBROWSER",
                     [](Runtime& rt, Args& a) { return Value::logical(DocumentView(rt).currentInvoice(argYes(a, 0))); });
}

}  // namespace kob::exchange
