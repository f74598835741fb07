// TaxFolders: "ivatel/" under the data root (files for the tax agency, the
// signed files, the printed model) and "ivatel/ricevute/" (receipts, their
// style sheets and the shown copies); paths with "/", made when missing. A
// file written there from a stored text is named by the caller from a
// register's own name, never from outside input; it is opened with the
// desktop's associated program.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

class TaxFolders {
 public:
  explicit TaxFolders(Runtime& rt) : rt_(rt) {}
  std::string base() const;      // ".../ivatel/"
  std::string receipts() const;  // ".../ivatel/ricevute/"
  // Both folders made; refused naming the folder otherwise.
  common::Outcome ensure() const;
  // `bytes` written to `path`; refused naming it otherwise.
  common::Outcome write(const std::string& path, const std::string& bytes) const;
  // A written file opened; refused naming it otherwise.
  common::Outcome open(const std::string& path) const;
  // Written, then opened.
  common::Outcome show(const std::string& path, const std::string& bytes) const;

 private:
  Runtime& rt_;
};

}  // namespace kob::vatcomm
