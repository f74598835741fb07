// VRL_XMLOPENINBROWSER(cFile): an e-invoice shown in the browser. The file
// (plain or signed) is turned into HTML by a style sheet of our own through
// libxslt, with the reading and writing of files and the network forbidden
// to the transformation and the document's own style-sheet instruction
// ignored; the HTML is written beside the file ("<name>.html") and opened
// with the desktop's opener (xdg-open, argument vector). Without a graphic
// desktop an information box says where the file and its page are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class FpaViewer {
 public:
  // The HTML of an invoice's XML; nothing with `problem` in Italian.
  static std::optional<std::string> html(std::string_view xml, std::string& problem);
  // The HTML of an XML document through one of our own style sheets, with
  // files and network forbidden to the transformation; nothing with
  // `problem` in Italian.
  static std::optional<std::string> transform(std::string_view xml, std::string_view styleSheet,
                                              std::string& problem);
  // Writes the HTML of `file` beside it (a file of the run, deleted when it
  // ends); its path on disk, or nothing with `problem`.
  static std::optional<std::string> writePage(Runtime& rt, const std::string& file, std::string& problem);
  // Writes the HTML of `file` beside it and opens it; false with `problem`.
  static bool open(Runtime& rt, const std::string& file, std::string& problem);
};

void registerFpaViewer(Runtime& rt);

}  // namespace kob::fatturapa
