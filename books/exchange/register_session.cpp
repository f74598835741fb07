// The register held exclusively by the exchange functions.
#include "books/exchange/register_session.h"

#include "books/fatturapa/table_seek.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::exchange {

// Remembers the selected area and whether fel was already open, for the destructor. If semnet or
// tabe cannot be opened the constructor returns with fel_ still null, so open() reports false.
RegisterSession::RegisterSession(Runtime& rt) : rt_(rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  selected_ = areas.currentNumber();
  wasOpen_ = areas.find("fel") != nullptr;
  for (const char* shared : {"semnet", "tabe"})
    if (!areas.find(shared) && !data::getArea(rt, shared, false, false)) return;
  if (data::getArea(rt, "fel", true, true)) fel_ = areas.find("fel");
}

// A register that was open before is reopened in place rather than closed; the original selection
// is restored only if that area still exists.
RegisterSession::~RegisterSession() {
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  if (dbf::WorkArea* fel = areas.find("fel")) {
    if (wasOpen_) (void)data::getArea(rt_, "fel", true, false);
    else (void)areas.close(fel->number());
  }
  if (areas.area(selected_)) areas.select(selected_);
}

// Looks up key "A" followed by `key` in tabe tag 1.
std::string companySetting(Runtime& rt, const std::string& key) {
  fatturapa::Seek t(rt, "tabe");
  if (!t.open() || !t.find(1, "A" + key)) return "";
  return trimmed(t.text("DESCR"));
}

std::string companySender(Runtime& rt) { return "IT" + companySetting(rt, "002"); }

}  // namespace kob::exchange
