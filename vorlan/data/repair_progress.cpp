// The window of an index repair: opened by the first step of the rebuild,
// closed when the table says the repair has ended.
#include "vorlan/data/repair_progress.h"

#include <cstdint>
#include <memory>

#include "platform/dbf/work_areas.h"
#include "vorlan/data/user_prompts.h"

namespace kob::data {

void showIndexRepairs(Runtime& rt) {
  auto window = std::make_shared<std::unique_ptr<ProgressWindow>>();
  rt.service<dbf::WorkAreas>().setRepairProgress([&rt, window](uint32_t done, uint32_t total) {
    if (total == 0) {
      window->reset();
      return;
    }
    if (!*window)
      *window = std::make_unique<ProgressWindow>(
          rt, "\xA7Riparazione dell'indice\xA7lasciato a met\xE0 da un'altra postazione\xA7in corso...\xA7\xA7    % completata\xA7");
    (*window)->update(done, total);
  });
}

}  // namespace kob::data
