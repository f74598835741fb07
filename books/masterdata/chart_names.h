// The names of the account types (`pdc` TIPO, lookup TAB_TG) and of the
// financial-statement classes (`pdc` REFINA, lookup TAB_RE), and their
// display beside the fields of the chart's forms.
//
//   PDCTIPO(n)      1 "Patrimoniale Attivo" ... 5 "Conti supplementari",
//                   padded to 20; "" for 0, empty or unknown
//   PDCREFIN(code)  "AC" "Attivo circolante" ... "NC" "Non classificato",
//                   padded to 22; "" for empty or unknown
//   DISPTIPO(), DISPREFIN()  the name of the value in `_VAR` three columns
//                   right of the field, 20 characters; true
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

std::string accountTypeName(int type);
std::string statementClassName(std::string_view code);
bool dispTipo(Runtime& rt);
bool dispRefin(Runtime& rt);

}  // namespace kob::masterdata
