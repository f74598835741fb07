// The columns of a print's rows as the arrays its layout reads: one value
// per row, padded to `size` rows (blank texts, zero amounts).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/value.h"

namespace kob::assets {

template <class Row>
Value textColumn(const std::vector<Row>& rows, std::string Row::*field, size_t size) {
  std::vector<Value> out;
  for (size_t i = 0; i < std::max(size, rows.size()); ++i)
    out.push_back(Value::text(i < rows.size() ? rows[i].*field : std::string()));
  return Value::array(std::move(out));
}

template <class Row>
Value amountColumn(const std::vector<Row>& rows, Cents Row::*field, size_t size) {
  std::vector<Value> out;
  for (size_t i = 0; i < std::max(size, rows.size()); ++i)
    out.push_back(Value::number(i < rows.size() ? (rows[i].*field).amount() : 0.0, 13, 2));
  return Value::array(std::move(out));
}

}  // namespace kob::assets
