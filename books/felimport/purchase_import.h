// PurchaseImport (IMPORTFELA, the F7 key of the purchase form): a received
// invoice chosen among the candidates of the company's purchases folder
// fills the form of the purchase being entered:
//   gather()  the candidates (FileSelection, then CandidateScan with the
//             company's VAT number and fiscal code and the year), under a
//             progress message; a refused package is erased;
//   choose()  the list of candidates by date ("Selezione fatture da
//             acquisire"); F9 (DISPFAT) shows the line's invoice; Esc ends;
//   fill()    the chosen body: the file loaded and checked, the acceptance
//             date of its metadata checked against the registration date,
//             the invoice shown, the supplier found or created, and the
//             variables of the registration set: MCODICE, MDDOCUM, CNUMFAT,
//             MTOTFT, DOCRIT and the withholding amounts (ImportValues),
//             OFEL, CFELXML, MPROTSDI, MDACCO, LSEMPLI and NCORPOFEL (the
//             body the rows are built from). A file unpacked in "mem:" is
//             copied into the purchases folder first, so that the save can
//             move it among the registered ones. A file whose metadata file
//             carries another hash is refused, both hashes said. A file
//             whose name is not the exchange system's is given a plain,
//             unique name within the register's width (FileNames::
//             storedName) before anything is written, and the user told.
//             Every stop leaves the form as it was.
#pragma once

#include <optional>
#include <string>

#include "books/felimport/candidate_scan.h"
#include "books/felimport/file_selection.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

struct Gathered {
  std::string folder;
  std::vector<Candidate> entries;
};

class PurchaseImport {
 public:
  explicit PurchaseImport(Runtime& rt) : rt_(rt) {}

  std::optional<Gathered> gather();
  std::optional<Candidate> choose(const Gathered& g);
  bool fill(const std::string& folder, const Candidate& c);
  void run();

  ScanSettings settings(const std::string& folder) const;
  // The entries the intermediary's service gave, pre-filled with their
  // identifier, reception date and metadata file (when written beside).
  std::vector<Candidate> given(const Selection& sel) const;

 private:
  Runtime& rt_;
};

// The variable DISPFAT leaves the key of the list in.
inline constexpr const char* kListKey = "NTASTOFEL";

void registerPurchaseImport(Runtime& rt);

}  // namespace kob::felimport
