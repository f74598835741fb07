// Reading one record of the open code table `tabe` (key TIPO + CODICE, e.g.
// the company setting "A102" or the VAT code "I22  "): a field's text,
// with the table's selection, order and record put back. Another open code
// table (the previous year's, `otabe`) is read by naming its alias.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::common {

// The field's text of the record `key`; nothing when the table is not open
// or has no such record.
std::optional<std::string> codeRecordField(Runtime& rt, std::string_view key, std::string_view field,
                                           std::string_view alias = "tabe");
// The texts of several fields of the record `key`, read with one search.
std::optional<std::vector<std::string>> codeRecordFields(Runtime& rt, std::string_view key,
                                                         std::initializer_list<std::string_view> fields,
                                                         std::string_view alias = "tabe");
// One character (1-based position) of that field; blank when missing.
char codeRecordChar(Runtime& rt, std::string_view key, std::string_view field, size_t position,
                    std::string_view alias = "tabe");

}  // namespace kob::common
