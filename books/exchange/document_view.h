// DocumentView: the documents of the register shown in the browser. The
// document gets an xml-stylesheet instruction naming the sheet chosen for
// it, is written without line breaks to its working file ("fattura.xml" or
// "nso.xml" in the company's e-invoice folder, "ricevute/ricevuta.xml" for
// receipts), and is turned into HTML by our own sheet of that name
// (libxslt, files and network forbidden); the HTML ("<working file>.html")
// is opened with the desktop's opener.
//
//   FTELDISPLAY(oDoc, lSdI, lRefocus)  an invoice, SdI or alternative sheet
//   NSODISPLAY(cXml, lRefocus)         an order
//   STAMPAFTEL(cXml, cKind)            a receipt or metadata file
//   FTELOPENINBROWSER(lSdI)            the invoice of the current fel record
// Each returns .T. when the browser was asked to open the page; otherwise
// the user has been told why.
#pragma once

#include <string>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

inline constexpr const char* kNoSheetForVersion =
    "La versione del file non ha corrispondenze\ncon i fogli di stile disponibili:\nla visualizzazione non \xE8 "
    "possibile";
inline constexpr const char* kNoReceiptSheet = "Non trovato foglio di stile\nla stampa non pu\xF2 essere prodotta";

class DocumentView {
 public:
  explicit DocumentView(Runtime& rt) : rt_(rt) {}

  bool invoice(einvoice::XmlDocument& doc, bool sdi);
  bool order(std::string_view xml);
  bool receipt(std::string_view xml, std::string_view kind);
  // The invoice of the current record of the open register.
  bool currentInvoice(bool sdi);

  // Puts the xml-stylesheet instruction naming `sheet` in front of the
  // document, replacing one that is there.
  static void setSheetInstruction(einvoice::XmlDocument& doc, std::string_view sheet);
  // The document without line breaks, with its declaration.
  static std::string rawText(const einvoice::XmlDocument& doc);

 private:
  bool show(einvoice::XmlDocument& doc, std::string_view sheet, std::string_view sub, std::string_view file);
  bool fail(const std::string& problem, const char* title = "ERRORE");

  Runtime& rt_;
};

void registerDocumentView(Runtime& rt);

}  // namespace kob::exchange
