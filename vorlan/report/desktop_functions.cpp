// The desktop functions: the screen printed, the internet probe, the browser
// and the folder chooser.
#include "vorlan/report/desktop_functions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/console/console.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "platform/net/internet_probe.h"
#include "platform/os/desktop.h"
#include "platform/os/process.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/report_names.h"

namespace kob::report {

namespace {

namespace fs = std::filesystem;

// Used when the INTERNETHOST or INTERNETPORT setting is absent or blank.
constexpr const char* kDefaultProbeHost = "www.wikipedia.org";
constexpr int kDefaultProbePort = 80;

std::string textSetting(Runtime& rt, const char* name) {
  // A setting that is absent or not text gives "". A text setting is trimmed, so one made only of
  // spaces also counts as absent.
  auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.asText()) : std::string();
}

Value fnHardcopy(Runtime& rt, Args&) {
  const Screen& screen = rt.service<Console>().screen();
  std::vector<Value> rows;
  // The rows are read before dataPrint runs, so the device menu it may open is not part of the
  // copy.
  for (int r = 0; r < screen.rows(); ++r) rows.push_back(Value::text(screen.textCp1252(r)));
  PrivateScope scope(rt);
  scope.declare("A", Value::array(std::move(rows)));
  scope.declare("NN", Value::number(1));
  PrintRequest request;
  request.layout = "hcopy";
  // "*" makes dataPrint offer every device in its menu.
  request.device = Value::text("*");
  request.message = "Stampa contenuto del video";
  return Value::number(dataPrint(rt, request));
}

Value fnIsInternet(Runtime& rt, Args& a) {
  // A missing, zero or negative time-out becomes 2000 ms.
  const int ms = a[0].isNumber() && a[0].asNumber() > 0 ? static_cast<int>(a[0].asNumber()) : 2000;
  std::string host = textSetting(rt, "INTERNETHOST");
  if (host.empty()) host = kDefaultProbeHost;
  const std::string portText = textSetting(rt, "INTERNETPORT");
  // Only an all-digit, non-empty setting is used. "8080" gives 8080, while "80a" or "" gives 80.
  const int port = digitsOnly(portText) && !portText.empty() ? std::stoi(portText) : kDefaultProbePort;
  return Value::logical(net::canConnect(host, port, std::chrono::milliseconds(ms)));
}

Value fnGetDefaultBrowser(Runtime& rt, Args&) {
  const std::string configured = textSetting(rt, "BROWSER");
  if (!configured.empty()) return Value::text(configured);
  std::string out, error;
  // If xdg-settings cannot be run, the result is "".
  if (!os::runProgramOutput({"xdg-settings", "get", "default-web-browser"}, out, error)) return Value::text("");
  return Value::text(browserOfDesktopEntry(out));
}

// The subfolders of a folder, sorted, hidden ones left out.
std::vector<std::string> subfolders(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the listing without a message, so a folder that cannot be read shows no
  // subfolders.
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code dirEc;
    // An entry whose type cannot be read is left out, because is_directory then reports false.
    if (!name.empty() && name[0] != '.' && it->is_directory(dirEc)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string chooseFolder(Runtime& rt, const std::string& title) {
  fs::path current = "/";
  while (true) {
    const std::vector<std::string> names = subfolders(current);
    // Item 1 always picks the folder being shown.
    std::vector<std::string> items = {cp1252::fromUtf8("[ Scegli questa cartella: " + current.string() + " ]")};
    // ".." is offered only below "/", which shifts every subfolder down one place.
    if (current != current.root_path()) items.push_back("..");
    for (const std::string& n : names) items.push_back(cp1252::fromUtf8(n + "/"));
    forms::PickOptions opts;
    opts.header = title;
    const int chosen = forms::ArrayPickList(rt, items, opts).run();
    // A result below 1 (leaving the list) gives "".
    if (chosen < 1) return {};
    if (chosen == 1) return current.string();
    // Subfolders start at item 3 below "/" and at item 2 at "/". In /home with [a, b], item 4
    // gives index 1, which is b. At "/", item 2 gives index 0.
    const size_t index = static_cast<size_t>(chosen) - (current != current.root_path() ? 3 : 2);
    if (current != current.root_path() && chosen == 2) current = current.parent_path();
    else current /= names[index];
  }
}

Value fnBrowseForFolder(Runtime& rt, Args& a) {
  std::string title = a[1].isText() ? trimmed(a[1].asText()) : std::string();
  if (title.empty()) title = "Seleziona una cartella";
  const std::string folder = chooseFolder(rt, title);
  // The path is returned in the program's code page, like the list items.
  return Value::text(cp1252::fromUtf8(folder));
}

}  // namespace

std::string browserOfDesktopEntry(std::string_view entry) {
  while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back()))) entry.remove_suffix(1);
  while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front()))) entry.remove_prefix(1);
  std::string name(entry);
  constexpr std::string_view suffix = ".desktop";
  // A name without ".desktop" is returned as trimmed, unchanged otherwise.
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}

void registerDesktopFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("HARDCOPY", fnHardcopy);
  f.add("VRL_ISINTERNET", fnIsInternet);
  f.add("VRL_GETDEFAULTBROWSER", fnGetDefaultBrowser);
  f.add(names::kShBrowseForFolder, fnBrowseForFolder);
}

}  // namespace kob::report
