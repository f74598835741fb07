// Report (class VRL_REPORT): one running report. It reads a layout record,
// prints the records of the current work area through it on one device, and
// is reached from layout expressions through THISREPORT().
//
// Life: init (device and file; becomes the running report), readFormat,
// create (the device prepares), output, destroy. With the keep-open flag the
// report stays the running report after destroy and the next report continues
// its output (same file, same print job).
//
// Output walks the records: report header and page header at the start,
// group headers of the levels that changed (outer first), conditional-before
// sections, the detail, conditional-after sections, then the skipper moves on
// and the group footers of the ending levels (inner first) print while the
// table stands on the last record of the group; after the last record the
// summary and the page footer. Esc, polled after every section, stops the
// report after that section with result 1 and a " STAMPA INTERROTTA " line.
//
// Sections print item by item (repForm): rows absolute or relative to the
// current row, columns absolute or after the previous item, a page change
// first when the section does not fit below maxRow or has an upper-case mode.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/value.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/report/device.h"
#include "vorlan/report/layout_record.h"

namespace kob::report {

constexpr int kDone = 0;
constexpr int kCancelled = 1;
constexpr int kNoDevice = 3;
constexpr int kPrepareFalse = 2;  // readFormat: the prepare expression yielded false

class Report : public Object {
 public:
  explicit Report(Runtime& rt) : rt_(rt) {}
  std::string_view className() const override { return "VRL_REPORT"; }

  // Chooses and creates the device of `code`, keeps the file name and makes
  // itself the running report; retVal() 0 with a device, 1 when the printer
  // choice was left, 3 when the device does not exist.
  void init(const std::string& code, const std::string& fileName);
  // Uses `device` of `type` instead of the one init chose (a device made
  // elsewhere, a test's recording device); retVal() becomes 0.
  void setDevice(Ref<ReportDevice> device, DeviceType type) {
    dev_ = std::move(device);
    type_ = type;
    retVal_ = dev_ ? 0 : kNoDevice;
  }
  // Reads layout "s" + name; kPrepareFalse when its prepare expression
  // yields false (the report is then not printed). Errors of the resource
  // file and of the expressions are raised through the runtime.
  int readFormat(const std::string& name);
  // The device prepares for this report; true when ready.
  bool create(bool keepOpen);
  int output();
  void changePage();
  // The device finishes; false when its output could not be finished.
  // Without the flag the running report is cleared.
  bool destroy(bool keepOpen);
  void setPrc(int row, int col) {
    posY_ = row;
    posX_ = col;
    unmeasured_.reset();
  }
  int pRow() const { return posY_; }
  int pCol() {
    measure();
    return posX_;
  }
  // Prints section 1-9 (for 6-9 the entry `index`, 1-based); true when the
  // user pressed Esc.
  bool repForm(int section, int index = 1);

  // Creates the layout's variables as privates of `scope`, each holding the
  // empty value of its type, and compiles the closure that assigns each its
  // expression, in order, before every detail.
  void declareVariables(PrivateScope& scope);

  Runtime& runtime() { return rt_; }
  const std::string& deviceCode() const { return device_; }
  DeviceType type() const { return type_; }
  ReportDevice* device() { return dev_.get(); }
  const Ref<ReportDevice>& deviceRef() const { return dev_; }
  const std::string& fileName() const { return fileName_; }
  const LayoutRecord& layout() const { return layout_; }
  LayoutRecord& layout() { return layout_; }
  int retVal() const { return retVal_; }
  void setRetVal(int v) { retVal_ = v; }
  int pageNum() const { return pageNum_; }
  void setPageNum(int n) { pageNum_ = n; }
  bool starting() const { return starting_; }
  // True while a page change prints its page footer and the next page's
  // header: a footer printed then is followed by another page; the one
  // printed after the summary ends the report.
  bool changingPage() const { return changing_; }
  bool printing() const { return printing_; }
  bool userBreak() const { return usrBrk_; }
  // The report of the chain this one continues (kept open before it), until
  // its device has taken over the output.
  Report* continued() const { return continued_.get(); }
  void releaseContinued() { continued_ = nullptr; }
  bool dbfActive() const { return dbfActive_; }
  uint32_t oldRec() const { return oldRec_; }
  uint32_t curRec() const { return curRec_; }
  int brkLev() const { return brklev_; }

 private:
  struct CompiledItem {
    Ref<Expression> expression;  // null for a directive
    std::string directive;       // the directive text, "!" included
    Ref<Expression> attributes;  // "=" attributes
    Ref<Expression> picture;     // "=" picture
    Picture fixedPicture;
    std::string fixedAttributes;
    std::string resetName;       // the variable reset after printing
  };
  struct CompiledSection {
    const LayoutSection* source = nullptr;
    std::vector<CompiledItem> items;
  };

  void compileLayout();
  CompiledSection compileSection(const LayoutSection& s);
  const CompiledSection* sectionOf(int section, int index) const;
  void printItem(const CompiledSection& s, size_t i);
  void printDirective(const CompiledItem& item, double x, double y);
  // Adds to the column the printed width of the last item, when it was left
  // to be measured.
  void measure();
  bool pollBreak();
  // One pass of the output loop over the current record; false when it ends.
  bool printRecord();
  bool printGroupHeaders();
  bool printConditionals(int slot);
  void storeBreaks();
  bool printGroupFooters();
  void printInterruption();
  void goToRecord(uint32_t rec);
  uint32_t currentRecord() const;

  Runtime& rt_;
  std::string device_;
  DeviceType type_ = DeviceType::Printer;
  Ref<ReportDevice> dev_;
  std::string fileName_;
  int retVal_ = 0;
  LayoutRecord layout_;
  Ref<Expression> skipper_;
  Ref<Expression> varClosure_;
  std::vector<Ref<Expression>> brkexp_;
  std::vector<Value> breaks_;
  int brklev_ = 0;
  std::vector<Ref<Expression>> subexp_;
  std::array<CompiledSection, 5> main_;
  std::vector<CompiledSection> groupHeaders_, groupFooters_, condBefore_, condAfter_;
  int pageNum_ = 0;
  bool starting_ = true;
  bool printing_ = false;
  bool usrBrk_ = false;
  bool dbfActive_ = false;
  uint32_t oldRec_ = 0;
  uint32_t curRec_ = 0;
  int posX_ = 0;
  int posY_ = 0;
  // The last item printed, a number that a device of cells took as it is:
  // its printed width is added to posX_ only when the column is asked for.
  struct Unmeasured {
    Value value;
    const Picture* fixed;  // the item's own picture, else `asked`
    Picture asked;
  };
  std::optional<Unmeasured> unmeasured_;
  bool changing_ = false;      // a page change is printing its footer and header
  bool pendingBreak_ = false;  // Esc seen by a section of a page change
  Ref<Report> continued_;
};

}  // namespace kob::report
