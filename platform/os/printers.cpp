// Printers: destinations and raw jobs through libcups.
#include "platform/os/printers.h"

#include <cups/cups.h>


namespace kob::os {

namespace {

// The destinations, released when it goes out of scope.
class Destinations {
 public:
  Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
  ~Destinations() { cupsFreeDests(count_, dests_); }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  int count() const { return count_; }
  const cups_dest_t& operator[](int i) const { return dests_[i]; }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

}  // namespace

std::vector<std::string> printerNames() {
  Destinations dests;
  std::vector<std::string> names;
  for (int i = 0; i < dests.count(); ++i)
    if (!dests[i].instance) names.emplace_back(dests[i].name);
  return names;
}

std::optional<std::string> defaultPrinter() {
  Destinations dests;
  for (int i = 0; i < dests.count(); ++i)
    if (dests[i].is_default) return std::string(dests[i].name);
  if (dests.count() > 0) return std::string(dests[0].name);
  return std::nullopt;
}

bool printRaw(const std::string& destination, const std::string& title, std::string_view bytes,
              std::string& error) {
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, destination.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) {
    error = "La stampante " + destination + " ha rifiutato la stampa: " + cupsLastErrorString();
    return false;
  }
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, destination.c_str()) != IPP_STATUS_OK) {
    error = "Stampa su " + destination + " non riuscita: " + cupsLastErrorString();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination.c_str(), job, 0);
    return false;
  }
  return true;
}

}  // namespace kob::os
