// What the warehouse reads of a document type (code-table record "C" +
// type): its class (FILLER 1), warehouse number (3-4, "01" when blank),
// warehouse type (11: "G" general, "D" deposit, "L", "P", "R") and the
// negative flag (12 "-"). Types are read once per WarehouseTypes object,
// so that a pass over many rows reads each type once.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::warehouse {

struct WarehouseType {
  bool found = false;
  char cls = ' ';
  char kind = ' ';
  bool negative = false;
  std::string number = "01";
  bool general() const { return kind == 'G'; }
};

class WarehouseTypes {
 public:
  explicit WarehouseTypes(Runtime& rt) : rt_(rt) {}
  const WarehouseType& of(std::string_view type);

 private:
  Runtime& rt_;
  std::map<std::string, WarehouseType, std::less<>> known_;
};

}  // namespace kob::warehouse
