// DATAPRINT, the one print entry of the program, and GETOUTPUTDEVICE, the
// device menu.
#include <array>
#include <utility>

#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "platform/os/printers.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/kept_output.h"
#include "vorlan/report/report.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/running_report.h"

namespace kob::report {

namespace {

constexpr char kChoiceSep = '\xA7';  // "§"
constexpr std::string_view kOutputError = "ERRORE DI OUTPUT";

struct DeviceEntry {
  std::string_view code;
  std::string_view label;
};

constexpr std::array<DeviceEntry, 9> kDevices = {{{"vid", "Visualizza"},
                                                  {"pdf", "Crea PDF"},
                                                  {"?", "Scegli stampante"},
                                                  {"", "Stampa su predefinita ("},
                                                  {"xlsx", "Crea foglio di lavoro"},
                                                  {"mail", "Invia PDF via mail"},
                                                  {"txt", "Crea file di testo"},
                                                  {"html", "Crea pagina HTML"},
                                                  {"lpt", "Stampa su porta parallela"}}};

// The default printer's entry names the printer, or says that none is set.
std::string labelOf(const DeviceEntry& e) {
  if (!e.code.empty()) return std::string(e.label);
  return std::string(e.label) + os::defaultPrinter().value_or("nessuna stampante impostata") + ")";
}

// The file name with its last part (the name after the folder) made fit to
// be a file name: a name built from texts cannot reach another folder.
std::string safeBaseName(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return fileNameSafe(file);
  return file.substr(0, slash + 1) + fileNameSafe(std::string_view(file).substr(slash + 1));
}

// The reason a device gave for an output that could not be made.
std::string failureOf(Report& r) { return r.device() ? r.device()->failure() : std::string(); }

// The output file of a call, without extension: a chain's next calls
// continue the file its first call chose; a file the user asked for whose
// name was left to the engine is kept (kept_output.h); any other unnamed
// output gets a temporary name of the output folder. False when the kept
// file cannot be made, after telling the user why.
bool chooseOutput(Runtime& rt, const PrintRequest& request, const std::string& device, bool running,
                  std::string& file) {
  RunningReport& chain = rt.service<RunningReport>();
  file = safeBaseName(request.file);
  if (running) {
    file = chain.nameFor(file);
    return true;
  }
  const std::string asked = file;
  if (keptDevice(device) && engineChosenName(rt, file)) {
    std::string problem;
    std::optional<std::string> kept = keptOutputName(rt, request.layout, device == "mail" ? "pdf" : device, problem);
    if (kept && kept->empty()) {
      forms::msgStop(rt, "Impossibile creare il file di report\n" + problem, kOutputError);
      return false;
    }
    if (kept) file = *kept;
  }
  if (file.empty()) file = data::tempName(rt, "_tmp_" + fileNameSafe(request.layout), true);
  chain.renamed(asked, file);
  return true;
}

// A print that did not end well leaves no empty kept file behind.
void afterFailure(Runtime& rt, const std::string& file) {
  if (!rt.service<RunningReport>().get()) dropEmptyClaim(rt, file);
}

int closingCall(Runtime& rt, const std::string& device) {
  Ref<Report> running = rt.service<RunningReport>().get();
  if (!running) {
    forms::msgStop(rt, "Nessuna stampa in corso", "ERRORE di accodamento");
    return kNoDevice;
  }
  const std::string file = running->fileName();
  if (!running->destroy(false)) {
    forms::msgStop(rt, "Impossibile completare il file di report\n" + failureOf(*running), kOutputError);
    afterFailure(rt, file);
    return kNoDevice;
  }
  if (device == "mail") emailReport(rt, file);
  return kDone;
}

// Steps of a report after its device exists: layout, variables, output.
int runReport(Runtime& rt, Report& report, const PrintRequest& request) {
  forms::WaitWindow progress(rt, request.message);
  const int read = report.readFormat(request.layout);
  if (read != kDone) {
    report.destroy(false);
    return read == kPrepareFalse ? kCancelled : kNoDevice;
  }
  PrivateScope scope(rt);
  report.declareVariables(scope);
  if (!report.create(request.keepOpen)) {
    const std::string why = failureOf(report);
    report.destroy(false);
    progress.close();
    forms::msgStop(rt, "Stampante non pronta o\nimpossibile creare il file di report" + (why.empty() ? "" : "\n" + why),
                   kOutputError);
    return kNoDevice;
  }
  int result = report.output();
  // A chain that does not end well is finished here, not left open.
  const bool keepOpen = request.keepOpen && result == kDone;
  progress.close();
  if (!report.destroy(keepOpen)) {
    forms::msgStop(rt, "Impossibile completare il file di report\n" + failureOf(report), kOutputError);
    result = kNoDevice;
  }
  return result;
}

}  // namespace

std::optional<std::string> outputDevice(Runtime& rt, const std::string& choices) {
  std::vector<const DeviceEntry*> offered;
  size_t start = 0;
  while (true) {
    const size_t end = choices.find(kChoiceSep, start);
    const std::string entry = choices.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (entry == "*") {
      offered.clear();
      for (const DeviceEntry& e : kDevices) offered.push_back(&e);
      break;
    }
    const DeviceEntry* found = nullptr;
    for (const DeviceEntry& e : kDevices)
      if (e.code == entry) found = &e;
    if (!found) break;
    offered.push_back(found);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (offered.empty()) return std::nullopt;
  std::vector<std::string> labels;
  for (const DeviceEntry* e : offered) labels.push_back(labelOf(*e));
  forms::PickOptions opts;
  opts.header = "Selezionare il tipo di report";
  const int chosen = forms::ArrayPickList(rt, labels, opts).run();
  if (chosen < 1) return std::nullopt;
  return std::string(offered[static_cast<size_t>(chosen) - 1]->code);
}

int dataPrint(Runtime& rt, const PrintRequest& request) {
  std::string device = request.device.isText() ? request.device.textCopy() : std::string();
  if (request.layout.empty()) return closingCall(rt, device);
  const bool running = rt.service<RunningReport>().get() != nullptr;
  if (!running && !device.empty() &&
      (device == "?" || device.find(kChoiceSep) != std::string::npos || device.find('*') != std::string::npos)) {
    std::optional<std::string> chosen = outputDevice(rt, device);
    if (!chosen) return kCancelled;
    device = *chosen;
  }
  std::string file;
  if (!chooseOutput(rt, request, device, running, file)) return kNoDevice;
  if (!device.empty()) file += "." + (device == "mail" ? std::string("pdf") : device);
  Ref<Report> report = makeRef<Report>(rt);
  report->init(device == "mail" ? "pdf" : device, file);
  if (report->retVal() != kDone) {
    rt.service<RunningReport>().clearIf(report.get());
    if (report->retVal() == kNoDevice)
      forms::msgStop(rt, "Impossibile avviare la stampa", "ERRORE in inizializzazione stampante");
    afterFailure(rt, file);
    return report->retVal();
  }
  int result;
  try {
    result = runReport(rt, *report, request);
  } catch (...) {
    // An error that unwinds through the report leaves no report running.
    rt.service<RunningReport>().clearIf(report.get());
    afterFailure(rt, file);
    throw;
  }
  if (result != kDone) afterFailure(rt, file);
  if (result == kDone && !request.keepOpen && device == "mail") emailReport(rt, file);
  return result;
}

}  // namespace kob::report
