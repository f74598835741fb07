// The goods a customer or supplier moved (MAGART, M_PRG122, M_PRG123): the
// article rows of `mag` in order 8 (party and date) of one party, or of
// every party of the kind, narrowed by sub-account, warehouse, warehouse
// type, article and document type when given, printed with layout
// "mastrcd" for the deposit warehouse type and "mastrfc" otherwise. The
// walk and filter texts read the typed values from variables, never from
// their text.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerPartyGoods(Runtime& rt);

}  // namespace kob::stock
