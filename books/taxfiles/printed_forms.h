// The printed communications, into a PDF in the company folder: the annual
// VAT one (PRG575, layout "ivc2010" over "ivc2010.jpg" of the common
// folder) and the multi-purpose one kept in `nsp` (PRG594, cover, front
// page, the quadri FE, FR, NE, NR that have documents and the totals, each
// over its image of the common folder's "nsp2013"). A page whose image is
// absent is printed without it, and the user is told which were missing.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

struct FormPage {
  std::string layout;      // one page of lines over an image
  std::string background;  // the image's path
  std::vector<std::string> lines;
};

struct PrintedForm : common::Outcome {
  std::string path;  // the PDF written
};

// The pages of the open `iva` record.
std::vector<FormPage> annualVatPages(Runtime& rt);
// The pages of the open `nsp` (its parties in `ana`).
std::vector<FormPage> multiPurposePages(Runtime& rt);
// The pages printed one after the other into `file` (without ".pdf"), each
// over its image when the image is there (a page without one has none); the
// note is `done` + the PDF's path, followed by the images not found.
PrintedForm printPages(Runtime& rt, const std::vector<FormPage>& pages, const std::string& file,
                       const std::string& done = "Modello stampato in ");

void registerPrintedForms(Runtime& rt);

}  // namespace kob::taxfiles
