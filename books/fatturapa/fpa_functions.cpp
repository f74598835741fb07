// E-invoice generation functions by name.
#include "books/fatturapa/fpa_functions.h"

#include "books/einvoice/fel_register.h"
#include "books/fatturapa/fatturapa_names.h"
#include "books/fatturapa/fpa_form.h"
#include "books/fatturapa/fpa_form_checks.h"
#include "books/fatturapa/fpa_form_values.h"
#include "books/fatturapa/fpa_generate.h"
#include "books/fatturapa/fpa_picklists.h"
#include "books/fatturapa/fpa_rules.h"
#include "books/fatturapa/fpa_signer.h"
#include "books/fatturapa/fpa_viewer.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_text.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// Anything not text, or past the end of the arguments, gives "".
std::string textArg(Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : std::string(); }

// FILLER 7-11 of the VAT code's record; "" when there is none.
std::string storedNature(Runtime& rt, const std::string& vatCode) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return "";
  // The order and record of tabe are saved so the lookup leaves the area where the caller had it;
  // at eof only the order is restored.
  const int order = tabe->order();
  const uint32_t back = tabe->eof() ? 0 : tabe->recno();
  tabe->setOrder(1);
  std::string out;
  // Seeks "I" plus the first 3 characters of the code, padded to 3; for example, "22" seeks "I22
  // ". The nature is FILLER index 6 to 10.
  if (tabe->seek(Value::text("I" + padRight(vatCode.substr(0, std::min<size_t>(3, vatCode.size())), 3)), false,
                 false)) {
    const Value f = tabe->get(tabe->fieldPos("FILLER") - 1);
    const std::string filler = f.isText() ? f.textCopy() : std::string();
    if (filler.size() > 6) out = filler.substr(6, 5);
  }
  tabe->setOrder(order);
  if (back > 0) tabe->goTo(back);
  return out;
}

Value fnFelNatura(Runtime& rt, Args& a) {
  const std::string code = textArg(a, 1);
  const std::optional<std::string> n =
      FpaRules::nature(textArg(a, 0), code, storedNature(rt, code), Date::today().year());
  // When no nature is found, a stop message is shown and the error text itself is returned, so it
  // ends up in the output in place of a code.
  if (n) return Value::text(*n);
  forms::msgStop(rt, "Non \xE8 stata codificata la natura del codice IVA " + trimmed(code) +
                         "\nil file generato non \xE8 valido", "ERRORE");
  return Value::text("ERRORE: valorizzare il campo assoggettamento IVA nel codice IVA " + trimmed(code));
}

Value fnCampoDecFel(Runtime&, Args& a) {
  // A missing or non-numeric argument is formatted as 0.
  return Value::text(FpaText::decimal(a.size() > 0 && a[0].isNumber() ? a[0].asNumber() : 0));
}

Value fnGetFatturaCollegata(Runtime& rt, Args&) {
  const std::string xml = einvoice::FelRegister::invoiceXml(rt);
  einvoice::XmlDocument doc;
  std::string problem;
  // No XML, unparsable XML or no DatiFattureCollegate all give the same blank array from
  // linkedInvoiceOf with empty inputs.
  if (xml.empty() || !doc.parse(xml, problem)) return linkedInvoiceOf("", "");
  const xml::Node linked = doc.first("DatiFattureCollegate");
  if (!linked) return linkedInvoiceOf("", "");
  return linkedInvoiceOf(einvoice::decodeText(linked.child("IdDocumento").text().get()),
                         linked.child("Data").text().get());
}

Value fnNextProt(Runtime& rt, Args&) { return Value::text(FpaStore::nextProgressive(rt)); }

}  // namespace

Value linkedInvoiceOf(const std::string& idDocumento, const std::string& isoDate) {
  const std::string id = trimmed(idDocumento);
  std::string type, number;
  // Accepts both "FT/42" and "FT42"; each gives type "FT", and the number then becomes "000042".
  const size_t slash = id.find('/');
  if (slash != std::string::npos) {
    type = id.substr(0, slash);
    number = id.substr(slash + 1);
  } else {
    type = id.substr(0, std::min<size_t>(2, id.size()));
    number = id.size() > 2 ? id.substr(2) : std::string();
  }
  number = trimmed(number);
  // Only a number of up to 5 digits is zero-filled to 6; non-digit or longer numbers are kept as
  // they are.
  if (!number.empty() && digitsOnly(number) && number.size() < 6) number.insert(0, 6 - number.size(), '0');
  Date date;
  if (isoDate.size() == 10) date = Date::fromDtos(isoDate.substr(0, 4) + isoDate.substr(5, 2) + isoDate.substr(8, 2));
  // The array is type, number, year and date; the year is the first 4 characters of the ISO text,
  // or 4 blanks when the date is empty.
  return Value::array({Value::text(padRight(type, 2)), Value::text(padRight(number, 6)),
                       Value::text(date.empty() ? std::string(4, ' ') : isoDate.substr(0, 4)), Value::date(date)});
}

// Registers this file's own functions, then those of the other e-invoice parts.
void registerFpaFunctions(Runtime& rt) {
  rt.functions().add(names::kFelNatura, fnFelNatura);
  rt.functions().add("CAMPODECFEL", fnCampoDecFel);
  rt.functions().add("GETFATTURACOLLEGATA", fnGetFatturaCollegata);
  rt.functions().add("FTELPROTNEXT", fnNextProt);
  registerFpaGenerate(rt);
  registerFpaSigner(rt);
  registerFpaViewer(rt);
  registerFpaFormValues(rt);
  registerFpaFormChecks(rt);
  registerFpaForm(rt);
  registerFpaPickLists(rt);
}

}  // namespace kob::fatturapa
