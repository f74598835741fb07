// The worker's modes for the tests of writers stopped in the middle of an
// update (see kill_modes.cpp).
#pragma once

namespace kob::dbf::worker {

// Each returns the process's exit code.
int killable(const char* table, int ms, unsigned seed, const char* log);
int stopAt(const char* table, const char* step, unsigned recno, unsigned rows);
int stopAppend(const char* table, const char* step, unsigned rows);
int readBack(const char* table, unsigned recno);

}  // namespace kob::dbf::worker
