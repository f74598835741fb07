// PRG561: the numbering of the books' pages: form "numreg" (company name from
// setting A000, print width from A100) repeated until Esc, each confirmation
// printing layout "stnumre" to the device the user chooses; FIRSTPAG, the
// layout's first-page hook, makes its first page carry the first number.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerPageNumbering(Runtime& rt);

}  // namespace kob::archives
