// Tables, automatic accounts and chart types of the year-end.
#include "books/yearend/year_tables.h"

#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {

OpenTables::OpenTables(Runtime& rt, const std::string& list) : rt_(rt) {
  ok_ = data::netAprFile(rt, list);
}

// Closing a table whose write failed writes its header again and fails the
// same way: that failure has reached the user already with the write's
// outcome, and a destructor cannot raise it again.
OpenTables::~OpenTables() {
  Runtime::HandlerScope trap(rt_, [](Runtime&, ErrorObject&) -> std::optional<Value> { return Value::logical(false); });
  rt_.service<dbf::WorkAreas>().closeAll();
}

std::string autoAccount(Runtime& rt, const char* code) {
  return std::string(trimRight(journal::DocumentTypes::autoAccount(rt, code, false)));
}

std::map<std::string, char> chartTypes(Runtime& rt) {
  std::map<std::string, char> out;
  data::TableVisit pdc(rt, "pdc");
  if (!pdc) return out;
  for (pdc->goTop(); !pdc->eof(); pdc->skip(1)) {
    const std::string type = pdc->text("TIPO");
    out[std::string(trimRight(pdc->text("CODICE")))] = type.empty() ? ' ' : type[0];
  }
  return out;
}

std::string missingAdjustingAccount(const std::string& label) {
  return "\xA7Impossibile generare scritture di assestamento:\xA7\xA7manca codice conto automatico\xA7" + label +
         "\xA7\xA7";
}

}  // namespace kob::yearend
