// TextDevice (devices "txt" and "vid"): writes the report as a plain text
// file in UTF-8, lines ending CR LF, pages one after another without form
// feeds; at the end the file is opened with the desktop's program ("txt") or
// shown in the program's file viewer ("vid").
//
// The current line is built in cLine and written when the row changes: a
// text lands at its column (cLine padded with blanks, or cut there: what
// stood from that column on is lost), a text of blanks only pads; a
// separator on a new row is a line of page-width 0x97 characters.
#pragma once

#include <string>

#include "platform/lang/runtime.h"
#include "vorlan/report/escape_device.h"

namespace kob::report {

class TextDevice : public EscapeDevice {
 public:
  TextDevice(Runtime& rt, bool toScreen, DeviceType type = DeviceType::Text)
      : EscapeDevice(std::string(), toScreen ? DeviceType::Screen : type), rt_(rt), toScreen_(toScreen) {}
  std::string_view className() const override { return "VRL_TXTPRN"; }

  bool prepare(Report& report, bool keepOpen) override;
  void textOutAt(double x, double y, std::string_view text) override;
  void textAttr(double x, double y, std::string_view text, const TextStyle&) override { textOutAt(x, y, text); }
  void separator(double x, double y, std::string_view kind, std::string_view colour) override;
  void endPage() override;
  bool destroy(Report& report, bool keepOpen) override;

  const std::string& pendingLine() const { return cLine_; }

 protected:
  // Opens the report's file anew, or takes over the chain's; false when it
  // cannot be created.
  bool openOutput(Report& report);
  // Shows or opens the finished file; a failure is told to the user.
  void showFile(const std::string& path);
  Runtime& rt_;
  bool continuing_ = false;  // the output of a kept-open chain was taken over

 private:
  void flushLine();

  bool toScreen_;
  std::string cLine_;
};

}  // namespace kob::report
