// The statement items of the XBRL instance from the mapping model "m_xbrl":
// each model record takes the value of its row of the scheme (by the
// record's "CEE" or "XBR" row number, as the scheme's type says) times its
// sign, 0 when the row is missing; records of one element name add up into
// one item that keeps the period type of the first, items in element-name
// order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "books/statements/xbrl_instance.h"

namespace kob::statements {

struct XbrlModelRow {
  std::string ceeRow, xbrRow, tag;
  char periodType = 'i';
  int sign = 1;
};

// A scheme's row values: row number to current and previous year.
using SchemeYears = std::map<std::string, std::pair<Cents, Cents>>;

std::vector<XbrlFact> xbrlItems(const std::vector<XbrlModelRow>& model, const std::string& schemeType,
                                const SchemeYears& rows);

}  // namespace kob::statements
