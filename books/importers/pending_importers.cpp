// Placeholders of the importers not built yet.
#include "books/importers/pending_importers.h"

#include "books/importers/importers_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {

namespace {

// The importer's name is a template argument bound by reference, so each instantiation is a
// separate function whose message carries its own name.
template <const std::string_view& Name>
Value notYet(Runtime& rt, Args&) {
  forms::msgStop(rt, "Recupero " + std::string(Name) + ": funzione non ancora disponibile.");
  return Value::nil();
}

}  // namespace

void registerPendingImporters(Runtime& rt) {
  auto& f = rt.functions();
  f.add(names::kGetPs, notYet<names::kGetPs>);
  f.add(names::kGetPn, notYet<names::kGetPn>);
  f.add(names::kGetAcq, notYet<names::kGetAcq>);
  f.add(names::kLabAna, notYet<names::kLabAna>);
  f.add(names::kVesKar, notYet<names::kVesKar>);
  f.add(names::kZolp, notYet<names::kZolp>);
  // PASSCX and CXTIPCONTO get placeholders too; registerPassCx has to run after this for them to
  // reach the real functions.
  f.add(names::kPassCx, notYet<names::kPassCx>);
  f.add(names::kCxTipConto, notYet<names::kCxTipConto>);
  f.add(names::kBremutal, notYet<names::kBremutal>);
  f.add(names::kHolpen, notYet<names::kHolpen>);
  f.add(names::kNafta, notYet<names::kNafta>);
  f.add(names::kReadSqlInsert, notYet<names::kReadSqlInsert>);
  f.add(names::kKrevoNew, notYet<names::kKrevoNew>);
}

}  // namespace kob::importers
