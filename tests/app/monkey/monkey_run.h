// The key monkey on one main-menu entry: a copy of the demo company (made
// once per year by kob_demodata into the build folder, under a file lock,
// and copied for every run), the whole program in this process on the
// monkey's back end, started as a person starts it up to the main menu,
// then the entry's function run again and again while keys are typed, until
// the budget of waits or the time runs out. A run fails on an exception
// that leaves the entry, on the end of the program with an error, on a
// wait for input that does not come back (a hang: the watchdog reports it
// with the seed and ends the process), and on a finding of the checker of
// the books afterwards. A sanitizer report ends the process by itself.
// Nothing goes outside: no desktop opener, no browser, no printer (the
// printing system is pointed at nothing), an empty PATH for outside tools.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kob::monkey {

struct Entry {
  std::string name;      // a test's name: the function and its argument
  std::string path;      // captions from the top bar, joined by " > "
  std::string function;  // the entry function
  std::string group;     // the title of its top menu, and a number when the menu is long
  bool warehouse = false;  // only in the menu of a company with its warehouse on
};

inline void PrintTo(const Entry& e, std::ostream* os) { *os << e.path; }

// The entries of the administrator's main menu whose function is
// registered, in menu order, without those that leave the program's own
// world (see monkey_run.cpp); then those only a company with its warehouse
// on has (group "Magazzino", run on a copy of the demo company with the
// warehouse turned on); and their groups, a few entries each, in menu order.
std::vector<Entry> entries();
std::vector<std::string> groups();

struct Limits {
  long waits = 2000;
  double seconds = 4;
  int hangSeconds = 60;
};

struct Outcome {
  bool ok = true;
  std::string failure;  // what went wrong, in a few lines
  long waits = 0;       // waits answered
};

Outcome runEntry(const Entry& entry, uint64_t seed, const Limits& limits);

// The seed of a round of an entry: reproducible from the entry and the base.
uint64_t seedOf(const std::string& entryName, uint64_t base);

}  // namespace kob::monkey
