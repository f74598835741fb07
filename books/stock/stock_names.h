// The names of the stock module that other modules, forms and layouts call
// by name, one constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::stock::names {

// The stock situation of a period, printed with the trial balance.
inline constexpr std::string_view kSituazioneMagazzino = "SITUAZIONEMAGAZZINO";
// The warehouse side of freezing a month.
inline constexpr std::string_view kCongelaMag = "CONGELAMAG";
// The closing-stock values of the article ledger's footer.
inline constexpr std::string_view kLifo = "LIFO";
inline constexpr std::string_view kFifo = "FIFO";

// The warehouse ledger of an article.
inline constexpr std::string_view kMastrinoM = "MASTRINOM";
// The print of the whole stock situation.
inline constexpr std::string_view kValuationPrint = "M_PRG224";
// The opening stock of the year and the suspended notes of the previous one.
inline constexpr std::string_view kOpeningStock = "M_PRG23";
inline constexpr std::string_view kSuspendedNotes = "M_PRG26";

}  // namespace kob::stock::names
