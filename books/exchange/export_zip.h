// ExportZip (EXPORTFEL): the stored invoices of one kind ("A" or "V") and a
// range of register numbers written into one zip archive (minizip) in the
// output folder, named "IT" + the first 11 characters of the company's VAT
// number + "_" + the year's last two digits + the kind + ".zip". One entry
// per record, named by the base name of NOMEFILE (a name met before gets
// "_1", "_2" before its first dot), dated with the document's date and the
// current time, holding the stored document as it is (the envelope of a
// signed invoice).
//
// The form "expftel" takes the kind (CCLASSE) and the first and last
// numbers (START, STOP), checked by FTELEXPVALID(nField); F2 on a number is
// LKPPROTFEL(cKind), the list of the register numbers of the kind.
#pragma once

#include <optional>
#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class ExportZip {
 public:
  ExportZip(Runtime& rt, dbf::WorkArea& fel) : rt_(rt), fel_(fel) {}

  // The records of the range; 0 when none.
  int count(const std::string& kind, const std::string& first, const std::string& last);
  // Writes the archive; its path, or nothing with `problem` in Italian.
  std::optional<std::string> write(const std::string& kind, const std::string& first, const std::string& last,
                                   std::string& problem);
  // The zip's file name.
  std::string archiveName(const std::string& kind) const;
  // `name`, or name + "_n" before its first "." when taken; the result is taken.
  static std::string uniqueName(const std::string& name, std::vector<std::string>& taken);

 private:
  bool inRange(const std::string& kind, const std::string& last) const;
  Runtime& rt_;
  dbf::WorkArea& fel_;
};

void registerExportZip(Runtime& rt);

}  // namespace kob::exchange
