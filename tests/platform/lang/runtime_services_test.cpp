// The services of a Runtime: made on first use, one per type and Runtime,
// found without being made, destroyed newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob {
namespace {

// What the test services saw; itself a service of the same Runtime.
struct Journal {
  std::vector<std::string> events;
};

Journal* journalOf(Runtime& rt);

struct Counter {
  int value = 0;
};

struct Recorder {
  explicit Recorder(Runtime& rt) : rt_(rt) { journalOf(rt_)->events.push_back("made A"); }
  ~Recorder() { journalOf(rt_)->events.push_back("gone A"); }
  Runtime& rt_;
};

// Makes a Recorder while it is being made, and looks for it when it goes.
struct Dependent {
  explicit Dependent(Runtime& rt) : rt_(rt) {
    rt_.service<Recorder>();
    journalOf(rt_)->events.push_back("made B");
  }
  ~Dependent() {
    journalOf(rt_)->events.push_back(rt_.findService<Recorder>() ? "gone B, A alive" : "gone B, A missing");
  }
  Runtime& rt_;
};

// Looks, when it goes, for a service destroyed before it.
struct Early {
  explicit Early(Runtime& rt) : rt_(rt) {}
  ~Early() { journalOf(rt_)->events.push_back(rt_.findService<Recorder>() ? "gone E, A alive" : "gone E, A gone"); }
  Runtime& rt_;
};

Journal* journalOf(Runtime& rt) { return &rt.service<Journal>(); }

TEST(RuntimeServices, MadeOnFirstUseOncePerRuntime) {
  Runtime one;
  Runtime two;
  EXPECT_EQ(one.findService<Counter>(), nullptr);
  one.service<Counter>().value = 7;
  ASSERT_NE(one.findService<Counter>(), nullptr);
  EXPECT_EQ(one.findService<Counter>(), &one.service<Counter>());
  EXPECT_EQ(one.service<Counter>().value, 7);
  EXPECT_EQ(two.findService<Counter>(), nullptr);
  EXPECT_EQ(two.service<Counter>().value, 0);
  EXPECT_NE(&two.service<Counter>(), &one.service<Counter>());
}

TEST(RuntimeServices, DestroyedNewestFirstAndNoLongerFound) {
  std::vector<std::string> events;
  {
    Runtime rt;
    // The journal is made before the others, so it outlives them; it copies
    // out what it holds when the last of them has gone.
    struct Flush {
      explicit Flush(Runtime& r) : rt(r) {}
      ~Flush() { *out = journalOf(rt)->events; }
      Runtime& rt;
      std::vector<std::string>* out = nullptr;
    };
    journalOf(rt);
    rt.service<Flush>().out = &events;
    rt.service<Early>();
    rt.service<Dependent>();  // makes Recorder first
    EXPECT_EQ(rt.findService<Recorder>(), &rt.service<Recorder>());
  }
  const std::vector<std::string> expected = {"made A",          "made B",         "gone B, A alive",
                                             "gone A",          "gone E, A gone"};
  EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace kob
