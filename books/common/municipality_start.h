// The municipalities table of the common folder at start-up: every company's
// forms look it up, so the program writes it from the list built into it on
// the first start over a data root (the table missing or without records),
// with a wait notice on screen meanwhile.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::common {

void ensureMunicipalities(Runtime& rt);

}  // namespace kob::common
