// Reading the e-invoice form's values back from a stored invoice.
#include "books/fatturapa/fpa_form_values.h"

#include "books/einvoice/fel_register.h"
#include "books/fatturapa/form_variables.h"
#include "books/fatturapa/fpa_functions.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// Text is decoded into the program's code page.
std::string textOf(xml::Node n) { return einvoice::decodeText(n.text().get()); }

Date isoToDate(const std::string& iso) {
  if (iso.size() != 10) return Date();
  return Date::fromDtos(iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2));
}

// Each call reads and parses the current record's XML again, so the GET functions below each do a
// full parse.
StoredFormValues currentValues(Runtime& rt) { return storedFormValues(einvoice::FelRegister::invoiceXml(rt)); }

void setText(Variables& v, const char* name, const std::string& text, size_t width) {
  v.assign(name, Value::text(padRight(text, width)));
}

}  // namespace

StoredFormValues storedFormValues(const std::string& xml) {
  StoredFormValues s;
  einvoice::XmlDocument doc;
  std::string problem;
  // An empty or unparsable XML gives the defaults: kind "1", no amount and empty texts.
  if (xml.empty() || !doc.parse(xml, problem)) return s;
  const xml::Node general = doc.first("DatiGeneraliDocumento");
  s.reason = textOf(general.child("Causale"));
  s.docType = textOf(general.child("TipoDocumento"));
  s.adminRef = textOf(doc.first("CedentePrestatore").child("RiferimentoAmministrazione"));
  // The first of these blocks present wins and sets the kind from "2" to "4"; the break stops
  // later blocks from overriding it.
  static const std::pair<const char*, const char*> kinds[] = {
      {"DatiOrdineAcquisto", "2"}, {"DatiContratto", "3"}, {"DatiConvenzione", "4"}};
  for (const auto& [name, kind] : kinds) {
    const xml::Node n = doc.first(name);
    if (!n) continue;
    s.orderKind = kind;
    s.orderId = textOf(n.child("IdDocumento"));
    s.orderDate = textOf(n.child("Data"));
    s.orderJob = textOf(n.child("CodiceCommessaConvenzione"));
    s.cup = textOf(n.child("CodiceCUP"));
    s.cig = textOf(n.child("CodiceCIG"));
    // A job code containing '#' marks kind "5", except "#NO#", which keeps the block's own kind.
    if (s.orderJob.find('#') != std::string::npos && s.orderJob != "#NO#") s.orderKind = "5";
    break;
  }
  const xml::Node pay = doc.first("DatiPagamento");
  s.conditions = textOf(pay.child("CondizioniPagamento"));
  const xml::Node detail = pay.child("DettaglioPagamento");
  s.method = textOf(detail.child("ModalitaPagamento"));
  // hasAmount tells a missing ImportoPagamento apart from one equal to zero, and FELREADVARS
  // relies on that difference.
  if (detail.child("ImportoPagamento")) {
    s.hasAmount = true;
    s.amount = parseNumber(detail.child("ImportoPagamento").text().get());
  }
  const xml::Node attachment = doc.first("Allegati");
  s.attachmentName = textOf(attachment.child("NomeAttachment"));
  // The description is the first DescrizioneAttachment in the document, not one looked up under
  // Allegati.
  s.attachmentDescription = textOf(doc.first("DescrizioneAttachment"));
  s.iban = textOf(doc.first("IBAN"));
  s.bic = textOf(doc.first("BIC"));
  const xml::Node linked = doc.first("DatiFattureCollegate");
  s.linkId = textOf(linked.child("IdDocumento"));
  s.linkDate = textOf(linked.child("Data"));
  return s;
}

