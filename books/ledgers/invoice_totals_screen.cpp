// The invoice totals from their menu entries (PRG131, PRG132 = CONFATT).
#include <map>
#include <memory>

#include "books/ledgers/drill_down.h"
#include "books/ledgers/invoice_lines.h"
#include "books/ledgers/invoice_totals.h"
#include "books/ledgers/list_browse.h"
#include "books/ledgers/row_print.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"

namespace kob::ledgers {
namespace {

// This is the picture of the four total columns of the list.
constexpr const char* kTotal = "@ZE 99,999,999,999.99";

std::vector<Value> linesOf(const std::vector<InvoiceDocument>& docs) {
  std::vector<Value> lines;
  for (const InvoiceDocument& d : docs)
    lines.push_back(Value::array({Value::date(d.date), text(d.type), text(d.number), text(d.name), money(d.taxable),
                                  money(d.vat), money(d.amount), money(d.progressive), Value::date(d.sdiDate),
                                  text(d.sdiProtocol), text(d.check)}));
  return lines;
}

// Layouts 3, 4 and 5 have their own lines. Any other number gets the list's columns plus the SdI
// date, protocol and check mark.
std::vector<Value> linesOf(Runtime& rt, const InvoiceTotalsRequest& r, int layout) {
  switch (layout) {
    case 3: return expenseLines(rt, invoiceDocuments(rt, r));
    case 4: return partyLines(rt, invoiceDocuments(rt, r));
    case 5: return vatRowLines(rt, r);
    default: return linesOf(invoiceDocuments(rt, r));
  }
}

// The layouts "venacq1" to "venacq5"; the register of a project
// ("venacq3") on PDF or XLSX only.
void print(Runtime& rt, const InvoiceTotalsRequest& r, int layout, const std::string& heading) {
  RowPrint p{"venacq" + std::to_string(layout), heading};
  // Layout 3 is offered only on the devices in this list, not on the printer.
  if (layout == 3) p.device = text("pdf\xA7xlsx");
  p.privates = {{"TIPORIEP", text(heading)},
                {"CREGISTRO", text(r.registerNo.empty() ? "" : "Registro: " + r.registerNo + "    ")},
                {"CTIPO", text(r.type.empty() ? "" : "Solo documenti di tipo " + r.type)},
                {"CPROGETTO", text(projectName(rt, r.type))}};
  printRows(rt, linesOf(rt, r, layout), p);
}

ListSpec listOf(Runtime& rt, const InvoiceTotalsRequest& r, const std::string& heading) {
  // The map is shared, so every lambda copied into the list reads the same documents. They are
  // keyed by the record number of their head row.
  auto docs = std::make_shared<std::map<uint32_t, InvoiceDocument>>();
  Runtime* p = &rt;
  auto doc = [p, docs]() -> const InvoiceDocument& {
    // A cell's document is found by the record currently selected in `mov`. A record that rows did
    // not return gets a default, empty document added by operator[].
    return (*docs)[p->service<dbf::WorkAreas>().find("mov")->recno()];
  };
  ListSpec list;
  list.title = " Totali fatture dal " + r.from.format("dd/mm/yyyy") + " al " + r.to.format("dd/mm/yyyy") + " ";
  list.rows = [p, r, docs] {
    // Each refresh clears the map and reads the period again, so edits made through the
    // drill-downs show up on the next refresh.
    docs->clear();
    std::vector<uint32_t> out;
    for (InvoiceDocument& d : invoiceDocuments(*p, r)) {
      out.push_back(d.head);
      (*docs)[d.head] = std::move(d);
    }
    return out;
  };
  list.columns = {
      {"Data", 10, [doc] { return Value::date(doc().date); }, "", {}},
      {"Documento", 9, [doc] { return text(doc().type + " " + doc().number); }, "",
       [p, doc](int choice) { editDocument(*p, doc().type + doc().number, doc().date, choice); }},
      {"Ragione sociale", 40, [doc] { return text(doc().name); }, "",
       [p, doc](int choice) { editParty(*p, doc().party, choice); }},
      {"Imponibile", 17, [doc] { return money(doc().taxable); }, kTotal, {}},
      {"IVA", 17, [doc] { return money(doc().vat); }, kTotal, {}},
      {"Importo", 17, [doc] { return money(doc().amount); }, kTotal, {}},
      {"Progressivo", 17, [doc] { return money(doc().progressive); }, kTotal, {}},
      {"Data SdI", 10, [doc] { return Value::date(doc().sdiDate); }, "", {}},
      {"Prot SdI", 12, [doc] { return text(doc().sdiProtocol); }, "", {}},
  };
  // The list prints in layout 1 with the same request, whatever row is selected.
  list.print = [p, r, heading] { print(*p, r, 1, heading); };
  list.ledger = [p, doc] { editParty(*p, doc().party, 1); };
  list.party = [p, doc](int choice) { editParty(*p, doc().party, choice); };
  return list;
}

}  // namespace

void invoiceTotalsScreen(Runtime& rt, char cls) {
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7tabe\xA7" "fel\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  const std::string heading = cls == 'V' ? "VENDITE" : "ACQUISTI";
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& registerNo = scope.declare("NUMREG", Value::text(" "));
  Value& type = scope.declare("MTDOC", Value::text("  "));
  Value& layout = scope.declare("TIPSTA", Value::text("1"));
  scope.declare("CLASSDOC", Value::text(std::string(1, cls)));
  scope.declare("TIPORIEP", Value::text(heading));
  while (dataEntry(rt, "riepav")) {
    // The register and type defaults of blanks trim to empty, which asks for every register and
    // type.
    InvoiceTotalsRequest r{cls, from.asDate(), to.asDate(), trimmed(registerNo.textCopy()), trimmed(type.textCopy())};
    // Layout 1 opens the browsable list. Every other number goes straight to print.
    const int kind = std::atoi(layout.textCopy().c_str());
    if (kind == 1)
      (void)runList(rt, listOf(rt, r, heading));
    else
      print(rt, r, kind, heading);
  }
}

}  // namespace kob::ledgers
