// Tests of the array functions: creation, insertion and deletion that keep the
// length, scanning by value and by block, sorting, copying and cloning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/stdlib.h"
#include "std_fixture.h"

namespace kob {
namespace {

// A block made of a C++ function, for calling array functions without the compiler.
class TestBlock : public BlockData {
 public:
  // Wraps a C++ function as a BlockData so that array functions can call a block without the
  // compiler.
  explicit TestBlock(std::function<Value(std::span<const Value>)> fn) : fn_(std::move(fn)) {}
  Value call(Runtime&, std::span<const Value> args) override { return fn_(args); }

 private:
  std::function<Value(std::span<const Value>)> fn_;
};

Value block(std::function<Value(std::span<const Value>)> fn) { return Value::block(makeRef<TestBlock>(std::move(fn))); }
Value N(double n) { return Value::number(n); }
Value T(std::string_view s) { return Value::text(s); }

Value numbers(std::initializer_list<double> xs) {
  std::vector<Value> v;
  for (double x : xs) v.push_back(N(x));
  return Value::array(std::move(v));
}

std::vector<double> toDoubles(const Value& a) {
  std::vector<double> out;
  // NIL is mapped to -999 so that empty slots show up in the expected vectors.
  for (const auto& v : a.asArray()->items) out.push_back(v.isNil() ? -999 : v.asNumber());
  return out;
}

class StdArray : public testing::StdLibTest {};

TEST_F(StdArray, ArrayAndLen) {
  // ARRAY(3, 2) builds 3 rows of 2 NILs each; each row is a separate array.
  Value a = call("ARRAY", {N(3), N(2)});
  ASSERT_TRUE(a.isArray());
  EXPECT_EQ(call("LEN", {a}).asNumber(), 3);
  EXPECT_EQ(call("LEN", {a.asArray()->items[2]}).asNumber(), 2);
  EXPECT_TRUE(a.asArray()->items[2].asArray()->items[1].isNil());
  EXPECT_FALSE(a.asArray()->items[0].sameAs(a.asArray()->items[1]));  // separate rows
  EXPECT_EQ(call("LEN", {call("ARRAY", {N(0)})}).asNumber(), 0);
}

TEST_F(StdArray, InsertAndDeleteKeepTheLength) {
  struct Case {
    const char* fn;
    double pos;
    std::vector<double> expected;
  } cases[] = {
      {"AINS", 2, {1, -999, 2, 3}}, {"AINS", 1, {-999, 1, 2, 3}}, {"AINS", 4, {1, 2, 3, -999}},
      {"AINS", 0, {1, 2, 3, 4}},    {"AINS", 9, {1, 2, 3, 4}},    {"ADEL", 2, {1, 3, 4, -999}},
      {"ADEL", 4, {1, 2, 3, -999}}, {"ADEL", 5, {1, 2, 3, 4}},    {"ADEL", -1, {1, 2, 3, 4}},
  };
  // Every case starts from {1,2,3,4} and must return the same array. AINS at 2 shifts the items
  // right, drops the 4 and leaves NIL at 2. ADEL at 2 shifts them left and leaves NIL at the end.
  // Positions 0, 9, 5 and -1 leave the array as it was.
  for (const auto& c : cases) {
    Value a = numbers({1, 2, 3, 4});
    Value r = call(c.fn, {a, N(c.pos)});
    EXPECT_TRUE(r.sameAs(a));
    EXPECT_EQ(toDoubles(a), c.expected) << c.fn << " " << c.pos;
  }
  // On an empty array both functions leave the length at 0.
  Value e = Value::newArray(0);
  call("ADEL", {e, N(1)});
  call("AINS", {e, N(1)});
  EXPECT_EQ(e.asArray()->items.size(), 0u);
}

TEST_F(StdArray, AddSizeFillTail) {
  Value a = numbers({1});
  // AADD returns the value it appended.
  EXPECT_EQ(call("AADD", {a, N(7)}).asNumber(), 7);
  EXPECT_EQ(toDoubles(a), (std::vector<double>{1, 7}));
  call("ASIZE", {a, N(4)});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{1, 7, -999, -999}));
  // AFILL(a, 0, 3) fills from position 3 to the end; AFILL(a, 5, 1, 1) fills only position 1.
  call("AFILL", {a, N(0), N(3)});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{1, 7, 0, 0}));
  call("AFILL", {a, N(5), N(1), N(1)});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{5, 7, 0, 0}));
  EXPECT_EQ(call("ATAIL", {a}).asNumber(), 0);
  // Shrinking with ASIZE drops the tail.
  call("ASIZE", {a, N(1)});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{5}));
  EXPECT_TRUE(call("ATAIL", {Value::newArray(0)}).isNil());
}

