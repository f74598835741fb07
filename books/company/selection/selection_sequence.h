// CompanySelection (CAMBIAAZ): the choice of data root, year and company and
// the switch to them. The form "cambio" edits the privates this sequence
// creates for it and its look-ups:
//   DATI        data root, 40 characters (editable only after F4, EDITFOLDER)
//   ANNO        year, 4 digits           AZIE   company code, 3 digits
//   DESAZ       company folder name, 8   APATHS history of data roots
// Once confirmed: the user is logged out, CODAZ, CODAN, the data root and
// the current data folder take the choice, the window title shows the
// folder, a restore of that company cut short is finished or undone (the
// program ends when it cannot be), the archive version is tested (TESTVER, when registered), the user
// logs in (GETUSER), the per-user start file is written, MAGA is set from
// SETTAFLAGMAGA (when registered) and the backup reminder runs.
//
// The run ends the program (kob::ProgramExit) on Esc at the form (code 0),
// on a failed archive version test (code 10) and when nobody logs in (code 0:
// GETUSER missing, false, or its quit request set).
#pragma once

#include <string>
#include <string_view>

#include "books/company/company_functions.h"
#include "platform/lang/runtime.h"

namespace kob::company {

struct SelectionArgs {
  std::string program = "kob";  // names the start file and the backups
  std::string title = "Kobix";
  std::string version = kProgramVersion;
  std::string versionCode = "100";
};

class CompanySelection {
 public:
  static constexpr int kArchiveTestFailed = 10;

  CompanySelection(Runtime& rt, SelectionArgs args) : rt_(rt), args_(std::move(args)) {}

  // The whole sequence, with the privates above alive for its length.
  // Returns when the new company is current; ends the program otherwise.
  void run();

  // The key F4 of the form: unlocks the data-root field and moves to the
  // first field. Returns false, so that the form goes on.
  static bool unlockDataRoot(Runtime& rt);

  // The data root of the form: trimmed and normalised, its case kept (on a
  // case-sensitive disk a root put in lower case names another folder, in
  // which no new file can be created).
  static std::string chosenRoot(std::string_view typed);

  // MAGA from SETTAFLAGMAGA(): a result that is not logical counts as
  // false; without that function MAGA keeps its value.
  static void setWarehouseFlag(Runtime& rt);

 private:
  void presetForm();
  // Runs the form until a company name is given; Esc ends the program.
  void chooseCompany();
  void switchCompany();
  void testArchive();
  void login();

  Runtime& rt_;
  SelectionArgs args_;
};

}  // namespace kob::company