void registerFpaFormValues(Runtime& rt) {
  rt.functions().add("FELREADVARS", [](Runtime& rt, Args& a) {
    // Only a logical true counts; a missing argument or any other type means not a self-invoice.
    const bool self = a.size() > 0 && a[0].isLogical() && a[0].asLogical();
    const StoredFormValues s = currentValues(rt);
    Variables& v = rt.service<Variables>();
    setText(v, "FEL_CAUSALE", s.reason, 200);
    setText(v, "FEL_TIPDOC", s.docType, 4);
    setText(v, "FEL_RIFAMM", s.adminRef, 20);
    v.assign("FEL_TIPORD", Value::text(s.orderKind));
    const bool order = s.orderKind != "1";
    setText(v, "FEL_IDDOC", order ? s.orderId : "", 20);
    v.assign("FEL_DATAORD", Value::date(order ? isoToDate(s.orderDate) : Date()));
    setText(v, "FEL_CCC", order ? s.orderJob : "", 100);
    setText(v, "FEL_CUP", order ? s.cup : "", 15);
    setText(v, "FEL_CIG", order ? s.cig : "", 15);
    setText(v, "FEL_CPAG", s.conditions, 4);
    setText(v, "FEL_PAG", s.method, 4);
    // Only a numeric MTOTFT is compared; otherwise the stored amount, or 0 when none was stored,
    // is used.
    const Value* total = v.find("MTOTFT");
    double amount = s.amount;
    // The totals are compared after rounding to 2 decimals. For example, a stored 100.00 against
    // an MTOTFT of 120.00 asks, and the document's total replaces the stored one only on a yes.
    if (total && total->isNumber() && s.hasAmount && roundHalfAway(total->asNumber(), 2) != roundHalfAway(amount, 2) &&
        forms::msgNoYes(rt, "Il totale pagamento della fattura elettronica\ngi\xE0 emessa non corrisponde con quello "
                            "del documento attuale.\n\nSovrascrivo l'importo precedente?"))
      amount = total->asNumber();
    v.assign("FEL_IMPORTO", Value::number(amount, 12, 2));
    setText(v, "FEL_AFN", s.attachmentName, 60);
    setText(v, "FEL_ADF", s.attachmentDescription, 100);
    setText(v, "FEL_IBAN", s.iban, 27);
    setText(v, "FEL_BIC", s.bic, 11);
    // For a self-invoice, FEL_DOCLINK keeps whatever value it already had.
    if (!self) v.assign("FEL_DOCLINK", linkedInvoiceOf(s.linkId, s.linkDate));
    return Value::logical(true);
  });
  rt.functions().add("GETIBAN", [](Runtime& rt, Args&) { return Value::text(padRight(currentValues(rt).iban, 27)); });
  rt.functions().add("GETBIC", [](Runtime& rt, Args&) { return Value::text(padRight(currentValues(rt).bic, 11)); });
  rt.functions().add("GETDESCRIZIONEALLEGATO", [](Runtime& rt, Args&) {
    return Value::text(padRight(currentValues(rt).attachmentDescription, 100));
  });
  rt.functions().add("GETDESCRPAGFEL", [](Runtime& rt, Args& a) {
    const std::string code = a.size() > 0 && a[0].isText() ? trimmed(a[0].textCopy()) : std::string();
    if (code.empty()) return Value::text("");
    for (const std::string& row : rt.service<forms::LookupTables>().items("TAB_MP").value_or(std::vector<std::string>{}))
      if (row.rfind(code, 0) == 0) return Value::text(row.size() > 7 ? row.substr(7) : std::string());
    return Value::text("");
  });
  rt.functions().add("CTRLCPAG", [](Runtime& rt, Args&) {
    const std::string c = trimmed(rt.service<Variables>().text("_VAR"));
    if (!c.empty() && c != "TP00" && c != "TP01" && c != "TP02" && c != "TP03") return Value::logical(false);
    // Without payment conditions no method may be given, so FEL_PAG is blanked, matching what
    // KOB_FELCTRLPAG accepts in this case.
    if (c.empty() || c == "TP00") {
      setFormValue(rt, "FEL_PAG", Value::text("    "));
    }
    return Value::logical(true);
  });
}

}  // namespace kob::fatturapa
