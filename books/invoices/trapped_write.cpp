// The writer with the error handler held back.
#include "books/invoices/trapped_write.h"

namespace kob::invoices {

data::WriteOutcome trappedWrite(Runtime& rt, data::DocumentWriter& writer, const data::Document& doc,
                                std::string& failure) {
  Runtime::HandlerScope trap(rt, [&failure](Runtime&, ErrorObject& e) -> std::optional<Value> {
    if (failure.empty()) failure = e.description.empty() ? e.summary() : e.description;
    return Value::logical(false);
  });
  return writer.write(doc);
}

}  // namespace kob::invoices
