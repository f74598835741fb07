// The screens of the invoice file imports.
#include "books/importers/invoice_file_import.h"

#include "books/importers/import_screen.h"
#include "books/importers/importers_names.h"
#include "books/importers/invoice_file_plan.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {

namespace {

constexpr const char* kPurchaseTables = "semnet\xA7tabe\xA7mov\xA7" "ana";
constexpr const char* kSalesTables = "semnet\xA7tabe\xA7mov\xA7pdc\xA7" "ana";

// The plan and its run, new parties first.
void runInvoices(Runtime& rt, const ImportContext& ctx, const SourceFile& file, InvoiceSettings s) {
  const common::PartyKind kind = s.sales ? common::PartyKind::Customer : common::PartyKind::Supplier;
  // When `ana` opens, new parties are numbered from the next free code of their kind; otherwise
  // firstCode stays blank and FileParties starts counting from 0.
  if (dbf::WorkArea* ana = data::openArea(rt, "ana")) s.firstCode = nextPartyCode(*ana, kind);
  InvoicePlan made;
  // The second callback hands back whatever the first stored in `made`, so it yields the new
  // parties only after the plan callback has run; before that it returns an empty list.
  runImport(
      rt, ctx,
      [&] {
        made = planInvoiceFile(ctx, file, s, tableLookups(rt), partiesOfTables(rt));
        return made.plan;
      },
      [&] { return made.parties; });
}

void purchases(Runtime& rt) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, "", "txt", kPurchaseTables);
  if (!file) return;
  InvoiceSettings s;
  // The yes/no answer decides whether each invoice also gets its two payment rows.
  s.payments = forms::msgYesNo(rt, "Vuoi generare anche le scritture di pagamento?");
  // The same automatic account code that naftaSetup reads as the supplier ledger; it becomes
  // AGGANC of every supplier created by this import.
  s.ledger = journal::DocumentTypes::autoAccount(rt, "011", false);
  s.cash = journal::DocumentTypes::autoAccount(rt, "001", false);
  runInvoices(rt, ctx, *file, s);
}

void sales(Runtime& rt, std::string_view client) {
  const ImportContext ctx = sessionContext(rt);
  const std::optional<SourceFile> file = startImport(rt, ctx, client, "txt", kSalesTables);
  if (!file) return;
  // Cancelling the form ends the import; answers come back in the order given, so [0] is the
  // causal, [1] the revenue account, [2] payments and [3] private-only, the S/N answers read
  // case-insensitively after trimming.
  auto chosen = askForm(rt, "veskar", {{"CAUS", "V "}, {"K", "500101"}, {"PAGA", "S"}, {"PRIV", "S"}});
  if (!chosen) return;
  InvoiceSettings s;
  s.sales = true;
  s.causal = padRight((*chosen)[0], 2);
  s.revenue = trimmed((*chosen)[1]);
  s.payments = upperAscii(trimmed((*chosen)[2])) == "S";
  s.privateOnly = upperAscii(trimmed((*chosen)[3])) == "S";
  s.ledger = journal::DocumentTypes::autoAccount(rt, "013", false);
  s.cash = journal::DocumentTypes::autoAccount(rt, "001", false);
  runInvoices(rt, ctx, *file, s);
}

// Closes every work area after the importer returns, also when it stopped early because the file
// or the form was cancelled, and answers nil in every case.
template <void (*Run)(Runtime&)>
Value closing(Runtime& rt, Args&) {
  Run(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

void labAna(Runtime& rt) { sales(rt, ""); }
void vesKar(Runtime& rt) { sales(rt, "VESKARDO"); }
void zolp(Runtime& rt) { sales(rt, "QUIRMANT"); }

}  // namespace

void registerInvoiceFileImport(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kGetAcq, closing<purchases>);
  f.add(names::kLabAna, closing<labAna>);
  f.add(names::kVesKar, closing<vesKar>);
  f.add(names::kZolp, closing<zolp>);
}

}  // namespace kob::importers
