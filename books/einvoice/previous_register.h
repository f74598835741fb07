// PreviousRegister: last year's e-invoice register of the current company
// opened under the alias `oldfel` for the life of the object, when it is not
// open already and last year's company folder exists (the year is CODAN,
// the company folder the table engine's default folder). Closed again only
// when this object opened it.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::einvoice {

class PreviousRegister {
 public:
  explicit PreviousRegister(Runtime& rt);
  ~PreviousRegister();
  PreviousRegister(const PreviousRegister&) = delete;
  PreviousRegister& operator=(const PreviousRegister&) = delete;

  bool open() const;

 private:
  Runtime& rt_;
  bool opened_ = false;
};

}  // namespace kob::einvoice
