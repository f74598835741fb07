// The company copy as the user runs it: COPIAAZ (menu PRG5131) presets form
// "copyaz" with the current data root, year and company; its F10 runs
// COPYAZ, which asks before overwriting an existing destination, shows the
// check list of the table groups and copies them (company_copy.h). The
// destination must be free: nobody else at work in it.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerCopyScreen(Runtime& rt);

}  // namespace kob::archives
