// Every expression of every layout compiles with the functions the program
// registers: the prepare expression, the skipper, the variables, the group
// and conditional expressions, the items, and the "=" attributes, pictures
// and file arguments. A layout that cannot print is a build failure, not a
// surprise for a user. The program's layouts and the tests' own are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "vorlan/resources/resource_file.h"
#include "platform/lang/compiler.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/report/layout_record.h"

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

// Compiles every expression of a layout record with the functions registered in the runtime; each
// attempt is counted and each failure is kept as a line naming where it was, the text and the
// error.
class LayoutCheck {
 public:
  explicit LayoutCheck(Runtime& rt) : rt_(rt) {}

  // Places are visited in a fixed order: prepare, skipper, variables, the five sections, breaks,
  // then conditions. The problem list keeps that order, which
  // UnknownFunctionsAndSyntaxErrorsAreFound depends on.
  void layout(const std::string& name, const report::LayoutRecord& r) {
    plain(name + " prepare", r.prepare);
    plain(name + " skipper", r.skipper);
    // Each variable expression is named by the entry at the same index of varNames; at() throws if
    // there are fewer names than expressions.
    for (size_t i = 0; i < r.varExpressions.size(); ++i) plain(name + " variable " + r.varNames.at(i), r.varExpressions[i]);
    // There are always five sections, numbered from 1; the "detail" of bad.lay is reported as
    // section 3.
    for (size_t i = 0; i < 5; ++i) section(name + " section " + std::to_string(i + 1), r.sections[i]);
    pairs(name + " break ", r.breaks);
    pairs(name + " condition ", r.conditions);
  }
  const std::vector<std::string>& problems() const { return problems_; }
  int compiled() const { return compiled_; }

 private:
  // Each break or condition has an expression and two sections, all three reported under the
  // pair's number, counted from 1.
  void pairs(const std::string& where, const std::vector<report::LayoutPair>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      plain(where + std::to_string(i + 1), list[i].expression);
      section(where + std::to_string(i + 1) + " first", list[i].first);
      section(where + std::to_string(i + 1) + " second", list[i].second);
    }
  }
  // Items are numbered from 1 within each section. An expression starting with '!' is a directive,
  // so only its file argument is checked, never the whole text.
  void section(const std::string& where, const report::LayoutSection& s) {
    int n = 0;
    for (const report::LayoutItem& item : s.items) {
      const std::string at = where + " item " + std::to_string(++n);
      if (!item.expression.empty() && item.expression[0] == '!') fileArgument(at, item.expression);
      else plain(at, item.expression);
      macro(at + " attributes", item.attributes);
      macro(at + " picture", item.picture);
    }
  }
  // The file of "!image:" and "!background:" may be "=" and an expression.
  void fileArgument(const std::string& where, const std::string& directive) {
    const size_t colon = directive.find(':');
    // Takes the text between the first ':' and the next ','; for "!image:=NoLogo(),10,0" the colon
    // is at 6 and the comma at 16, giving substr(7, 9) = "=NoLogo()". With no comma the rest of
    // the text is taken.
    const std::string file = directive.substr(colon + 1, directive.find(',', colon) - colon - 1);
    macro(where + " file", file);
  }
  void macro(const std::string& where, const std::string& text) {
    // Only text starting with '=' is an expression, compiled without the '='; anything else is
    // literal text and is neither compiled nor counted.
    if (!text.empty() && text[0] == '=') plain(where, text.substr(1));
  }
  void plain(const std::string& where, const std::string& text) {
    // Empty or all-blank text is skipped and not counted.
    if (text.find_first_not_of(' ') == std::string::npos) return;
    // The count is raised before compiling, so failures count too: bad.lay gives 8 compiled with 5
    // problems.
    ++compiled_;
    try {
      // The scope's handler gives no value, so a compile error is expected to reach the catch
      // below as ErrorUnwind and become a problem line instead of ending the test.
      Runtime::HandlerScope unwind(rt_, [](Runtime&, ErrorObject&) { return std::optional<Value>(); });
      compile(rt_, text);
    } catch (const ErrorUnwind& e) {
      problems_.push_back(where + ": \"" + text + "\": " + e.error()->description);
    }
  }

  Runtime& rt_;
  std::vector<std::string> problems_;
  int compiled_ = 0;
};

