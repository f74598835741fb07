// The print of the whole stock situation.
#include "books/stock/valuation_print.h"

#include "books/common/data_paths.h"
#include "books/stock/situation_print.h"
#include "books/stock/stock_tables.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

// The article records of the valuation, which come first in its order.
constexpr const char* kArticles = "mrs->contip=='M'";

}  // namespace

common::Outcome printValuation(Runtime& rt, const Value& device) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* mrs = data::openArea(rt, "mrs");
  dbf::WorkArea* art = data::openArea(rt, "art");
  if (!mrs || !art) return common::Outcome::refused("Archivi del magazzino non aperti.");
  // With no period, the last situation did not balance, so the print is refused before `mrs` is
  // closed.
  const auto period = periodOf(*mrs);
  if (!period)
    return common::Outcome::refused(
        "Situazione di magazzino non disponibile:\neseguire una situazione che quadri prima di stamparla.",
        common::kWarningTitle);
  // The situation is closed so that the valuation `mrt` can take its alias `mrs`, which the
  // "sitmag" layout reads.
  areas.close(mrs->number());
  if (!data::getAreaAlias(rt, "mrt", "mrs", "", "", false, false))
    return common::Outcome::refused("Valutazione del magazzino non apribile.");
  // The area is looked up again because the earlier pointer belonged to the area just closed.
  mrs = data::openArea(rt, "mrs");
  art->setOrder(1);
  mrs->setOrder(1);
  // With `art` on order 1 and related on the code, each valuation record brings its article's
  // record along for the layout.
  mrs->addRelation(art->number(), "mrs->codice");
  areas.select(mrs->number());
  PrivateScope scope(rt);
  scope.declare("TITOLO", Value::text("Situazione Magazzino Generale " + common::DataPaths(rt).current()));
  scope.declare("PERIODO", Value::text("Dal " + period->first.format("dd/mm/yyyy") + " al " +
                                       period->second.format("dd/mm/yyyy")));
  scope.declare("WCOND", Value::text(kArticles));
  declareSituationTotals(rt, scope, *mrs, kArticles);
  // When the area is at its end or on a record that is not an article's, there is nothing to
  // value, and the call ends as done without printing.
  if (mrs->eof() || mrs->text("CONTIP") != "M") return common::Outcome::done();
  report::PrintRequest request;
  request.layout = "sitmag";
  request.device = device;
  if (report::dataPrint(rt, request) != 0) return common::Outcome::refused("Stampa non eseguita.");
  return common::Outcome::done();
}

common::Outcome printRemainders(Runtime& rt, const std::string& period, const common::Confirm& ask) {
  dbf::WorkArea* mrt = data::openArea(rt, "mrt");
  dbf::WorkArea* art = data::openArea(rt, "art");
  if (!mrt || !art) return common::Outcome::refused("Archivi del magazzino non aperti.");
  bool any = false;
  // The scan stops at the first article whose closing quantity is not zero.
  for (mrt->goTop(); !mrt->eof() && !any; mrt->skip(1)) any = mrt->number("QFIN") != 0;
  // When no article has stock or the user declines, the outcome is done, not refused.
  if (!any || !ask("Stampo la valutazione delle rimanenze?")) return common::Outcome::done();
  art->setOrder(1);
  mrt->setOrder(1);
  mrt->addRelation(art->number(), "mrt->codice");
  rt.service<dbf::WorkAreas>().select(mrt->number());
  mrt->goTop();
  PrivateScope scope(rt);
  scope.declare("PERIODO", Value::text(period));
  report::PrintRequest request;
  request.layout = "srimini";
  request.device = Value::text("*");
  if (report::dataPrint(rt, request) != 0) return common::Outcome::refused("Stampa non eseguita.");
  return common::Outcome::done();
}

}  // namespace kob::stock
