// The summary of a plan and the counts of a write.
#include "books/importers/import_summary.h"

namespace kob::importers {

namespace {

std::string refusedList(const std::vector<RefusedLine>& refused) {
  std::string out;
  // At most kMaxShown refusals are listed: with 15 refused, 12 lines are followed by "... e altre
  // 3".
  for (size_t i = 0; i < refused.size() && i < kMaxShown; ++i) out += "\n" + refusedText(refused[i]);
  if (refused.size() > kMaxShown) out += "\n... e altre " + std::to_string(refused.size() - kMaxShown);
  return out;
}

}  // namespace

std::string refusedText(const RefusedLine& r) {
  // A line of 0 or less leaves out ", riga n", as for a refusal that names no line.
  return r.file + (r.line > 0 ? ", riga " + std::to_string(r.line) : std::string()) + ": " + r.reason;
}

std::string planSummary(const ImportPlan& plan) {
  std::string s = "File " + plan.file + "\n\nDocumenti da registrare: " + std::to_string(plan.documents.size()) +
                  "\nDocumenti gi\xE0 presenti, saltati: " + std::to_string(plan.duplicates) +
                  "\nRighe scartate: " + std::to_string(plan.refused.size());
  s += refusedList(plan.refused);
  // blankLineAt is above 0 only when non-empty lines followed the blank line. The wording picks
  // the singular only for exactly one line.
  if (plan.blankLineAt > 0)
    s += "\n\nLa riga " + std::to_string(plan.blankLineAt) + " \xE8 vuota e chiude il file: " +
         std::to_string(plan.linesLeftUnread) + (plan.linesLeftUnread == 1 ? " riga seguente non letta." : " righe seguenti non lette.");
  return s;
}

std::string countsSummary(const ImportCounts& counts) {
  std::string s = "Documenti registrati: " + std::to_string(counts.written) +
                  "\nDocumenti gi\xE0 presenti, saltati: " + std::to_string(counts.duplicates) +
                  "\nRighe o documenti scartati: " + std::to_string(counts.refused.size());
  // counts.refused already holds the plan's refusals, copied in by writePlan, followed by the
  // writer's own.
  return s + refusedList(counts.refused);
}

}  // namespace kob::importers
