// Reading the account of a journal row.
#include "books/journal/row_account.h"

#include "books/journal/journal_area.h"

namespace kob::journal {

// An empty code is reported as not found without any table being opened.
RowAccount accountOf(Runtime& rt, const std::string& kind, const std::string& code) {
  RowAccount out;
  if (code.empty()) return out;
  const bool chart = kind == "G";
  // Chart accounts are read from `pdc` and parties from `ana`. If the table cannot be visited, the
  // result is not found.
  data::TableVisit t(rt, chart ? "pdc" : "ana");
  if (!t) return out;
  t->setOrder(1);
  // Example: kind "C" and code "42" give the key "C" followed by "42" padded to 6 characters. A
  // chart code is padded alone.
  const std::string key = chart ? padRight(code, 6) : kind + padRight(code, 6);
  if (!(t->seek(Value::text(key), false, false) && t->found())) return out;
  out.found = true;
  // The name field differs by table, and its trailing blanks are trimmed.
  out.name = trimRight(t->text(chart ? "DENOMI" : "RAGSOC"));
  out.subFlag = t->text("SCONTO");
  out.chartType = chart ? t->text("TIPO") : "";
  return out;
}

}  // namespace kob::journal
