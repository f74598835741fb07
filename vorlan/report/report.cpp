// Report: reading the layout, the walk over the records and the page change.
#include "vorlan/report/report.h"

#include "vorlan/resources/resource_file.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/report/device_factory.h"
#include "vorlan/report/report_values.h"
#include "vorlan/report/running_report.h"

namespace kob::report {

namespace {

// Only a logical true counts; NIL, numbers and text are false.
bool truthy(const Value& v) { return v.isLogical() && v.asLogical(); }

}  // namespace

void Report::init(const std::string& code, const std::string& fileName) {
  device_ = code;
  fileName_ = fileName;
  RunningReport& running = rt_.service<RunningReport>();
  // The report running before this one is taken as the continued report before this one takes its
  // place.
  continued_ = running.get();
  running.set(Ref<Report>(this));
  DeviceChoice choice = makeDevice(rt_, code);
  dev_ = choice.device;
  type_ = choice.type;
  retVal_ = choice.retVal;
}

int Report::readFormat(const std::string& name) {
  res::ResourceFile& resources = rt_.service<res::ResourceFile>();
  const std::string key = "s" + name;
  bool found = false;
  // back is the position to restore once the layout record has been read.
  const uint64_t back = resources.seek(rt_, key, &found);
  std::optional<res::ResourceReader> in = resources.reader(rt_);
  if (!found || !in) {
    // This second seek, without the found flag, is the call that raises the error.
    resources.seek(rt_, key);  // raises the resource error of a missing key
    return kNoDevice;
  }
  layout_ = LayoutRecord::read(*in);
  in->seek(back);
  // A blank prepare expression always allows printing; one that yields anything but a logical true
  // stops the report before the layout is compiled.
  if (!trimmed(layout_.prepare).empty() && !truthy(evaluate(rt_, layout_.prepare))) return kPrepareFalse;
  compileLayout();
  return kDone;
}

void Report::compileLayout() {
  // A blank skipper becomes ".f.", which ends the output after one record.
  skipper_ = compile(rt_, trimmed(layout_.skipper).empty() ? ".f." : layout_.skipper);
  for (size_t i = 0; i < main_.size(); ++i) main_[i] = compileSection(layout_.sections[i]);
  brkexp_.clear();
  groupHeaders_.clear();
  groupFooters_.clear();
  for (const LayoutPair& p : layout_.breaks) {
    brkexp_.push_back(compile(rt_, p.expression));
    groupHeaders_.push_back(compileSection(p.first));
    groupFooters_.push_back(compileSection(p.second));
  }
  // Keeps one stored value per break, empty at first; brklev_ 1 makes the first record print every
  // group header.
  breaks_.assign(brkexp_.size(), Value());
  brklev_ = 1;
  subexp_.clear();
  condBefore_.clear();
  condAfter_.clear();
  for (const LayoutPair& p : layout_.conditions) {
    subexp_.push_back(compile(rt_, p.expression));
    condBefore_.push_back(compileSection(p.first));
    condAfter_.push_back(compileSection(p.second));
  }
}

void Report::declareVariables(PrivateScope& scope) {
  std::string text;
  for (size_t i = 0; i < layout_.varNames.size(); ++i) {
    const std::string& name = layout_.varNames[i];
    scope.declare(name, emptyOfType(i < layout_.varTypes.size() ? layout_.varTypes[i] : ' '));
    const std::string expr = i < layout_.varExpressions.size() ? layout_.varExpressions[i] : std::string("NIL");
    // Example: names TOT and N, with the expression "TOT+1" for TOT only, give "(TOT := (TOT+1), N
    // := (NIL))"; a missing type is passed as a blank.
    text += (text.empty() ? "" : ", ") + name + " := (" + expr + ")";
  }
  varClosure_ = text.empty() ? nullptr : compile(rt_, "(" + text + ")");
}

bool Report::create(bool keepOpen) {
  const bool ready = dev_ && dev_->prepare(*this, keepOpen);
  // The reference to the continued report is dropped once the device has prepared, whether or not
  // it is ready.
  continued_ = nullptr;
  return ready;
}

bool Report::destroy(bool keepOpen) {
  const bool finished = !dev_ || dev_->destroy(*this, keepOpen);
  if (!keepOpen) rt_.service<RunningReport>().clearIf(this);
  return finished;
}

uint32_t Report::currentRecord() const {
  if (!dbfActive_) return 0;
  dbf::WorkArea* wa = rt_.service<dbf::WorkAreas>().current();
  return wa ? wa->recno() : 0;
}

void Report::goToRecord(uint32_t rec) {
  if (!dbfActive_) return;
  dbf::WorkArea* wa = rt_.service<dbf::WorkAreas>().current();
  // No move is made when the table is already on the record, unless it is at end of file; a record
  // past the count goes to count + 1, so with 50 records, 60 goes to 51.
  if (!wa || (wa->recno() == rec && !wa->eof())) return;
  const uint32_t count = wa->table().recCount();
  wa->goTo(rec > count ? count + 1 : rec);
}

int Report::output() {
  retVal_ = kDone;
  starting_ = printing_ = true;
  ++pageNum_;
  // Whether a work area is current is sampled once; without one, every record number is 0 and no
  // moves are made.
  dbfActive_ = rt_.service<dbf::WorkAreas>().current() != nullptr;
  curRec_ = currentRecord();
  oldRec_ = curRec_;
  usrBrk_ = false;
  posX_ = posY_ = 0;
  unmeasured_.reset();
  // Each pass prints one record; the loop stops on a cancel or when the skipper ends the printing.
  while (printing_ && retVal_ == kDone) {
    if (!printRecord()) break;
  }
  if (retVal_ == kDone) {
    // The summary (5) and the page footer (4) print on the last record printed; Esc during the
    // summary skips the footer.
    goToRecord(oldRec_);
    if (repForm(5)) retVal_ = kCancelled;
    else repForm(4);
  }
  if (retVal_ == kCancelled && type_ != DeviceType::Null) printInterruption();
  goToRecord(curRec_);  // the caller finds the table on the first record not printed
  return retVal_;
}

bool Report::printRecord() {
  oldRec_ = curRec_;
  if (starting_) {
    bool esc = repForm(1);
    if (!esc) esc = repForm(2);
    // The comma expression sets the result to cancelled and returns false.
    if (esc) return retVal_ = kCancelled, false;
  }
  // brklev_ is the outermost level that changed; at 0 no group header prints.
  if (!brkexp_.empty() && brklev_ > 0 && !printGroupHeaders()) return false;
  if (!printConditionals(8)) return false;
  if (repForm(3)) return retVal_ = kCancelled, false;
  if (!printConditionals(9)) return false;
  // The break values stored are those of the record just printed, before the skipper moves on.
  storeBreaks();
  starting_ = false;
  printing_ = !usrBrk_ && truthy(skipper_->eval(rt_));
  curRec_ = currentRecord();
  if (!brkexp_.empty()) {
    brklev_ = 0;
    // Example: with three breaks, a change in the second value sets brklev_ to 2, so footers 3 and
    // 2 print now and headers 2 and 3 print before the next record; no change leaves 0.
    for (size_t i = 0; printing_ && i < brkexp_.size(); ++i) {
      if (!brkexp_[i]->eval(rt_).sameAs(breaks_[i])) {
        brklev_ = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  if (!printing_) {
    retVal_ = usrBrk_ ? kCancelled : kDone;
    // At the end every group footer prints, from the innermost level out to the first.
    brklev_ = 1;
  }
  if (!brkexp_.empty() && brklev_ > 0) return printGroupFooters();
  return true;
}

bool Report::printGroupHeaders() {
  // Headers print from the changed level inwards, outer first.
  for (int level = brklev_; level <= static_cast<int>(brkexp_.size()); ++level)
    if (repForm(6, level)) return retVal_ = kCancelled, false;
  return true;
}

bool Report::printConditionals(int slot) {
  // Each condition whose expression is true prints its entry, 1-based, of slot 8 (before the
  // detail) or slot 9 (after it).
  for (size_t i = 0; i < subexp_.size(); ++i)
    if (truthy(subexp_[i]->eval(rt_)) && repForm(slot, static_cast<int>(i) + 1))
      return retVal_ = kCancelled, false;
  return true;
}

void Report::storeBreaks() {
  for (size_t i = 0; i < brkexp_.size(); ++i) breaks_[i] = brkexp_[i]->eval(rt_);
}

bool Report::printGroupFooters() {
  // The footer expressions see the last record of the group; the table then returns to the next
  // record.
  goToRecord(oldRec_);
  for (int level = static_cast<int>(brkexp_.size()); level >= brklev_; --level)
    if (repForm(7, level)) return retVal_ = kCancelled, false;
  goToRecord(curRec_);
  return true;
}

void Report::printInterruption() {
  const std::string label = " STAMPA INTERROTTA ";
  // The label is centred in dashes across the layout's width, or across at least its own 19
  // characters: a width of 40 gives 10 dashes, the label and 11 dashes.
  const int width = std::max(layout_.pageWid, static_cast<int>(label.size()));
  const int left = (width - static_cast<int>(label.size())) / 2;
  std::string line = std::string(static_cast<size_t>(left), '-') + label;
  line += std::string(static_cast<size_t>(width) - line.size(), '-');
  measure();
  const DeviceMetrics& m = dev_->metrics();
  // The line prints one row below the current row, at the current column, after any pending width
  // has been measured.
  const double y = (posY_ + 1) * m.lineHeight + m.topMargin;
  if (dev_->writesCells()) dev_->cellWrite(y, CellValue{Value::text(line), "", line, ""});
  else dev_->textOutAt(posX_ * m.charWidth + m.leftMargin, y, line);
}

void Report::changePage() {
  if (changing_) return;  // a section printed by the change cannot start another
  changing_ = true;
  // Text and screen devices only end the page, with no footer, header or page number change; HTML
  // and XLSX devices do nothing here.
  if (type_ == DeviceType::Text || type_ == DeviceType::Screen) {
    dev_->endPage();
    posX_ = posY_ = 0;
    unmeasured_.reset();
  } else if (type_ != DeviceType::Html && type_ != DeviceType::Xlsx) {
    // An Esc during this footer or header is kept in pendingBreak_ instead of cancelling within
    // the page change.
    if (repForm(4)) pendingBreak_ = true;
    dev_->endPage();
    posX_ = posY_ = 0;
    unmeasured_.reset();
    ++pageNum_;
    if (repForm(2)) pendingBreak_ = true;
  }
  changing_ = false;
}

}  // namespace kob::report
