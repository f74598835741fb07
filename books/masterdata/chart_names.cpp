// Names of account types and financial-statement classes.
#include "books/masterdata/chart_names.h"

#include <array>
#include <utility>

#include "books/masterdata/form_values.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::masterdata {
namespace {

// Indexed by type minus one, so type 3 gives "Economico Costo".
constexpr std::array<const char*, 5> kTypes = {"Patrimoniale Attivo", "Patrimoniale Passivo", "Economico Costo",
                                               "Economico Ricavo", "Conti supplementari"};

constexpr std::array<std::pair<const char*, const char*>, 10> kClasses = {{
    {"AC", "Attivo circolante"},
    {"PB", "Passivit\xE0 a breve"},
    {"PC", "Passivit\xE0 consolidate"},
    {"IM", "Attivo immobilizzato"},
    {"CP", "Capitale proprio"},
    {"CM", "Costo monetario"},
    {"RM", "Ricavo monetario"},
    {"CN", "Costo non monetario"},
    {"RN", "Ricavo non monetario"},
    {"NC", "Non classificato"},
}};

}  // namespace

std::string accountTypeName(int type) {
  // 0, negative or over 5 gives "".
  if (type < 1 || type > static_cast<int>(kTypes.size())) return {};
  return padRight(kTypes[static_cast<size_t>(type - 1)], 20);
}

std::string statementClassName(std::string_view code) {
  const std::string c = upperAscii(trimmed(code));
  // The code is trimmed and upper-cased first, so " ac" gives "Attivo circolante".
  for (const auto& [key, name] : kClasses)
    if (c == key) return padRight(name, 22);
  return {};
}

bool dispTipo(Runtime& rt) {
  // The name is written padded to 20 even when it is "", which blanks any name shown before.
  writeBesideField(rt, padRight(accountTypeName(static_cast<int>(parseNumber(varText(rt)))), 20), 3);
  return true;
}

bool dispRefin(Runtime& rt) {
  // The class name is cut to the 20 columns written, though statementClassName pads it to 22.
  writeBesideField(rt, padRight(statementClassName(varText(rt)), 20), 3);
  return true;
}

}  // namespace kob::masterdata
