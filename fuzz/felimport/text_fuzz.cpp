// Fuzzes the reading of texts from outside: any bytes are turned into UTF-8
// or refused with a reason (what comes out is always valid UTF-8); every
// element of a parsed document gives its whole text; any file name gives a
// stored name of plain characters within the register's width, and a shown
// name on one line.
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/einvoice/file_names.h"
#include "books/einvoice/xml_document.h"
#include "books/einvoice/xml_encoding.h"

namespace {

using namespace kob::einvoice;

void checkText(std::string_view bytes) {
  std::string_view text = bytes;
  std::string converted, problem;
  if (!XmlEncoding::toUtf8(text, converted, problem)) {
    if (problem.empty()) std::abort();
    return;
  }
  if (XmlEncoding::invalidUtf8(text) != std::string_view::npos) std::abort();
  XmlDocument doc;
  if (!doc.parse(bytes, problem)) {
    if (problem.empty()) std::abort();
    return;
  }
  for (kob::xml::Node n = nextInside(doc.node(), doc.node()); n; n = nextInside(n, doc.node()))
    if (n.type() == kob::xml::kElement) (void)elementText(n);
}

void checkName(std::string_view name) {
  int calls = 0;
  const std::string stored = FileNames::storedName(name, 50, [&](const std::string&) { return ++calls < 3; });
  if (stored.empty() || stored.size() > 50 || stored.front() == '.' || stored.find("..") != std::string::npos) std::abort();
  for (unsigned char c : stored)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') std::abort();
  for (unsigned char c : FileNames::shown(name))
    if (c < 0x20 || c == 0x7F || c == 0xA7) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkText(bytes);
  checkName(bytes.substr(0, 120));
  return 0;
}
