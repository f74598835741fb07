// The shared "XBR" scheme aligned with the pilot company's.
#include "books/statements/shared_scheme.h"

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/statements/scheme_editor.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::statements {
namespace {

// The stop message shown both when the pilot's table file is missing and when it cannot be opened.
void sayPilotMissing(Runtime& rt) {
  forms::msgStop(rt, "Riclassificazione condivisa non trovata.\n\nL'elaborazione non pu\xF2 aver luogo.");
}

}  // namespace

std::optional<std::vector<RclRecord>> pilotScheme(Runtime& rt) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string year = common::DataPaths::variableText(rt, "CODAN");
  // The pilot's folder is the year's path (from CODAN) for "pilota." plus the pilot company, and
  // the table is "rcl" plus the same code.
  const std::string folder = fs.onDisk(common::DataPaths(rt).build(year, std::string("pilota.") + kPilotCompany));
  const std::string file = std::string("rcl") + kPilotCompany;
  if (!fs.exists(fs.onDisk(folder + "/" + file + ".dbf"))) return std::nullopt;
  auto& areas = rt.service<dbf::WorkAreas>();
  // The selected area is remembered because opening the pilot under alias "rclpil" changes the
  // selection; it is selected again after the pilot is closed.
  const int selected = areas.currentNumber();
  if (!data::getAreaAlias(rt, "rcl", "rclpil", folder, file, false, false)) return std::nullopt;
  dbf::WorkArea& pilot = *areas.find("rclpil");
  // The header is included because alignShared reads the scheme's version through schemeVersion on
  // these rows.
  std::vector<RclRecord> rows = rowsOfType(pilot, kSharedType, true);
  areas.close(pilot.number());
  areas.select(selected);
  return rows;
}

common::Outcome takeShared(Runtime& rt, const std::vector<RclRecord>& pilot) {
  dbf::WorkArea& rcl = *rt.service<dbf::WorkAreas>().find("rcl");
  data::Document doc;
  rcl.setOrder(1);
  rcl.seek(Value::text(kSharedType), true, false);
  // The erasures and appends are only collected in the document; `rcl` changes when the writer
  // runs, and the walk leaves it on order 1.
  for (; !rcl.eof() && rcl.text("TIPO") == kSharedType; rcl.skip(1)) doc.erase("rcl", rcl.recno());
  for (const RclRecord& row : pilot) doc.append("rcl", row);
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  // Packing runs only after a successful write; a failed pack turns the write's success into a
  // refusal.
  if (out.ok() && !rcl.pack()) return common::Outcome::refused("Impossibile compattare l'archivio delle riclassificazioni.");
  return out;
}

bool askAcquisition(Runtime& rt) {
  return forms::msgNoYes(rt, "Riclassificazione XBRL non trovata.\n\nVuoi procedere con l'acquisizione\ndall'archivio condiviso?");
}

bool alignShared(Runtime& rt) {
  const std::optional<std::vector<RclRecord>> pilot = pilotScheme(rt);
  if (!pilot) {
    sayPilotMissing(rt);
    return false;
  }
  const std::vector<RclRecord> local = rowsOfType(*rt.service<dbf::WorkAreas>().find("rcl"), kSharedType, true);
  bool take = false;
  // With no local rows the acquisition question is asked; otherwise the alignment question only
  // when the local version cannot be read, or both can be and the local one is lower (local 3 and
  // pilot 4 asks, 4 and 4 does not).
  if (local.empty()) {
    take = askAcquisition(rt);
  } else {
    const std::optional<double> mine = schemeVersion(local), shared = schemeVersion(*pilot);
    if (!mine || (shared && *mine < *shared))
      take = forms::msgYesNo(rt, "La riclassificazione XBRL non \xE8 aggiornata.\nVuoi procedere con l'allineamento alla versione condivisa?");
  }
  // A declined or unasked question returns true without writing; otherwise the result is what tell
  // reports for takeShared's outcome.
  return !take || common::tell(rt, takeShared(rt, *pilot));
}

bool acquireShared(Runtime& rt) {
  const std::optional<std::vector<RclRecord>> pilot = pilotScheme(rt);
  if (!pilot) {
    sayPilotMissing(rt);
    return false;
  }
  // Unlike alignShared, replaces the "XBR" rows without asking and without comparing versions.
  return common::tell(rt, takeShared(rt, *pilot));
}

}  // namespace kob::statements
