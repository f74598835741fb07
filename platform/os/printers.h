// The printing system (CUPS): the destinations a user can print on and raw
// print jobs, whose bytes the printer receives unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::os {

// The names of the destinations, in the printing system's order; empty when
// there is none or no printing system answers.
std::vector<std::string> printerNames();
// The default destination, or the first one; nothing when there is none.
std::optional<std::string> defaultPrinter();

// Sends `bytes` as one raw job titled `title`; false with the reason in
// Italian in `error`.
bool printRaw(const std::string& destination, const std::string& title, std::string_view bytes,
              std::string& error);

// A document job: the title, the document's type (e.g. "application/pdf")
// and the job's options (copies, media, orientation).
struct PrintJob {
  std::string title;
  std::string format;
  int copies = 1;
  std::string media;       // a PWG media name ("iso_a4_210x297mm"); "" the printer's own
  bool landscape = false;
};

// The PWG media name of a page size in points (a standard size by its name,
// any other size as a custom one).
std::string mediaForSize(double widthPoints, double heightPoints);

// Sends a document to `destination`: a destination of the printing system,
// or an IPP printer addressed directly by its "ipp://" or "ipps://" address.
// False with the reason in Italian in `error`.
bool printDocument(const std::string& destination, const PrintJob& job, std::string_view bytes, std::string& error);

}  // namespace kob::os
