// The log of an import and its end on the screen.
#include "books/importers/import_log.h"

#include <ctime>

#include "books/importers/import_summary.h"
#include "platform/core/text.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/kept_text.h"

namespace kob::importers {

namespace {

// "hh:mm:ss" by the local clock.
std::string timeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills this function's own tm rather than a shared buffer.
  localtime_r(&now, &tm);
  return zeroPadded(tm.tm_hour, 2) + ":" + zeroPadded(tm.tm_min, 2) + ":" + zeroPadded(tm.tm_sec, 2);
}

}  // namespace

void ImportLog::addRefused(const std::vector<RefusedLine>& refused) {
  // Lines are written through refusedText, in the order the plan refused them.
  for (const RefusedLine& r : refused) add(refusedText(r));
}

std::string ImportLog::text(Date day, const std::string& time) const {
  std::string out;
  // Every line, the dashes and the closing line end in CR LF. The closing line is made here and
  // never held in lines_.
  for (const std::string& l : lines_) out += l + "\r\n";
  out += std::string(80, '-') + "\r\n";
  out += "Importazione terminata il " + day.format("dd/mm/yyyy") + " alle " + time + "\r\n";
  return out;
}

std::string closeLog(Runtime& rt, const ImportLog& log) {
  // An empty log writes no file: the info box is shown and "" returned, the same result as a
  // failed write.
  if (log.empty()) {
    forms::msgInfo(rt, kNoErrors);
    return {};
  }
  std::string problem;
  // The file's name is "registro_" plus the importer's name in lower case. On failure the reason
  // left in `problem` is quoted in the stop box.
  const std::string path = report::writeKeptText(rt, "registro_" + lowerAscii(log.importer()), "txt",
                                                 log.text(Date::today(), timeOfDay()), problem);
  if (path.empty()) {
    forms::msgStop(rt, "Impossibile scrivere il registro dell'importazione: " + problem + ".");
    return {};
  }
  report::offerKeptFile(rt, "Importazione terminata con segnalazioni: vedere il registro.", path);
  return path;
}

}  // namespace kob::importers
