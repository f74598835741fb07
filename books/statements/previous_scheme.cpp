// The previous year's values of a scheme being edited.
#include "books/statements/previous_scheme.h"

#include <cmath>

#include "books/common/outcome_box.h"
#include "books/common/year_folder.h"
#include "books/statements/scheme_formula.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::statements {
namespace {

// Divisor applied by `previousValue` only when the previous year is 2002.
constexpr double kLirePerEuro = 1936.27;

// The rows of every scheme of the previous year's `rcl`; none when missing.
std::optional<std::map<std::string, double>> previousRows(Runtime& rt, int year) {
  const std::string folder = common::yearFolder(rt, year);
  // An empty folder name means there is no folder for that year, so the result is none.
  if (folder.empty()) return std::nullopt;
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // The file name is "rcl" plus CODAZ plus ".dbf" in that folder; it is checked on disk first, so
  // a missing year gives none rather than a failed open.
  if (!fs.exists(fs.onDisk(folder + "/rcl" + rt.service<Variables>().text("CODAZ") + ".dbf"))) return std::nullopt;
  auto& areas = rt.service<dbf::WorkAreas>();
  // The caller's selected area is kept here and selected again after the previous year's table is
  // closed.
  const int selected = areas.currentNumber();
  if (!data::getAreaAlias(rt, "rcl", "rclprec", folder, "", false, false)) return std::nullopt;
  dbf::WorkArea& rcl = *areas.find("rclprec");
  std::map<std::string, double> rows;
  // The key is TIPO and RIGA joined as stored, e.g. "CEE" + "00385" gives "CEE00385"; when a key
  // repeats, the last record read wins.
  for (rcl.goTop(); !rcl.eof(); rcl.skip(1)) rows[rcl.text("TIPO") + rcl.text("RIGA")] = rcl.number("VALAC");
  areas.close(rcl.number());
  areas.select(selected);
  return rows;
}

bool holdsType(const std::map<std::string, double>& rows, const std::string& type) {
  // `lower_bound` finds the first key not less than `type`; the type is present only when that key
  // starts with it.
  auto it = rows.lower_bound(type);
  return it != rows.end() && it->first.starts_with(type);
}

// TABPREC(): on the first line of the editing copy only.
Value fnTabPrec(Runtime& rt, Args&) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* prcl = areas.find("prcl");
  if (!prcl) return Value::logical(false);
  const uint32_t here = prcl->recno();
  // The line is the first only when `goTop` lands on the same record number; the position is
  // restored before any message.
  const bool first = prcl->goTop() && prcl->recno() == here;
  prcl->goTo(here);
  if (!first) {
    forms::msgStop(rt, "Per il recupero dei dati dell'anno precedente\xA7occorre posizionarsi sulla prima riga della tabella");
    return Value::logical(false);
  }
  // The edited type is TIPRCL trimmed; the lines filled are those of the default alias "prcl".
  const common::Outcome out = takePreviousYear(rt, trimmed(rt.service<Variables>().text("TIPRCL")));
  // Only a failure is shown; a success is silent.
  if (!out.ok()) common::tell(rt, out);
  prcl->goTop();
  // The grid is drawn again from its first line and stays open.
  rt.service<Console>().queue().push(key::kF12);
  // False is returned on every path.
  return Value::logical(false);
}

}  // namespace

std::optional<double> previousValue(const std::map<std::string, double>& rows, const std::string& type,
                                    const std::string& row, int previousYear) {
  auto find = [&rows](const std::string& key) -> std::optional<double> {
    auto it = rows.find(key);
    return it == rows.end() ? std::nullopt : std::optional<double>(it->second);
  };
  // The exact type and row are looked up first.
  std::optional<double> v = find(type + row);
  if (type == "XBR" && !holdsType(rows, "XBR"))
    v = find("CEE" + rowNumber(std::round(std::atof(row.c_str()) / 10.0)));
  // roundHalfAway to 0 decimals, so the value becomes whole euros.
  if (v && previousYear == 2002) v = roundHalfAway(*v / kLirePerEuro, 0);
  return v;
}

common::Outcome takePreviousYear(Runtime& rt, const std::string& type, const std::string& alias) {
  const std::string yearText = rt.service<Variables>().text("CODAN");
  // An empty CODAN falls back to today's year. In either case one is subtracted, so a CODAN of
  // "2010" gives 2009.
  const int year = (yearText.empty() ? Date::today().year() : std::atoi(yearText.c_str())) - 1;
  const std::optional<std::map<std::string, double>> rows = previousRows(rt, year);
  if (!rows) return common::Outcome::refused("Archivio riclassificazioni\xA7\xA7" "anno precedente non trovato");
  // The alias must already be open: the result of `find` is dereferenced unchecked.
  dbf::WorkArea& lines = *rt.service<dbf::WorkAreas>().find(alias);
  data::Document doc;
  // Lines whose row has no previous value keep their VALAP1; all replacements go in one write.
  for (lines.goTop(); !lines.eof(); lines.skip(1))
    if (std::optional<double> v = previousValue(*rows, type, lines.text("RIGA"), year))
      doc.replace(alias, lines.recno(), {{"VALAP1", Value::number(*v, 15, 2)}});
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

void registerPreviousScheme(Runtime& rt) { rt.functions().add("TABPREC", fnTabPrec); }

}  // namespace kob::statements