std::string sourceOf(const fs::path& p) {
  // The whole file is read byte for byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout keys of a container, from its directory.
std::vector<std::string> layoutKeys(const std::string& container) {
  // Reads four bytes as an unsigned number, lowest byte first: bytes 10 00 00 00 give 16.
  auto u32At = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(container.at(at + static_cast<size_t>(i)));
    return v;
  };
  std::vector<std::string> keys;
  // The last four bytes hold the offset of the directory, whose entries are 12 bytes each up to
  // those four bytes. Entries starting with 's' are layouts; the key is the first 8 bytes with
  // trailing spaces cut, so "sbad    " gives "sbad".
  for (size_t at = u32At(container.size() - 4); at + 12 <= container.size() - 4; at += 12)
    if (container[at] == 's') keys.push_back(container.substr(at, container.find_last_not_of(' ', at + 7) - at + 1));
  return keys;
}

void checkContainer(const std::string& container, LayoutCheck& check, Runtime& rt) {
  auto& resources = rt.service<res::ResourceFile>();
  // The container is opened with the same name and version it was written with.
  ASSERT_TRUE(resources.start(rt, container, "KOB", "", "1.6.029"));
  for (const std::string& key : layoutKeys(container)) {
    bool found = false;
    resources.seek(rt, key, &found);
    ASSERT_TRUE(found) << key;
    // The reader is dereferenced without a check; the seek above must already have found the key.
    std::optional<res::ResourceReader> in = resources.reader(rt);
    check.layout(key, report::LayoutRecord::read(*in));
  }
}

// The program's own resources are compiled from the source tree. Requiring at least one layout key
// and more than five expressions keeps an empty walk from passing.
TEST(LayoutExpressions, EveryLayoutOfTheProgramCompiles) {
  CompiledResources res = ResourceTree::compile(KOB_SOURCE_DIR "/resources", "KOB", "1.6.029");
  Runtime rt;
  app::Program::registerAll(rt);
  LayoutCheck check(rt);
  EXPECT_FALSE(layoutKeys(res.container).empty());
  checkContainer(res.container, check, rt);
  for (const std::string& p : check.problems()) ADD_FAILURE() << p;
  EXPECT_GT(check.compiled(), 5);
}

TEST(LayoutExpressions, EveryLayoutOfTheTestsCompiles) {
  ContainerWriter writer("KOB", "1.6.029");
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/tests/vorlan/report/layouts")) sources.push_back(e.path());
  // Sorted so the keys, and so the order of any failures, are the same on each run.
  std::sort(sources.begin(), sources.end());
  for (const fs::path& p : sources)
    writer.add("s" + p.stem().string(), LayoutSource::compile(sourceOf(p), p.string()), p.string());
  Runtime rt;
  app::Program::registerAll(rt);
  LayoutCheck check(rt);
  checkContainer(writer.finish(), check, rt);
  for (const std::string& p : check.problems()) ADD_FAILURE() << p;
  EXPECT_GT(check.compiled(), 20);
}

TEST(LayoutExpressions, UnknownFunctionsAndSyntaxErrorsAreFound) {
  ContainerWriter writer("KOB", "1.6.029");
  writer.add("sbad",
             LayoutSource::compile("page 66 80 3\nskipper \"NoSkip()\"\nvariable a N \"a +\"\n"
                                   "detail 1 r\n item 0 0\n  expr \"'x'\"\n  attr \"=NoAttr()\"\n  picture \"=Pic(\"\n end\n"
                                   " print 0 0 \"!image:=NoLogo(),10,0\"\n print 0 0 \"Len('ok')\"\nend\n",
                                   "bad.lay"),
             "bad.lay");
  Runtime rt;
  app::Program::registerAll(rt);
  LayoutCheck check(rt);
  checkContainer(writer.finish(), check, rt);
  const std::vector<std::string>& p = check.problems();
  // Five of the eight compiled places fail: the unknown NoSkip, NoAttr and NoLogo, and the
  // unfinished "a +" and "Pic(". 'x' and Len('ok') compile.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].rfind("sbad skipper: \"NoSkip()\": Undefined function", 0), 0u) << p[0];
  EXPECT_EQ(p[1].rfind("sbad variable a", 0), 0u) << p[1];
  EXPECT_EQ(p[2].rfind("sbad section 3 item 1 attributes", 0), 0u) << p[2];
  EXPECT_EQ(p[3].rfind("sbad section 3 item 1 picture", 0), 0u) << p[3];
  EXPECT_EQ(p[4].rfind("sbad section 3 item 2 file", 0), 0u) << p[4];
  EXPECT_EQ(check.compiled(), 8);  // prepare, skipper, variable, 'x', attributes, picture, file, Len
}

}  // namespace
}  // namespace kob::rescomp
