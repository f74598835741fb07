// The prints of warehouse documents: the layout of a kind in the company's
// model (falling back to the kind's "spdf" layout), and the print of a range
// of documents of one type into one output, with the transport data read or
// written and the values the layouts read prepared for each document.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

// "s" + kind + model names the layout; the kind + "spdf" one when the
// resource file has none for the model. Without the key "s" in front.
std::string documentLayout(Runtime& rt, const std::string& kind);

struct DocumentPrint {
  std::string layout;  // empty: a reprint, the layout chosen per document
  std::string type;    // 2 characters
  std::string from, to;  // 6-digit numbers
  Value device = Value::text("*");
  bool transport = false;  // read or write the transport data of every document
  std::string group;       // goods group: only documents with an article of it
  std::string file;        // without extension; empty: "_tmp_rstmpft" in the output folder
};

struct PrintOutcome : common::Outcome {
  int printed = 0;
  bool interrupted = false;  // a document's print was left with Esc
};

// FATT: every document of the range into one output (`mag` and the tables
// of the layouts open). An interrupted print closes what was printed.
PrintOutcome printDocuments(Runtime& rt, const DocumentPrint& request);

inline constexpr const char* kNoDocuments = "\xA7\xA7Non esistono documenti\xA7\xA7nei limiti imposti\xA7\xA7";

}  // namespace kob::warehouse
