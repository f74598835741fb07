// Work-area fuzzing: a table with memos and tags, damaged or not, driven by
// the input (see work_area_fuzz.h).
#include "fuzz/dbf/work_area_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "platform/lang/stdlib.h"

namespace kob::fuzz {
namespace {

using namespace kob::dbf;

// The one table every run works on; damage reaches its memo and index files by the same stem with
// .fpt and .cdx.
constexpr const char* kTable = "mem:t.dbf";
// Caps one run at 64 steps, so a long input still ends; bytes left over are ignored.
constexpr int kMaxSteps = 64;

struct TagDef {
  const char* name;
  const char* key;
  const char* forCond;
};
// Every table gets these tags in this order; bindOwnExpressions compares the file's orders with
// them position by position, so reordering them here makes every opened table rebuild its tags.
const TagDef kTags[] = {{"TAG1", "codice", ""},
                        {"TAG2", "descr", "!deleted().and.importo>0"},
                        {"TAG3", "dtos(data)+codice", "!deleted()"}};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// Reads the input from the front; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return pos_ < size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Low byte first: bytes 0x34, 0x12 give 0x1234; once the input is used up, word gives 0.
  uint32_t word() { return byte() | (uint32_t{byte()} << 8); }
  std::string text(size_t n) {
    std::string s;
    while (n-- > 0) s.push_back(static_cast<char>(byte() % 64 + ' '));
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class Driver {
 public:
  // The handler counts each raised error, keeps the last summary and answers false so the raising
  // code goes on; makeTable, run and checkStoredErrors read raised_ afterwards.
  Driver() : handler_(rt_, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
    ++raised_;
    last_ = e.summary();
    return Value::logical(false);
  }) {
    registerStandardLibrary(rt_);
    registerTableFunctions(rt_);
    rt_.settings().deleted = true;
  }
  ~Driver() { areas().closeAll(); }

  WorkAreas& areas() { return rt_.service<WorkAreas>(); }

  // The tags are built before the appends so that each append updates them; the three records get
  // memos of 0, 300 and 600 bytes, and any error raised meanwhile makes this return false.
  bool makeTable() {
    if (!areas().create(kTable, {{"CODICE", 'C', 6, 0},
                                 {"DESCR", 'C', 20, 0},
                                 {"IMPORTO", 'N', 12, 2},
                                 {"DATA", 'D', 8, 0},
                                 {"NOTE", 'M', 10, 0}}))
      return false;
    WorkArea* wa = areas().use(kTable, "T", true, false);
    if (!wa || !buildTags(*wa)) return false;
    for (int i = 0; i < 3; ++i) {
      wa->append(false);
      put(*wa, "CODICE", Value::text(std::to_string(100 + i)));
      put(*wa, "DESCR", Value::text("riga " + std::to_string(i)));
      put(*wa, "IMPORTO", Value::number(i * 10.5, 12, 2));
      put(*wa, "NOTE", Value::text(std::string(300 * i, 'n')));
    }
    wa->commit();
    // Closed so that damage and open work on the files as stored.
    areas().close(wa->number());
    return raised_ == 0;
  }

  // Overwrites bytes of one of the table's files.
  void damage(Input& in) {
    static const char* const files[] = {"mem:t.dbf", "mem:t.fpt", "mem:t.cdx"};
    std::error_code ec;
    files::FileSystem& fs = areas().fileSystem();
    files::File f = fs.open(files[in.byte() % 3], files::kReadWrite, ec);
    if (!f.isOpen()) return;
    // The offset is a multiple of 4 from 0 to 262140: word 0x0100 gives 1024.
    uint64_t at = in.word() * 4;
    std::string bytes;
    // Writes 1 to 32 bytes, taken from the input.
    for (size_t n = in.byte() % 32 + 1; n > 0; --n) bytes.push_back(static_cast<char>(in.byte()));
    if (f.writeAt(at, bytes.data(), bytes.size(), ec)) damaged_ = true;
  }

  WorkArea* open() {
    WorkArea* wa = areas().use(kTable, "T", false, false);
    if (!wa) return nullptr;
    // Tags that match kTags get the program's compiled expressions; otherwise all orders are
    // dropped and built again, and only when that too fails is nothing opened.
    if (!bindOwnExpressions(*wa) && !buildTags(*wa)) return nullptr;
    return wa;
  }

  void run(WorkArea& wa, Input& in) {
    for (int step = 0; step < kMaxSteps && in.more(); ++step) {
      // The count before the step lets checkStoredErrors tell whether this step raised anything.
      long before = raised_;
      this->step(wa, in);
      checkStoredErrors(wa, before);
    }
    wa.commit();
    // These checks hold only for sound files: the orders must verify when nothing was raised, and
    // any raised error is a finding.
    if (!damaged_ && raised_ == 0 && !wa.verify().empty()) finding("orders out of step with the records");
    if (!damaged_ && raised_ != 0) finding(("an error on sound files: " + last_).c_str());
  }

 private:
  void put(WorkArea& wa, const char* field, const Value& v) { wa.put(wa.fieldPos(field) - 1, v); }

  bool buildTags(WorkArea& wa) {
    wa.destroyOrders();
    for (const TagDef& t : kTags) {
      IndexRequest r;
      r.tag = t.name;
      r.key = t.key;
      r.forCond = t.forCond;
      if (!wa.createIndex(r)) return false;
    }
    return true;
  }

  // The program's own expressions for the tags it made; false when the
  // file's tags are not those.
  bool bindOwnExpressions(WorkArea& wa) {
    auto& orders = wa.table().orders();
    if (orders.size() != std::size(kTags)) return false;
    for (size_t i = 0; i < orders.size(); ++i) {
      const TagDef& t = kTags[i];
      const TagInfo& info = orders[i].info();
      if (info.name != t.name || info.keyExpr != t.key || info.forExpr != t.forCond) return false;
      orders[i].key = wa.compile(t.key);
      orders[i].condition = t.forCond[0] ? wa.compile(t.forCond) : Evaluator();
    }
    return true;
  }

  void step(WorkArea& wa, Input& in) {
    // The byte modulo 8 picks the operation, with 7 falling to the commit and unlock.
    switch (in.byte() % 8) {
      case 0:
        if (!wa.append(false)) return;
        put(wa, "CODICE", Value::text(in.text(in.byte() % 7)));
        put(wa, "DESCR", Value::text(in.text(in.byte() % 21)));
        // word - 32768 spans -32768 to 32767 hundredths: word 0 gives -327.68.
        put(wa, "IMPORTO", Value::number(static_cast<int32_t>(in.word() - 32768) / 100.0, 12, 2));
        // Days stop at 28 so every month gives a valid date.
        put(wa, "DATA", Value::date(Date::fromYmd(2000 + in.byte() % 50, in.byte() % 12 + 1, in.byte() % 28 + 1)));
        break;
      // Record numbers run from 0 to recCount + 1, so positions before the first and past the last
      // record are tried.
      case 1: wa.goTo(in.byte() % (wa.table().recCount() + 2)); break;
      case 2:
        // Memo replacement needs a current, locked record; otherwise the step does nothing.
        if (wa.eof() || !wa.lockRecord(wa.recno(), false)) return;
        put(wa, "NOTE", Value::text(std::string(in.word() % 5000, static_cast<char>('a' + in.byte() % 26))));
        break;
      case 3:
        if (wa.eof() || !wa.lockRecord(wa.recno(), false)) return;
        wa.setDeleted(in.byte() % 2 == 0);
        break;
      case 4:
        // Order 0 is tried as well as the tags 1 to 3 that case 5 seeks in.
        wa.setOrder(in.byte() % 4);
        wa.goTop();
        wa.skip(in.byte() % 8);
        break;
      case 5:
        wa.setOrder(in.byte() % 3 + 1);
        wa.seek(Value::text(in.text(in.byte() % 7)), in.byte() % 2 == 0, false);
        break;
      case 6:
        wa.goBottom();
        wa.skip(-static_cast<int64_t>(in.byte() % 8));
        break;
      default:
        wa.commit();
        wa.unlock(0);
        break;
    }
  }

  // An index that stored an error the handler never saw swallowed it.
  void checkStoredErrors(WorkArea& wa, long raisedBefore) {
    // A stored error with no raise during this step is a finding; clearing it keeps the next step
    // from being blamed for it.
    for (auto& o : wa.table().orders()) {
      if (!o.file->lastError()) continue;
      if (raised_ == raisedBefore) finding("an index error stored and not reported");
      o.file->clearError();
    }
  }

  Runtime rt_;
  // Declared after rt_ so it is built after the runtime and destroyed before it.
  Runtime::HandlerScope handler_;
  long raised_ = 0;
  std::string last_;
  // Set by any damage write that succeeds; the sound-file findings in run then stand down.
  bool damaged_ = false;
};

}  // namespace

void driveWorkArea(const uint8_t* data, size_t size) {
  Input in(data, size);
  Driver driver;
  if (!driver.makeTable()) finding("the sound table could not be made");
  // An odd first byte damages the files before they are opened.
  bool damaged = in.byte() % 2;
  if (damaged) driver.damage(in);
  // An error that unwinds out of open or run is a finding only when nothing was damaged.
  try {
    WorkArea* wa = driver.open();
    if (wa) driver.run(*wa, in);
  } catch (const ErrorUnwind& e) {
    // An error that cannot go on (a damaged file's) reached the caller.
    if (!damaged) finding(("an error on sound files: " + e.error()->summary()).c_str());
  }
}

}  // namespace kob::fuzz
