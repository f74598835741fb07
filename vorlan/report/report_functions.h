// The report engine's functions by name and their C++ entries:
//   DATAPRINT(layout, device, message, keepOpen, file) -> 0 done, 1 cancelled
//       or interrupted, 3 output error; an empty layout is the closing call
//       of a kept-open chain
//   GETOUTPUTDEVICE(choices) -> the device code chosen, nil when left
//   EMAILREPORT(file), GETTEMPLATE() (key of the "mailto" form)
//   PRINTWHILE(while), PRINTFOR(for), PRINTWF(while, for) -> record skippers
//   TYPE2NUL(letter), MAKENULVAR(expression text) -> empty values
//   THISREPORT([report]) and the report classes (report_class.h)
//
// The texts given to the skippers are expression texts that the program
// builds from its resources; a value a user typed reaches them only through
// a variable that the text names, never pasted into the text.
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::report {

struct PrintRequest {
  std::string layout;  // without the leading "s"; empty: the closing call
  Value device;        // a code, "?", "*", codes joined by "§"; not a text: none
  std::string message = "Stampa in corso...";
  bool keepOpen = false;
  std::string file;  // without extension; empty: a temporary name
};

int dataPrint(Runtime& rt, const PrintRequest& request);
std::optional<std::string> outputDevice(Runtime& rt, const std::string& choices);
void emailReport(Runtime& rt, const std::string& file);
// The key of the "modello" field: a list titled "Scegli il file da allegare"
// of the text and HTML files (*.txt, *.htm, *.html) of the current data
// folder; the chosen path, padded to 255, goes into the active field.
void chooseTemplate(Runtime& rt);

void registerReportFunctions(Runtime& rt);

}  // namespace kob::report
