// The congruence check of the invoices, from the menu and from the editor.
#include "books/warehouse/congruence_screen.h"

#include "books/common/outcome_box.h"
#include "books/warehouse/invoice_congruence.h"
#include "books/warehouse/mag_record.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"

namespace kob::warehouse {

namespace {

// The document types of class A or V of the code table.
std::vector<std::string> invoiceTypes(Runtime& rt) {
  // An unopenable table gives no types.
  std::vector<std::string> types;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return types;
  tabe->setOrder(1);
  // Walks the C entries in order 1 from the seek; an entry whose FILLER begins with A or V gives
  // its CODICE padded to 2.
  for ((void)tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
    const std::string filler = tabe->text("FILLER");
    if (!filler.empty() && (filler[0] == 'A' || filler[0] == 'V')) types.push_back(padRight(tabe->text("CODICE"), 2));
  }
  return types;
}

// The lines found, printed with "diffmov" on the device the user chooses.
void printDifferences(Runtime& rt, const std::vector<std::string>& lines) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // Nothing is printed when `dif` cannot be opened; each line becomes one RIGA record.
  if (!data::getArea(rt, "dif", false, true)) return;
  dbf::WorkArea* dif = areas.find("dif");
  for (const std::string& line : lines) {
    (void)dif->append(false);
    dif->put("RIGA", Value::text(line));
  }
  (void)dif->commit();
  (void)dif->goTop();
  // `dif` is selected before the print so the layout reads its records, and closed after it.
  areas.select(dif->number());
  report::PrintRequest request;
  request.layout = "diffmov";
  request.device = Value::text("*");
  request.message = "Stampa differenze";
  report::dataPrint(rt, request);
  areas.close(dif->number());
}

Value fnM_Prg65(Runtime& rt, Args&) {
  // All tables the check reads are opened in one call; a failure ends the function at once.
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7mov\xA7" "art\xA7" "afa\xA7" "ana\xA7mag\xA7tabe")) return Value();
  // `close` closes every work area when the function returns by any path after the open.
  struct CloseAll {
    Runtime& rt;
    ~CloseAll() { rt.service<dbf::WorkAreas>().closeAll(); }
  } close{rt};
  // The user check and the confirmation come before anything is read.
  if (!users::okUte(rt, 0)) return Value();
  if (!forms::msgYesNo(rt, "\xA7\xA7" "Confermi il controllo di congruenza\xA7\xA7tra magazzino e contabilit\xE0?\xA7\xA7"))
    return Value();
  const std::vector<std::string> types = invoiceTypes(rt);
  if (types.empty()) {
    forms::msgInfo(rt, "\xA7\xA7Non esistono documenti di classe A/V\xA7\xA7");
    return Value();
  }
  CongruenceReport report;
  {
    forms::WaitWindow wait(rt, "\xA7\xA7" "Controllo in corso...\xA7\xA7");
    // Types are checked in turn into one report and the first error stops the loop; the wait
    // window closes at the end of the block, before any message.
    for (const std::string& type : types) {
      checkInvoiceType(rt, type, report);
      if (!report.ok()) break;
    }
  }
  // When tell returns false the function ends without printing.
  if (!common::tell(rt, report)) return Value();
  if (report.lines.empty()) {
    forms::msgInfo(rt, "Nessuna differenza tra magazzino e contabilit\xE0.");
    return Value();
  }
  printDifferences(rt, report.lines);
  return Value();
}

}  // namespace

void registerCongruenceScreen(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("M_PRG65", fnM_Prg65);
  // Checks one type, padded to 2, and returns its difference lines as an array after showing the
  // report's outcome; the array is returned whatever tell gives.
  f.add("TRASFFATT", [](Runtime& r, Args& a) {
    CongruenceReport report;
    checkInvoiceType(r, padRight(argText(a, 0), 2), report);
    std::vector<Value> lines;
    for (const std::string& l : report.lines) lines.push_back(Value::text(l));
    common::tell(r, report);
    return Value::array(std::move(lines));
  });
  // The differences of one document key, as an array of texts, shown to no one.
  f.add("VERIFYDOC", [](Runtime& r, Args& a) {
    std::vector<Value> lines;
    for (const std::string& l : documentDifferences(r, argText(a, 0))) lines.push_back(Value::text(l));
    return Value::array(std::move(lines));
  });
  f.add("TRASFDOC", [](Runtime& r, Args& a) {
    const std::string key = argText(a, 0);
    common::Outcome out;
    {
      // The copy runs under a wait window that closes before its outcome is shown; the result is
      // what tell returns.
      forms::WaitWindow wait(r, "\xA7\xA7Trasferimento del documento " + key + "\xA7\xA7");
      out = copyToJournal(r, key);
    }
    return Value::logical(common::tell(r, out));
  });
}

}  // namespace kob::warehouse
