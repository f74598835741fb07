// Parsing texts into the XML tree with the one set of options the program
// allows, and the reasons of a failed parse in Italian.
#include "platform/xml/xml_tree.h"

namespace kob::xml {
namespace {

// Never a document type node; instructions and the declaration only when asked.
unsigned options(unsigned keep) { return (pugi::parse_default | keep) & ~pugi::parse_doctype; }

}  // namespace

ParseResult parse(Document& doc, std::string_view text, unsigned keep) {
  return doc.load_buffer(text.data(), text.size(), options(keep), pugi::encoding_auto);
}

ParseResult parseUtf8(Document& doc, std::string_view text, unsigned keep) {
  return doc.load_buffer(text.data(), text.size(), options(keep), pugi::encoding_utf8);
}

std::string failure(const ParseResult& result) {
  switch (result.status) {
    case pugi::status_ok: return "nessun elemento";
    case pugi::status_out_of_memory: return "memoria insufficiente";
    case pugi::status_unrecognized_tag: return "marcatore non riconosciuto";
    case pugi::status_bad_pi: case pugi::status_bad_doctype: return "istruzione o dichiarazione non valida";
    case pugi::status_bad_comment: return "commento non valido";
    case pugi::status_bad_cdata: return "sezione CDATA non valida";
    case pugi::status_bad_pcdata: return "testo non valido";
    case pugi::status_bad_start_element: return "elemento di apertura non valido";
    case pugi::status_bad_attribute: return "attributo non valido";
    case pugi::status_bad_end_element: return "elemento di chiusura non valido";
    case pugi::status_end_element_mismatch: return "file troncato o elemento di chiusura non corrispondente";
    case pugi::status_no_document_element: return "nessun elemento";
    default: return "struttura XML non valida";
  }
}

}  // namespace kob::xml
