// PRG564: the chart migration as the user runs it: right 10 and nobody else
// at work, form "trasfaz" for the destination, a question before the
// destination's tables are replaced, the migration (chart_migration.h)
// under the wait window, its warnings and its final message.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerMigrationScreen(Runtime& rt);

}  // namespace kob::archives