TEST_F(StdArray, ScanByValueAndBlock) {
  Value a = Value::array({T("abc"), N(2), T("ab"), Value::date(Date::fromYmd(2024, 1, 1)), N(2)});
  EXPECT_EQ(call("ASCAN", {a, N(2)}).asNumber(), 2);
  // The third argument is the start position and the fourth the count. Starting at 3 with count 2
  // covers positions 3 and 4, where there is no 2, so the result is 0.
  EXPECT_EQ(call("ASCAN", {a, N(2), N(3)}).asNumber(), 5);
  EXPECT_EQ(call("ASCAN", {a, N(2), N(3), N(2)}).asNumber(), 0);
  EXPECT_EQ(call("ASCAN", {a, N(9)}).asNumber(), 0);
  EXPECT_EQ(call("ASCAN", {a, Value::date(Date::fromYmd(2024, 1, 1))}).asNumber(), 4);
  // With exact off, "abc" = "ab" compares only as far as the right-hand text, so position 1
  // matches.
  rt_.settings().exact = false;
  EXPECT_EQ(call("ASCAN", {a, T("ab")}).asNumber(), 1);  // "abc" = "ab" without EXACT
  rt_.settings().exact = true;
  EXPECT_EQ(call("ASCAN", {a, T("ab")}).asNumber(), 3);
  std::vector<double> seenIndexes;
  // The block receives the element and its 1-based index. The scan stops at the first true result,
  // so only indexes 1 to 3 are seen.
  Value finder = block([&](std::span<const Value> args) {
    seenIndexes.push_back(args[1].asNumber());
    return Value::logical(args[0].isText() && args[0].asText() == "ab");
  });
  EXPECT_EQ(call("ASCAN", {a, finder}).asNumber(), 3);
  EXPECT_EQ(seenIndexes, (std::vector<double>{1, 2, 3}));
}

TEST_F(StdArray, ScanSurvivesABlockThatShrinksTheArray) {
  Value a = numbers({1, 2, 3, 4});
  // The block empties the array during the scan; ASCAN must stop at the current length instead of
  // reading items that are gone, and returns 0.
  Value shrink = block([&](std::span<const Value>) {
    a.asArray()->items.clear();
    return Value::logical(false);
  });
  EXPECT_EQ(call("ASCAN", {a, shrink}).asNumber(), 0);
  Value b = numbers({1, 2, 3});
  int calls = 0;
  // Each call removes the last item. After calls at index 1 and 2 the length is 1, so AEVAL,
  // rechecking the length, makes exactly 2 calls.
  Value eval = block([&](std::span<const Value>) {
    ++calls;
    b.asArray()->items.pop_back();
    return Value();
  });
  call("AEVAL", {b, eval});
  EXPECT_EQ(calls, 2);
}

TEST_F(StdArray, SortDefaultAndWithBlock) {
  Value a = numbers({3, 1, 2, 5, 4});
  call("ASORT", {a});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{1, 2, 3, 4, 5}));
  // NIL start and count with a block as the fourth argument sorts by the block, here in descending
  // order.
  call("ASORT", {a, Value(), Value(),
                 block([](std::span<const Value> xy) { return Value::logical(xy[0].asNumber() > xy[1].asNumber()); })});
  EXPECT_EQ(toDoubles(a), (std::vector<double>{5, 4, 3, 2, 1}));
  Value part = numbers({9, 8, 7, 6, 5});
  // ASORT(part, 2, 3) sorts only positions 2 to 4: 8,7,6 becomes 6,7,8.
  call("ASORT", {part, N(2), N(3)});
  EXPECT_EQ(toDoubles(part), (std::vector<double>{9, 6, 7, 8, 5}));
  // Texts in the Italian collation: accented letters beside their base letter.
  Value words = Value::array({T("zeta"),
                              T("\xe8"
                                "ra"),
                              T("era"), T("fine"), T("Zeta")});
  // Expected order: capitalised Zeta first and zeta last, with the accented word right after era
  // and before fine.
  call("ASORT", {words});
  std::vector<std::string> got;
  for (const auto& w : words.asArray()->items) got.push_back(w.textCopy());
  EXPECT_EQ(got, (std::vector<std::string>{"Zeta", "era",
                                           "\xe8"
                                           "ra",
                                           "fine", "zeta"}));
  // Rows sorted by a column, stable for equal keys.
  Value rows = Value::array({Value::array({N(2), T("a")}), Value::array({N(1), T("b")}), Value::array({N(2), T("c")})});
  // The two rows with key 2 keep their original order (a before c), so the result reads "bac".
  call("ASORT", {rows, Value(), Value(), block([](std::span<const Value> xy) {
                   return Value::logical(xy[0].asArray()->items[0].asNumber() < xy[1].asArray()->items[0].asNumber());
                 })});
  std::string order;
  for (const auto& r : rows.asArray()->items) order += r.asArray()->items[1].textCopy();
  EXPECT_EQ(order, "bac");
}

