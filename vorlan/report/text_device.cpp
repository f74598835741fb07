// TextDevice: the pending line, the file and its showing.
#include "vorlan/report/text_device.h"

#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/textview.h"
#include "vorlan/report/output_file.h"
#include "vorlan/report/report.h"

namespace kob::report {

namespace {

// The byte a separator line is filled with, repeated to the page width.
constexpr char kTextRuleChar = '\x97';

// An empty text counts as all blanks, so it only pads.
bool allBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool TextDevice::openOutput(Report& report) {
  setCharacterMetrics(report);
  // A kept-open chain's stream is taken over and no file is opened. Otherwise a new stream is
  // opened on the report's file name, and a failure is kept in failure_.
  continuing_ = takeOverStream(report);
  if (continuing_) return true;
  stream_ = std::make_shared<PrinterStream>();
  if (!stream_->openFile(rt_.service<files::FileSystem>(), report.fileName(), true, PrinterStream::Kind::TextFile)) {
    failure_ = stream_->error();
    return false;
  }
  return true;
}

bool TextDevice::prepare(Report& report, bool) {
  if (!openOutput(report)) return false;
  // The counters and the pending line are reset even when the stream was taken over from the
  // chain.
  stream_->resetCounters();
  cLine_.clear();
  return true;
}

void TextDevice::flushLine() {
  if (cLine_.empty()) return;
  // The pending line always starts at column 0 of the stream's current row.
  stream_->moveTo(stream_->row(), 0);
  stream_->write(cLine_);
  cLine_.clear();
}

void TextDevice::textOutAt(double x, double y, std::string_view text) {
  const int row = static_cast<int>(y);
  // y is the row and x the column, both truncated; a negative column is clamped to 0.
  const auto col = static_cast<size_t>(std::max(0.0, x));
  if (row != stream_->row()) {
    flushLine();
    stream_->moveTo(row, 0);
  }
  if (allBlanks(text)) {
    // Blanks only lengthen the line and never overwrite it: "abc" with two blanks at column 1
    // stays "abc".
    if (cLine_.size() < col + text.size()) cLine_.resize(col + text.size(), ' ');
    return;
  }
  // Real text cuts the line at its column or pads it up to there: "abcdef" with "XY" at column 2
  // becomes "abXY".
  cLine_.resize(col, ' ');
  cLine_.append(text);
}

void TextDevice::separator(double, double y, std::string_view, std::string_view) {
  const int row = static_cast<int>(y);
  // A separator on the row already being built is ignored, so it never replaces pending text.
  if (row == stream_->row()) return;
  flushLine();
  stream_->moveTo(row, 0);
  // A negative page width gives an empty line.
  cLine_.assign(static_cast<size_t>(std::max(pageWid_, 0)), kTextRuleChar);
}

void TextDevice::endPage() {
  flushLine();
  stream_->resetCounters();
}

bool TextDevice::destroy(Report& report, bool keepOpen) {
  if (!stream_) return true;
  endPage();
  // With keepOpen the pending line is flushed but the stream stays open for the chain's next
  // report, and nothing is shown.
  if (keepOpen) return true;
  // When closing fails, false is returned and the file is not shown.
  if (!closeStream()) return false;
  showFile(report.fileName());
  return true;
}

void TextDevice::showFile(const std::string& path) {
  if (toScreen_) {
    forms::fileBrowse(rt_, path);
    return;
  }
  openOutputFile(rt_, path);
}

}  // namespace kob::report
