// Every expression of every form record in resources/ compiles: sources,
// defaults, WHEN, "=" pictures, decodes, VALIDs, key-list actions and the
// "=" elements of the form head. An unknown function or a syntax error is a
// build failure, not a surprise for a user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/lang/compiler.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/engine/form_record.h"

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

// Functions that forms name and that later work will register. They are
// placeholders in this test only; remove a name when its function lands.
const std::vector<const char*> kExpectedLater = {};

// What the program registers at start that forms may call.
void registerProgramFunctions(Runtime& rt) { app::Program::registerAll(rt); }

// Returns NIL whatever it is given. It is registered under each kExpectedLater name so that
// expressions calling it compile.
Value placeholder(Runtime&, Args&) { return Value(); }

// Only names still missing get the placeholder, so a real function is never replaced.
void registerPlaceholders(Runtime& rt) {
  for (const char* name : kExpectedLater)
    if (!rt.functions().contains(name)) rt.functions().add(name, placeholder);
}

// Reads four bytes as a little-endian 32-bit number, with the byte at at+3 the highest. For
// example, the bytes 10 00 00 00 give 16. b.at throws when fewer than four bytes remain.
uint32_t u32At(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<size_t>(i)));
  return v;
}

// A form's directory name and the offset where its record starts in the container.
struct FormAt {
  std::string name;
  size_t offset;
};

// The form records of a container, from its directory.
std::vector<FormAt> formsOf(const std::string& container) {
  std::vector<FormAt> out;
  // The last four bytes hold the directory's offset. Entries are 12 bytes each, an 8-byte
  // space-padded key and a 4-byte record offset, and they run up to that trailing word.
  size_t dir = u32At(container, container.size() - 4);
  for (size_t at = dir; at + 12 <= container.size() - 4; at += 12) {
    std::string key = container.substr(at, 8);
    // Keys not starting with 'v' are skipped. Form keys keep the 'v' and lose their padding, so
    // bad.frm becomes "vbad".
    if (key[0] != 'v') continue;
    out.push_back({key.substr(0, key.find_last_not_of(' ') + 1), u32At(container, at + 8)});
  }
  return out;
}

// Compiles the expressions of form records and collects what fails.
class ExpressionCheck {
 public:
  // Holds the runtime by reference, so the runtime must outlive the check.
  explicit ExpressionCheck(Runtime& rt) : rt_(rt) {}

  // Head elements and pictures are compiled only when they start with "="; key lists are compiled
  // entry by entry. Fields are numbered among fields alone, so labels do not shift the numbers.
  void form(const std::string& name, const forms::FormRecord& r) {
    macro(name + " page help", r.pageHelp);
    macro(name + " size", r.size);
    macro(name + " colours", r.colours);
    keyList(name + " form keys", r.keys);
    int n = 0;
    for (const forms::FormItem& item : r.items) {
      if (!item.isField()) continue;
      const std::string where = name + " field " + std::to_string(++n) + " ";
      plain(where + "source", item.source);
      plain(where + "default", item.defaultValue);
      plain(where + "WHEN", item.when);
      macro(where + "picture", item.picture);
      plain(where + "decode", item.decode);
      plain(where + "VALID", item.valid);
      keyList(where + "keys", item.keys);
    }
  }
  const std::vector<std::string>& problems() const { return problems_; }
  int compiled() const { return compiled_; }

 private:
  void plain(const std::string& where, const std::string& text) {
    // Empty or all-blank text is neither counted nor compiled.
    if (text.find_first_not_of(' ') == std::string::npos) return;
    ++compiled_;
    try {
      // A handler that returns no value makes a compile error unwind as ErrorUnwind instead of
      // reaching the central handler, so its description can be collected. The scope ends with the
      // try block.
      Runtime::HandlerScope unwind(rt_, [](Runtime&, ErrorObject&) { return std::optional<Value>(); });
      compile(rt_, text);
    } catch (const ErrorUnwind& e) {
      problems_.push_back(where + ": \"" + text + "\": " + e.error()->description);
    }
  }
  // Only a leading "=" marks an expression; the rest is compiled without it.
  void macro(const std::string& where, const std::string& text) {
    if (!text.empty() && text[0] == '=') plain(where, text.substr(1));
  }
  void keyList(const std::string& where, const std::string& text) {
    // A list starting with "=" is one expression as a whole. Otherwise parse splits it, and each
    // entry's action is compiled, numbered from 1.
    if (!text.empty() && text[0] == '=') return plain(where, text.substr(1));
    int n = 0;
    const forms::KeyList list = forms::KeyList::parse(text);
    for (const forms::KeyEntry& e : list.entries())
      plain(where + " entry " + std::to_string(++n), e.action);
  }

