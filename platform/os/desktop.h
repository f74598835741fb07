// Desktop: opens a document or an address with the program the desktop
// associates with it (xdg-open), as a replaceable service of the Runtime, so
// that a test records what would be opened instead.
//
//   if (!rt.service<os::Desktop>().open(path, why)) ... tell the user why
#pragma once

#include <functional>
#include <string>

namespace kob::os {

class Desktop {
 public:
  using Opener = std::function<bool(const std::string& target, std::string& error)>;
  using Probe = std::function<bool()>;

  Desktop();
  // True when the opener ran; false with the reason in Italian.
  bool open(const std::string& target, std::string& error) { return opener_(target, error); }
  // Whether there is a graphic desktop to show a file on; without one a
  // caller tells where the file is instead of failing to open it.
  bool graphic() const { return graphic_(); }
  // A replaced opener stands for a desktop (the probe answers true) until
  // setGraphic says otherwise.
  void setOpener(Opener o) {
    opener_ = std::move(o);
    graphic_ = [] { return true; };
  }
  void setGraphic(Probe p) { graphic_ = std::move(p); }

  // DISPLAY or WAYLAND_DISPLAY set.
  static bool hasGraphicDesktop();

  // xdg-open with the target as its one argument, waited for. Without a
  // graphic desktop (neither DISPLAY nor WAYLAND_DISPLAY) nothing is started
  // and the error says where the target is.
  static bool openWithDesktop(const std::string& target, std::string& error);

 private:
  Opener opener_;
  Probe graphic_;
};

}  // namespace kob::os
