// The record layouts of the tax files, one table per record type: record,
// start, width, kind, field name (and the text of a fixed field).
#pragma once

#include "books/taxfiles/record_layout.h"

namespace kob::taxfiles::layouts {

using K = FieldKind;

// Record "A" (sender) of the annual VAT and of the multi-purpose
// communications.
inline constexpr FieldSpec kCommunicationA[] = {
    {'A', 1, 1, K::fixed, "TIPO", "A"},
    {'A', 2, 14, K::blank, "FILLER1"},
    {'A', 16, 5, K::text, "FORNITURA"},
    {'A', 21, 2, K::digits, "TIPOFORN"},
    {'A', 23, 16, K::text, "CODFISC"},
    {'A', 39, 483, K::blank, "FILLER2"},
    {'A', 522, 8, K::fixed, "ZERI", "00000000"},
    {'A', 530, 1368, K::blank, "FILLER3"},
};

}  // namespace kob::taxfiles::layouts
