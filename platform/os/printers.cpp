// Printers: destinations and raw jobs through libcups.
#include "platform/os/printers.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>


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

namespace kob::os {

namespace {

// A destination by name or IPP address, freed when it goes out of scope.
class Destination {
 public:
  explicit Destination(const std::string& name) {
    direct_ = name.rfind("ipp://", 0) == 0 || name.rfind("ipps://", 0) == 0;
    if (direct_) dest_ = cupsGetDestWithURI(nullptr, name.c_str());
    else dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  }
  ~Destination() {
    if (info_) cupsFreeDestInfo(info_);
    if (http_) httpClose(http_);
    if (dest_) cupsFreeDests(1, dest_);
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // Connects and reads the destination's capabilities; false when it cannot.
  bool connect() {
    if (!dest_) return false;
    char resource[1024];
    // A printer addressed directly is its own server; a named one is reached
    // through the printing system's scheduler.
    http_ = cupsConnectDest(dest_, direct_ ? CUPS_DEST_FLAGS_DEVICE : CUPS_DEST_FLAGS_NONE, 30000, nullptr, resource, sizeof resource, nullptr, nullptr);
    if (!http_) return false;
    info_ = cupsCopyDestInfo(http_, dest_);
    return info_ != nullptr;
  }
  bool found() const { return dest_ != nullptr; }
  http_t* http() const { return http_; }
  cups_dest_t* dest() const { return dest_; }
  cups_dinfo_t* info() const { return info_; }

 private:
  cups_dest_t* dest_ = nullptr;
  http_t* http_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  bool direct_ = false;
};

}  // namespace

std::string mediaForSize(double widthPoints, double heightPoints) {
  // PWG sizes are in hundredths of millimetres.
  const int w = static_cast<int>(widthPoints * 2540.0 / 72.0 + 0.5);
  const int h = static_cast<int>(heightPoints * 2540.0 / 72.0 + 0.5);
  pwg_media_t* media = pwgMediaForSize(std::min(w, h), std::max(w, h));
  return media && media->pwg ? std::string(media->pwg) : std::string();
}

bool printDocument(const std::string& destination, const PrintJob& job, std::string_view bytes, std::string& error) {
  Destination dest(destination);
  if (!dest.found()) {
    error = "Stampante " + destination + " non trovata";
    return false;
  }
  if (!dest.connect()) {
    error = "La stampante " + destination + " non risponde: " + cupsLastErrorString();
    return false;
  }
  cups_option_t* options = nullptr;
  int count = 0;
  if (job.copies > 1) count = cupsAddOption(CUPS_COPIES, std::to_string(job.copies).c_str(), count, &options);
  if (!job.media.empty()) count = cupsAddOption(CUPS_MEDIA, job.media.c_str(), count, &options);
  count = cupsAddOption(CUPS_ORIENTATION, job.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT,
                        count, &options);
  int jobId = 0;
  bool ok = cupsCreateDestJob(dest.http(), dest.dest(), dest.info(), &jobId, job.title.c_str(), count, options) ==
            IPP_STATUS_OK;
  if (!ok) {
    error = "La stampante " + destination + " ha rifiutato la stampa: " + cupsLastErrorString();
  } else if (cupsStartDestDocument(dest.http(), dest.dest(), dest.info(), jobId, job.title.c_str(), job.format.c_str(),
                                   0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
             cupsWriteRequestData(dest.http(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
             cupsFinishDestDocument(dest.http(), dest.dest(), dest.info()) != IPP_STATUS_OK) {
    error = "Stampa su " + destination + " non riuscita: " + cupsLastErrorString();
    cupsCancelDestJob(dest.http(), dest.dest(), jobId);
    ok = false;
  }
  cupsFreeOptions(count, options);
  return ok;
}

}  // namespace kob::os
