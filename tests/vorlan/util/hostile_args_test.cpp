// Every utility function called by name with arguments of every kind and
// out-of-range numbers: none crashes and each returns its own kind of value.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "platform/lang/runtime.h"
#include "vorlan/util/register.h"

namespace kob::util {
namespace {

// Each registered function is called with 0 to 6 arguments over 150 rounds and must return the
// kind listed for it, whatever the inputs are.
TEST(UtilHostileArguments, EveryFunctionKeepsItsResultKind) {
  // The kind each function must return; a function with nothing to return must still give Nil, as
  // TOKVPRINT does.
  const std::map<std::string, ValueType> kinds = {
      {"ARGP", ValueType::Text},         {"ALLDIGITS", ValueType::Logical},
      {"AMAXSTRLEN", ValueType::Number}, {"ATOTAL", ValueType::Number},
      {"ALLTRIMLEN", ValueType::Number}, {"TRIMLEN", ValueType::Number},
      {"ITOJ", ValueType::Date},         {"LASTDAY", ValueType::Date},
      {"MAXTOKLEN", ValueType::Number},  {"ASCPOS", ValueType::Number},
      {"CHRCOUNT", ValueType::Number},   {"CHRREM", ValueType::Text},
      {"CHRSWAP", ValueType::Text},      {"STREXPAND", ValueType::Text},
      {"HEX2RGB", ValueType::Array},     {"GETDIR", ValueType::Array},
      {"TOKVPRINT", ValueType::Nil},     {"CTRLCF", ValueType::Logical},
      {"CTRLPIVA", ValueType::Logical},  {"CTRLIBAN", ValueType::Logical},
      {"VRL_ISEMAIL", ValueType::Logical}, {"XMLENCODE", ValueType::Text},
      {"XMLDECODE", ValueType::Text},    {"HTMLENCODE", ValueType::Text},
      {"DEC2BASE", ValueType::Text},     {"BASE2DEC", ValueType::Number},
      {"NUMTRD", ValueType::Text},       {"NUM2TEXT", ValueType::Text},
      {"EUR2TEXT", ValueType::Text},     {"FREADLINE", ValueType::Text},
      {"FLOADLINE", ValueType::Number},  {"FWRITELINE", ValueType::Number},
      {"FADVANCE", ValueType::Number},   {"FREWIND", ValueType::Number},
  };
  // Fourteen samples: nil, texts including an empty one and a memory mask, huge, non-finite and
  // ordinary numbers, a logical, a date, and a filled and an empty array.
  const std::vector<Value> samples = {
      Value(),
      Value::text("IT60X0542811101000000123456"),
      Value::text(""),
      Value::text("mem:*.*"),
      Value::number(1e300),
      Value::number(-1e300),
      Value::number(NAN),
      Value::number(INFINITY),
      Value::number(-7.5),
      Value::number(3),
      Value::logical(true),
      Value::date(Date::fromYmd(2024, 2, 10)),
      Value::array({Value::text("a"), Value::number(2)}),
      Value::newArray(0),
  };
  Runtime rt;
  registerUtilFunctions(rt);
  // With a fixed seed the random rounds repeat identically on every run.
  std::mt19937 rng(7);
  for (const auto& [name, kind] : kinds) {
    // A name missing from the registry stops the test here instead of dereferencing a null entry
    // below.
    const FunctionRegistry::Entry* e = rt.functions().find(name);
    ASSERT_NE(e, nullptr) << name;
    for (int round = 0; round < 150; ++round) {
      std::vector<Value> args;
      // Arity cycles through 0..6. In the first 98 rounds (14*7) every argument is
      // samples[round/7], so each sample is tried at every arity; for example, round 20 passes
      // samples[2] six times. Later rounds draw each argument at random.
      int arity = round % 7;
      for (int i = 0; i < arity; ++i)
        args.push_back(round < 14 * 7 ? samples[static_cast<size_t>(round / 7)]
                                      : samples[rng() % samples.size()]);
      Args a(args);
      // The call goes straight through the registry entry, without compiling an expression.
      Value result = e->fn(rt, a);
      if (name == "EXEC") continue;
      EXPECT_EQ(result.type(), kind) << name << " round " << round;
    }
  }
}

}  // namespace
}  // namespace kob::util
