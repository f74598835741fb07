// The orders of `mag` the warehouse reads, by their place in the table's
// index list.
#pragma once

namespace kob::warehouse::mag_order {

inline constexpr int kByDate = 1;           // date + type + number + letter
inline constexpr int kByArticle = 2;        // kind + code + (delivery-note or own) date, type, number
inline constexpr int kHeadsByType = 3;      // type + number + date, head rows
inline constexpr int kByNoteReference = 5;  // delivery-note type + number + letter
inline constexpr int kByOrderReference = 6; // order type + number + letter + type + number
inline constexpr int kByLot = 10;           // code + lot + date, article rows

}  // namespace kob::warehouse::mag_order
