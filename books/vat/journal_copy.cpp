// The temporary copy of the journal read by the VAT registers.
#include "books/vat/journal_copy.h"

#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_indexes.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::vat {

dbf::WorkArea* JournalCopy::open(Runtime& rt) {
  const std::string path = data::tempName(rt, "_tmp_movivav");
  if (!data::getAreaAlias(rt, "mov", "mov", "", path, true, false)) return nullptr;
  dbf::WorkArea* copy = rt.service<dbf::WorkAreas>().find("mov");
  if (!copy) return nullptr;
  // Kept up row by row, the journal's eight orders would cost far more than
  // the copy itself; the one that is read is built at the end.
  if (!copy->destroyOrders()) {
    rt.service<dbf::WorkAreas>().close(copy->number());
    return nullptr;
  }
  return copy;
}

bool JournalCopy::finish(Runtime& rt, dbf::WorkArea& copy) {
  if (!copy.commit()) return false;
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "mov");
  if (!def || def->indexes.empty()) return false;
  const dbf::TagDefinition first = data::tagDefinitions(*def, copy.alias()).front();
  dbf::IndexRequest request;
  request.tag = first.name;
  request.key = first.key;
  request.forCond = first.forCond;
  request.unique = first.unique;
  return copy.createIndex(request);
}

}  // namespace kob::vat