  Runtime& rt_;
  std::vector<std::string> problems_;
  int compiled_ = 0;
};

// Compiles the real resources and checks every form. Each problem becomes its own failure, so all
// of them show in one run.
TEST(FormExpressions, EveryFormOfTheProgramCompiles) {
  CompiledResources res = ResourceTree::compile(KOB_SOURCE_DIR "/resources", "KOB", "1.6.029");
  Runtime rt;
  registerProgramFunctions(rt);
  registerPlaceholders(rt);
  ExpressionCheck check(rt);
  std::vector<FormAt> formList = formsOf(res.container);
  EXPECT_FALSE(formList.empty());
  for (const FormAt& f : formList) {
    size_t pos = f.offset;
    check.form(f.name, forms::FormRecord::decode(res.container, pos));
  }
  for (const std::string& p : check.problems()) ADD_FAILURE() << p;
  EXPECT_GT(check.compiled(), 0);
}

TEST(FormExpressions, ExpectedLaterListOnlyHoldsMissingFunctions) {
  Runtime rt;
  registerProgramFunctions(rt);
  for (const char* name : kExpectedLater)
    EXPECT_FALSE(rt.functions().contains(name)) << name << " is registered now: remove it from the list";
}

// One form with faults of each kind: undefined functions in size and VALID, and unclosed calls in
// a key entry, the "=" picture and the "=" key list. The folder is removed right after compiling,
// since the checks read only res.
TEST(FormExpressions, UnknownFunctionsAndSyntaxErrorsAreFound) {
  fs::path dir = fs::temp_directory_path() / ("kob_formexpr_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "forms");
  std::ofstream(dir / "forms" / "bad.frm", std::ios::binary)
      << "top 1\nleft 1\nsize \"=NoSize()\"\nkeys\n  \"-9|Ok(\"\n  \"-8|Upper(\"x\")\"\nend\n"
         "field 0 0\n  source \"mX\"\n  valid \"NoCheck(_VAR)\"\n  picture \"=Pic(\"\n  keys \"=Len(\"\n"
         "  when \".t.\"\nend\n";
  CompiledResources res = ResourceTree::compile(dir, "KOB", "1");
  fs::remove_all(dir);
  Runtime rt;
  registerProgramFunctions(rt);
  ExpressionCheck check(rt);
  std::vector<FormAt> formList = formsOf(res.container);
  ASSERT_EQ(formList.size(), 1u);
  size_t pos = formList[0].offset;
  check.form(formList[0].name, forms::FormRecord::decode(res.container, pos));
  const std::vector<std::string>& p = check.problems();
  // The order follows form(): head elements first, then field items in call order, which puts the
  // picture before the VALID.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].rfind("vbad size: \"NoSize()\": Undefined function", 0), 0u) << p[0];
  EXPECT_EQ(p[1].rfind("vbad form keys entry 1: \"Ok(\"", 0), 0u) << p[1];
  EXPECT_EQ(p[2].rfind("vbad field 1 picture", 0), 0u) << p[2];
  EXPECT_EQ(p[3].rfind("vbad field 1 VALID: \"NoCheck(_VAR)\": Undefined function", 0), 0u) << p[3];
  EXPECT_EQ(p[4].rfind("vbad field 1 keys", 0), 0u) << p[4];
  EXPECT_EQ(check.compiled(), 8);  // size, two keys, source, WHEN, picture, VALID, keys
}

}  // namespace
}  // namespace kob::rescomp
