// WorkFolders: the working folders of the e-invoice functions of a company,
// under the data root (never beside the program): "ftel/" + company code +
// "/" and its subfolders ("ricevute/", "vendite/", "vendite/acquisite/",
// "acquisti/", "acquisti/acquisite/", "ordini/", "ordini/acquisiti/",
// "dainviare/", "dainviare/inviate/", "allegati/"). Paths are built with "/"
// and end with "/"; a folder is created with every missing level when it is
// asked for. Without a data root (no application object) the table engine's
// default folder stands in for it.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::einvoice {

class WorkFolders {
 public:
  explicit WorkFolders(Runtime& rt) : rt_(rt) {}

  // The company folder, "ftel/<code>/" under the data root.
  std::string company() const;
  // company() + sub, created when missing; "" with `problem` in Italian when
  // it cannot be created.
  std::string ensure(std::string_view sub, std::string& problem) const;
  std::string purchases() const { return company() + "acquisti/"; }
  std::string registeredPurchases() const { return company() + "acquisti/acquisite/"; }

 private:
  Runtime& rt_;
};

}  // namespace kob::einvoice