TEST_F(StdArray, SortWithAnInconsistentBlockStaysSafe) {
  Value a = numbers({5, 3, 8, 1, 9, 2, 7, 4, 6, 0});
  // A block that always answers true gives no consistent order; the sort must still finish and
  // keep each element exactly once, so the test compares the values after sorting them again.
  call("ASORT", {a, Value(), Value(), block([](std::span<const Value>) { return Value::logical(true); })});
  auto got = toDoubles(a);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));  // same elements, none lost
}

TEST_F(StdArray, CloneAndCopy) {
  Value inner = numbers({1, 2});
  Value a = Value::array({inner, N(3)});
  // ACLONE copies nested arrays too, so changing inner afterwards leaves the clone's 1.
  Value c = call("ACLONE", {a});
  ASSERT_TRUE(c.isArray());
  EXPECT_FALSE(c.sameAs(a));
  EXPECT_FALSE(c.asArray()->items[0].sameAs(inner));
  inner.asArray()->items[0] = N(99);
  EXPECT_EQ(c.asArray()->items[0].asArray()->items[0].asNumber(), 1);
  Value src = numbers({1, 2, 3, 4});
  Value dst = numbers({0, 0, 0});
  // With no positions given, ACOPY copies as many items as fit: 3 into a destination of length 3.
  call("ACOPY", {src, dst});
  EXPECT_EQ(toDoubles(dst), (std::vector<double>{1, 2, 3}));
  Value dst2 = numbers({0, 0, 0, 0});
  // Starting at position 2 of src, 2 items (2 and 3) are copied into dst2 from position 3.
  call("ACOPY", {src, dst2, N(2), N(2), N(3)});
  EXPECT_EQ(toDoubles(dst2), (std::vector<double>{0, 0, 2, 3}));
  // Copying 3 items from position 1 into position 2 of the same array gives {1,1,2,3}. The source
  // items are read before they are overwritten, not propagated as 1,1,1,1.
  call("ACOPY", {src, src, N(1), N(3), N(2)});
  EXPECT_EQ(toDoubles(src), (std::vector<double>{1, 1, 2, 3}));
}

TEST_F(StdArray, CloneOfACyclicArrayEnds) {
  Value a = Value::newArray(0);
  // a holds itself twice. ACLONE must map each repeat of an array to one copy in order to finish.
  a.asArray()->items = {a, a, N(1)};
  Value c = call("ACLONE", {a});
  ASSERT_TRUE(c.isArray());
  EXPECT_FALSE(c.sameAs(a));
  EXPECT_TRUE(c.asArray()->items[0].sameAs(c));  // the copy refers to itself, as the original
  EXPECT_EQ(c.asArray()->items[2].asNumber(), 1);
  a.asArray()->items.clear();  // break the cycles so that both arrays are freed
  c.asArray()->items.clear();
}

TEST_F(StdArray, EvalPassesElementAndIndex) {
  Value a = numbers({10, 20, 30});
  double sum = 0;
  // Starting at 2, the block sees 20 at index 2 and 30 at index 3: 40 + 90 = 130.
  call("AEVAL", {a, block([&](std::span<const Value> args) {
                   sum += args[0].asNumber() * args[1].asNumber();
                   return Value();
                 }),
                 N(2)});
  EXPECT_EQ(sum, 20 * 2 + 30 * 3);
}

TEST_F(StdArray, WrongArguments) {
  std::vector<std::string> ops;
  // The handler records each error's operation and returns NIL so that every call goes on. The
  // recorded list shows that each bad call reports its own function once, including both ARRAY
  // sizes, -1 and 1e9.
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    ops.push_back(e.operation);
    return Value();
  });
  call("AADD", {N(1), N(2)});
  call("ASCAN", {T("x"), N(1)});
  call("ASORT", {numbers({1}), N(1), N(1), N(3)});
  call("ARRAY", {N(-1)});
  call("ARRAY", {N(1e9)});
  call("AEVAL", {numbers({1}), N(1)});
  call("ACOPY", {numbers({1}), N(1)});
  EXPECT_EQ(ops, (std::vector<std::string>{"AADD", "ASCAN", "ASORT", "ARRAY", "ARRAY", "AEVAL", "ACOPY"}));
}

}  // namespace
}  // namespace kob
