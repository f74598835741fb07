// The closing summary of the import of issued e-invoices.
#include "books/felimport/sales_summary.h"

#include <map>
#include <vector>

namespace kob::felimport {
namespace {

// The first kNamed items, then how many more.
void listFirst(std::string& out, const std::vector<std::string>& items, const std::string& indent) {
  // Writes at most kNamed (3) items, one per line after the indent; with 5 items it writes three
  // and then "... e altri 2". An empty list writes nothing.
  for (size_t i = 0; i < items.size() && i < SalesSummary::kNamed; ++i) out += indent + items[i] + "\n";
  if (items.size() > SalesSummary::kNamed)
    out += indent + "... e altri " + std::to_string(items.size() - SalesSummary::kNamed) + "\n";
}

void refusals(std::string& out, const std::vector<SalesRefusal>& refused) {
  if (refused.empty()) return;
  out += "File non acquisiti: " + std::to_string(refused.size()) + "\n";
  // The map alone would list reasons alphabetically; `order` keeps them in the order each was
  // first met, and each file carries its detail after ": " only when there is one.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> byReason;
  for (const SalesRefusal& r : refused) {
    if (!byReason.count(r.reason)) order.push_back(r.reason);
    byReason[r.reason].push_back(r.fileName + (r.detail.empty() ? "" : ": " + r.detail));
  }
  for (const std::string& reason : order) {
    out += "  " + reason + ": " + std::to_string(byReason[reason].size()) + "\n";
    listFirst(out, byReason[reason], "    ");
  }
}

}  // namespace

std::string SalesSummary::text(const SalesSummaryInput& in) {
  std::string out;
  // analysis must be set, as it is read unchecked; run may be null.
  const SalesAnalysis& a = *in.analysis;
  if (in.run && in.run->imported > 0)
    out += "Sono state acquisite " + std::to_string(in.run->imported) + " fatture di vendita\n";
  if (!a.attached.empty()) {
    out += "File uniti alle fatture gi\xE0 nel registro: " + std::to_string(a.attached.size()) + "\n";
    listFirst(out, a.attached, "  ");
  }
  refusals(out, a.refused);
  // A copy, so that newlines inside a notice become spaces here without touching the analysis, and
  // each notice takes one line of the list.
  std::vector<std::string> notices = a.notices;
  if (in.run) notices.insert(notices.end(), in.run->notices.begin(), in.run->notices.end());
  if (!notices.empty()) {
    out += "Problemi durante l'acquisizione: " + std::to_string(notices.size()) + "\n";
    for (std::string& n : notices)
      for (char& c : n)
        if (c == '\n') c = ' ';
    listFirst(out, notices, "  ");
  }
  if (a.stopped)
    out += "Analisi interrotta dall'utente: esaminati " + std::to_string(a.examined) + " file su " +
           std::to_string(in.files) + "\n";
  else if (in.run && in.run->stopped)
    out += "Acquisizione interrotta dall'utente\n";
  if (!in.keptAt.empty()) out += in.keptAt + "\n";
  // The heading goes first both when nothing else was written and when the analysis found no
  // entries and no attached files, even if refusals or notices follow.
  if (out.empty() || (a.entries.empty() && a.attached.empty()))
    out = "Non trovate fatture idonee all'acquisizione\n" + out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace kob::felimport
