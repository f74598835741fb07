// FpaIssue: the e-invoice of a draft (fpa_draft.h) built (fpa_builder.h),
// written as XML (fpa_writer.h) and put to the exchange system's own checks
// (sdi_checks.h). The file "IT<VAT number>_<number>.xml" is written to the
// company's e-invoice folder in every case, for inspection; only a file
// without problems is stored in the register (fpa_store.h) and, when the
// caller gives a way to ask the PIN, signed by the user's signing mode
// (fpa_sign_mode.h). Nothing is shown: the problems come back in the
// outcome, said together (the end "Il file prodotto non superera' la
// validazione" once, after them), the notices of the build in the result.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/fatturapa/fpa_draft.h"
#include "books/fatturapa/fpa_sign_mode.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

// What the write left beside its outcome.
struct IssueResult {
  std::string path;                  // the file written; empty when it could not be
  bool stored = false;               // stored in the register
  bool signedFile = false;           // signed, and the signed file ("<path>.p7m") stored
  std::vector<std::string> notices;  // for the user to look at; they do not stop the invoice
};

class FpaIssue {
 public:
  // Builds, checks, writes and stores the draft's invoice; signs it when
  // `pin` is given and the user's mode asks for it. Failed with the
  // problems found or the reason the file or the register was not written;
  // after a store, failed (under "ATTENZIONE") when the signing failed.
  static common::Outcome write(Runtime& rt, const FpaDraft& draft, IssueResult& result, const PinAsk& pin = {});
  // The whole generation without the data form and without signing: the
  // draft opened (`confirm` answers its question), the issued invoice's
  // values taken over, the invoice written.
  static common::Outcome generate(Runtime& rt, const IssueRequest& request, const common::Confirm& confirm,
                                  IssueResult& result);
  // The problems as one text: each on its own line, the end they share
  // said once after them.
  static std::string problemsText(const std::vector<std::string>& problems);
};

}  // namespace kob::fatturapa
