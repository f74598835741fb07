// PRG514: the deletion of a company's year folder, chosen on form "cambio"
// (preset with the current company); never the current company in the
// current year, nor a company somebody else is at work in; asked twice.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerDeleteScreen(Runtime& rt);

}  // namespace kob::archives
