// The primitive resource readers, callable by name on the numbered file
// handles of FOPEN (HandleTable), at the handle's position, which they advance:
//   FREADBYTE(h) -> 0..255            FREADINT(h)  -> -32768..32767
//   FREADUINT(h) -> 0..65535          FREADLONG(h) -> 0..4294967295
//   FSTRREAD(h [, n]) -> n bytes, or a 16-bit length and that many bytes
//   FMACROREAD(h) -> a string; one beginning "=" is evaluated, its value returned
//   FLOCATE(h, text [, lIgnoreCase]) -> offset of the text from the position
//                    up to 4 bytes before the end (moved there), or -2
// Past the end the numbers are 0 and the texts shorter. A handle that is not
// open sets FERROR() to 6 and gives 0, "" or -2.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::res {

void registerResourceFunctions(Runtime& rt);

}  // namespace kob::res
