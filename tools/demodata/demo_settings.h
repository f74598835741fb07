// Company settings changed as a person changes them on the company card:
// the stored settings are read into the form's variables, `change` sets the
// values it wants (and says whether it set any), and the settings form's own
// save writes them. Nothing is written when `change` sets nothing.
#pragma once

#include <functional>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
class Variables;
}  // namespace kob

namespace kob::demodata {

common::Outcome changeCompanySettings(Runtime& rt, const std::function<bool(Variables&)>& change);

}  // namespace kob::demodata
