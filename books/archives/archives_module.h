// Keeping the archives: company backup and restore.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerArchives(Runtime& rt);

}  // namespace kob::archives
