// The printed communications: each page's lines made here, printed over the
// image of the official form by a layout that holds only the image and the
// lines (private array aLines, nRiga at 1, the image's path in cSfondo).
#include "books/taxfiles/printed_forms.h"

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/taxfiles_names.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {
namespace {

// One row of the annual VAT amounts: the `iva` field whose value is printed and the label printed
// before it.
struct Amount {
  const char* field;
  const char* label;
};

// The amounts in the order they are printed under "DATI RELATIVI ALLE OPERAZIONI EFFETTUATE". Each
// label goes through label(), so it is padded or cut to 52 characters.
constexpr Amount kVatAmounts[] = {
    {"CD0101", "CD1.1 Totale operazioni attive"},          {"CD0102", "CD1.2 Operazioni non imponibili"},
    {"CD0103", "CD1.3 Operazioni esenti"},                  {"CD0104", "CD1.4 Cessioni intracomunitarie di beni"},
    {"CD0105", "CD1.5 Cessioni di beni strumentali"},       {"CD0201", "CD2.1 Totale operazioni passive"},
    {"CD0202", "CD2.2 Acquisti non imponibili"},            {"CD0203", "CD2.3 Acquisti esenti"},
    {"CD0204", "CD2.4 Acquisti intracomunitari di beni"},   {"CD0205", "CD2.5 Acquisti di beni strumentali"},
    {"CD0301", "CD3.1 Importazioni senza pagamento IVA: imponibile"},
    {"CD0302", "CD3.2 Importazioni senza pagamento IVA: imposta"},
    {"CD0303", "CD3.3 Oro industriale e argento puro: imponibile"},
    {"CD0304", "CD3.4 Oro industriale e argento puro: imposta"},
    {"CD0401", "CD4   IVA esigibile"},                      {"CD0501", "CD5   IVA detratta"},
    {"CD0601", "CD6.1 IVA dovuta"},                         {"CD0602", "CD6.2 IVA a credito"},
};

// A code one character per box.
std::string spread(std::string_view code) {
  // Each character of the trimmed code is followed by a blank. For example "AB1" becomes "A B 1 ",
  // six characters for three. A blank or empty code gives "".
  std::string out;
  for (char c : trimmed(code)) {
    out += c;
    out += ' ';
  }
  return out;
}

// Any flag with a non-blank character prints as checked. A flag of only blanks, or an empty one,
// prints as "[ ]".
std::string box(std::string_view flag) { return trimmed(flag).empty() ? "[ ]" : "[X]"; }

// The text is padded and then cut to `width`, so every value after it starts in the same column. A
// 60-character label keeps only its first 52 characters.
std::string label(std::string_view text, size_t width = 52) { return padRight(text, width).substr(0, width); }

// The value is carried as a number 14 wide with no decimals before the picture is applied, so the
// annual amounts print as whole units.
std::string euros(Runtime& rt, const Value& v) {
  return stdlib::transformText(rt, Value::number(v.asNumber(), 14, 0), Picture::parse("@ZE 999,999,999,999"));
}

// The cents are carried with two decimals, and the caller chooses the picture, so the document
// column and the tax column can differ in width.
std::string money(Runtime& rt, Cents c, const char* picture) {
  return stdlib::transformText(rt, Value::number(c.amount(), 14, 2), Picture::parse(picture));
}

// The trimmed CODAN variable, used both in the cover title and in the PDF file name through
// companyFile.
std::string year(Runtime& rt) { return trimmed(rt.service<Variables>().text("CODAN")); }

std::string imagePath(Runtime& rt, const std::string& name) { return common::DataPaths(rt).common(name); }

// A value that is not a date, or an empty date, prints nothing, so the line shows its label with a
// blank value.
std::string dateText(const Value& v) {
  return v.isDate() && !v.asDate().empty() ? v.asDate().format("dd/mm/yyyy") : std::string();
}

}  // namespace

// Reads only the first `iva` record in order 0 and builds exactly one page from it.
std::vector<FormPage> annualVatPages(Runtime& rt) {
  data::TableVisit iva(rt, "iva");
  iva->setOrder(0);
  iva->goTop();
  // With no `iva` record there are no pages, and fnPrg575 turns that into a refusal message.
  if (iva->eof()) return {};
  // Trimmed text of a field of the current `iva` record; every line below reads through it.
  const auto t = [&](const char* f) { return trimmed(iva->text(f)); };
  // `l` is an alias of the page's lines, so each push_back below fills the page that is returned
  // at the end.
  FormPage p{"ivc2010", imagePath(rt, "ivc2010.jpg"), {}};
  std::vector<std::string>& l = p.lines;
  l.push_back("COMUNICAZIONE ANNUALE DATI IVA - ANNO " + t("ANNO"));
  l.push_back("");
  l.push_back("CONTRIBUENTE");
  l.push_back(label("Codice fiscale") + spread(t("CFISC")));
  l.push_back(label("Partita IVA") + spread(t("PIVA")));
  l.push_back(label("Denominazione") + t("RAGSOC"));
  l.push_back(label("Cognome e nome") + t("COGNOME") + " " + t("NOME"));
  l.push_back(label("Codice attivit\xE0") + spread(t("CODATT")));
  // The three flags share one line, as three boxes in the order the label names them.
  l.push_back(label("Contabilit\xE0 separata / Societ\xE0 del gruppo / Eventi eccezionali") + box(t("CONTSEP")) + " " +
              box(t("GRUPPO")) + " " + box(t("EVENTI")));
  l.push_back("");
  l.push_back("DICHIARANTE");
  l.push_back(label("Codice fiscale") + spread(t("CF_DICH")));
  l.push_back(label("Codice carica") + t("CARICA"));
  l.push_back(label("Partita IVA della societ\xE0 dichiarante") + spread(t("PIVADICH")));
  l.push_back("");
  l.push_back("DATI RELATIVI ALLE OPERAZIONI EFFETTUATE");
  // One line per entry of kVatAmounts, in table order, each value formatted by euros().
  for (const Amount& a : kVatAmounts) l.push_back(label(a.label) + euros(rt, iva->value(a.field)));
  l.push_back("");
  l.push_back("IMPEGNO ALLA PRESENTAZIONE TELEMATICA");
  l.push_back(label("Codice fiscale dell'intermediario") + spread(t("CFINTER")));
  l.push_back(label("Numero di iscrizione all'albo del C.A.F.") + t("NCAF"));
  l.push_back(label("Impegno a trasmettere / Predisposta dal contribuente") + box(t("IVACONTR")) + " " + box(t("IVASTU")));
  l.push_back(label("Data dell'impegno") + dateText(iva->value("DATATRA")));
  return {p};
}

// Builds a cover page and a front page, then one page for each of FE, FR, NE and NR that has at
// least one kept document, then the TA totals page.
std::vector<FormPage> multiPurposePages(Runtime& rt) {
  const std::vector<MpPlaced> kept = mpKeptDocuments(rt);
  std::string totals;
  {
    // Every `nsp` record in order 1 is scanned. The last non-deleted record with CODCDR "0000AA"
    // wins, and its trimmed DESCR feeds both the quadri boxes and the TA counts.
    data::TableVisit nsp(rt, "nsp");
    nsp->setOrder(1);
    for (nsp->goTop(); !nsp->eof(); nsp->skip(1))
      if (!nsp->deleted() && nsp->text("CODCDR") == "0000AA") totals = trimmed(nsp->text("DESCR"));
  }
  const std::string folder = common::DataPaths(rt).common("nsp2013/");
  // FILLER is trimmed and the whole name is trimmed again, so an empty FILLER leaves no trailing
  // blank.
  const std::string name = trimmed(settingField(rt, "A000", "DESCR") + " " + trimmed(settingField(rt, "A000", "FILLER")));
  std::vector<FormPage> pages;
  pages.push_back({"nspbann", folder + "nsp_1.png",
                   {"COMUNICAZIONE POLIVALENTE - OPERAZIONI RILEVANTI AI FINI IVA - ANNO " + year(rt), "",
                    label("Contribuente") + name, label("Codice fiscale / Partita IVA") + spread(taxpayerId(rt))}});
  // With no sender, the intermediary's code is spread from "", so its boxes stay empty.
  const std::optional<Sender> sender = readSender(rt);
  // The A003 DESCR is padded to 24 first, so substr(18, 6) always has its six characters
  // (positions 19 to 24) even when DESCR is shorter. The result is trimmed before it is spread.
  pages.push_back({"nspfrnt", folder + "nsp_2.png",
                   {"FRONTESPIZIO", "", label("Partita IVA") + spread(firstChars(settingField(rt, "A002", "DESCR"), 11)),
                    label("Codice attivit\xE0") + spread(trimmed(padRight(settingField(rt, "A003", "DESCR"), 24).substr(18, 6))),
                    label("Quadri compilati FE FR NE NR DF FN TU SE") + spread(totals.substr(0, std::min<size_t>(8, totals.size()))),
                    label("Codice fiscale dell'intermediario") + spread(sender ? sender->fiscalCode : ""),
                    label("Data") + Date::today().format("dd/mm/yyyy")}});
  // Images start at 3: FE uses nsp_3, FR nsp_4, NE nsp_5 and NR nsp_6. The counter advances even
  // for a quadro with no page, so each quadro keeps its own image number.
  int image = 3;
  for (const char* quadro : {"FE", "FR", "NE", "NR"}) {
    // The layout name is "nspq" followed by the lower-case quadro, for example "nspqfe".
    FormPage p{std::string("nspq") + lowerAscii(quadro), folder + "nsp_" + std::to_string(image++) + ".png", {}};
    for (const MpPlaced& d : kept) {
      if (d.quadro != quadro) continue;
      // The heading is added only before the first matching document, so a quadro with no
      // documents keeps an empty page, which is then dropped.
      if (p.lines.empty()) p.lines.push_back(std::string("QUADRO ") + quadro);
      // The VAT number is preferred, and the fiscal code is used only when the VAT number is
      // blank.
      const std::string id = trimmed(d.doc.vat).empty() ? trimmed(d.doc.fiscal) : trimmed(d.doc.vat);
      // Adding 10000 or 1000 and dropping the first digit pads with zeros. Module 7 gives "10007",
      // which becomes "0007"; position 12 gives "1012", which becomes "012". The line then starts
      // "Mod. 0007 FE012".
      p.lines.push_back("Mod. " + std::to_string(10000 + d.module).substr(1) + " " + quadro +
                        std::to_string(1000 + d.position).substr(1) + "  " + padRight(id, 17) +
                        d.doc.date.format("dd/mm/yyyy") + " " + padRight(trimmed(d.doc.number), 7) +
                        money(rt, d.doc.amount(), "@E 999,999,999.99") + money(rt, d.doc.iva, "@E 999,999.99") + " " +
                        d.flags);
    }
    if (!p.lines.empty()) pages.push_back(std::move(p));
  }
  // Takes the pieces between successive commas of `totals`. Text before the first comma and after
  // the last comma is not taken. For "X,3,1,0,0,2,0," the result is 3,1,0,0,2,0.
  const std::vector<std::string> counts = [&] {
    std::vector<std::string> parts;
    size_t at = totals.find(',');
    while (at != std::string::npos) {
      const size_t next = totals.find(',', at + 1);
      if (next == std::string::npos) break;
      parts.push_back(totals.substr(at + 1, next - at - 1));
      at = next;
    }
    // Extra pieces are dropped and missing ones become "". So the TA page can always index counts
    // 0 to 5, even when no totals record was found.
    parts.resize(6);
    return parts;
  }();
  // The totals page uses image nsp_7, and its labels are widened to 64 characters.
  pages.push_back({"nspqta", folder + "nsp_7.png",
                   {"QUADRO TA - RIEPILOGO", "", label("TA004 Fatture emesse: operazioni / documenti riepilogativi", 64) +
                                                     counts[0] + " / " + counts[1],
                    label("TA005 Fatture ricevute: operazioni / documenti riepilogativi", 64) + counts[2] + " / " + counts[3],
                    label("TA006 Note di variazione emesse", 64) + counts[4],
                    label("TA007 Note di variazione ricevute", 64) + counts[5]}});
  return pages;
}

// Every page is printed into the same PDF with keepOpen set, and a final request without a layout
// completes the file.
PrintedForm printPages(Runtime& rt, const std::vector<FormPage>& pages, const std::string& file, const std::string& done) {
  PrintedForm out;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // Paths of missing images, each preceded by the same separator byte that the messages use.
  std::string missing;
  // ALINES, NRIGA and CSFONDO are what the layout reads. They are declared once for the whole run
  // and reassigned for each page, and they disappear when the scope ends.
  PrivateScope scope(rt);
  Value& lines = scope.declare("ALINES", Value::array(std::vector<Value>{}));
  Value& row = scope.declare("NRIGA", Value::number(1));
  Value& image = scope.declare("CSFONDO", Value::text(""));
  for (const FormPage& p : pages) {
    // An empty background counts as "no image" and is never reported as missing.
    const bool there = !p.background.empty() && fs.exists(fs.onDisk(p.background));
    // A path is recorded only if the text gathered so far does not already contain it, so several
    // pages sharing one image produce a single mention.
    if (!p.background.empty() && !there && missing.find(p.background) == std::string::npos)
      missing += "\xA7" + p.background;
    std::vector<Value> items;
    for (const std::string& l : p.lines) items.push_back(Value::text(l));
    lines = Value::array(std::move(items));
    // The row counter is reset for each page, so the layout starts from the page's first line.
    row = Value::number(1);
    // When the image is absent, CSFONDO is empty and the page is printed with its lines only.
    image = Value::text(there ? p.background : std::string());
    report::PrintRequest request;
    request.layout = p.layout;
    request.device = Value::text("pdf");
    request.file = file;
    request.message = "Stampa modello";
    request.keepOpen = true;
    // The first failed page stops the run. The outcome is a refusal with no path, and the final
    // closing request is never sent.
    if (report::dataPrint(rt, request) != 0)
      return {common::Outcome::refused("Stampa del modello non eseguita: " + file + ".pdf"), {}};
  }
  // A request without a layout, sent to the same file, completes the PDF that the kept-open
  // requests wrote into.
  report::PrintRequest closing;
  closing.device = Value::text("pdf");
  closing.file = file;
  if (report::dataPrint(rt, closing) != 0)
    return {common::Outcome::refused("Impossibile completare il file " + file + ".pdf"), {}};
  out.path = file + ".pdf";
  out.message = done + out.path;
  // The missing images are listed after the done message, so the user gets both the path and the
  // warning.
  if (!missing.empty()) out.message += "\xA7\xA7Immagini di sfondo non trovate:" + missing + "\xA7il modulo \xE8 stampato senza.";
  return out;
}

namespace {

// The prefix, the trimmed CODAZ, "_" and the year, resolved by filePath. For example, "ivc_" with
// company "12" and year "2013" gives a path ending in "ivc_12_2013".
std::string companyFile(Runtime& rt, const std::string& prefix) {
  return data::filePath(rt, prefix + trimmed(rt.service<Variables>().text("CODAZ")) + "_" + year(rt));
}

// Returns false on every path. If the tables cannot be opened it returns without a message;
// otherwise it reports the outcome and closes every work area.
Value fnPrg575(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7iva")) return Value::logical(false);
  const std::vector<FormPage> pages = annualVatPages(rt);
  if (pages.empty()) common::tell(rt, common::Outcome::refused("Comunicazione annuale IVA non presente"));
  else common::tell(rt, printPages(rt, pages, companyFile(rt, "ivc_")));
  (void)rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(false);
}

Value fnPrg594(Runtime& rt, Args&) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string table = data::filePath(rt, "nsp" + trimmed(rt.service<Variables>().text("CODAZ")) + ".dbf");
  // The `nsp` table of the company must already exist on disk; otherwise the user is told to
  // generate the telematic file first and nothing is opened.
  if (!fs.exists(fs.onDisk(table))) {
    common::tell(rt, common::Outcome::refused("Eseguire prima la generazione del file telematico"));
    return Value::logical(false);
  }
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7iva\xA7" "com\xA7studio\xA7nsp")) return Value::logical(false);
  // Prints whatever pages multiPurposePages returns; the cover, front and totals pages are always
  // among them.
  common::tell(rt, printPages(rt, multiPurposePages(rt), companyFile(rt, "nsp_")));
  (void)rt.service<dbf::WorkAreas>().closeAll();
  return Value::logical(false);
}

}  // namespace

void registerPrintedForms(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg575, fnPrg575);
  f.add(names::kPrg594, fnPrg594);
}

}  // namespace kob::taxfiles
