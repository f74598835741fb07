// The in-memory reading of a workbook's first sheet.
#include "books/bank/xlsx_workbook.h"

#include <cstring>
#include <optional>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/files/memory_zip.h"
#include "platform/xml/xml_tree.h"

namespace kob::bank {
namespace {

// The entry named `name` (letters in any case), inflated; nothing when
// missing; `problem` set when it is there but cannot be read.
std::optional<std::string> entry(files::MemoryZip& zip, std::string_view name, std::string& problem) {
  std::optional<std::string> out;
  // The first readable entry whose name matches decides the result: returning true moves the visit
  // on, false stops it.
  zip.forEach([&](const files::ZipEntryInfo& info) {
    if (!info.readable || !equalsIgnoringAsciiCase(info.name, name)) return true;
    // An oversized entry is refused before inflating, and inflate itself is capped at kMaxPart;
    // either failure leaves `out` empty with `problem` set, which the caller tells apart from a
    // missing entry.
    if (info.size > XlsxWorkbook::kMaxPart) {
      problem = "Impossibile leggere " + std::string(name) + ": dimensione eccessiva";
      return false;
    }
    std::string text;
    if (!zip.inflate(XlsxWorkbook::kMaxPart, text)) {
      problem = "Impossibile leggere " + std::string(name) + ": file compresso danneggiato";
      return false;
    }
    out = std::move(text);
    return false;
  });
  return out;
}

// Every text run below `node` joined ("t" elements; phonetic runs left out).
std::string runs(const xml::Node& node) {
  std::string out;
  for (xml::Node n = node.first_child(); n; n = n.next_sibling()) {
    // Phonetic runs are skipped whole and other elements are searched recursively, so
    // <r><t>Ab</t></r><r><t>c</t></r> joins to "Abc".
    if (std::strcmp(n.name(), "rPh") == 0) continue;
    if (std::strcmp(n.name(), "t") == 0) out += n.text().get();
    else out += runs(n);
  }
  return out;
}

std::string local(std::string_view s) { return cp1252::fromUtf8(s); }

std::string cellValue(const xml::Node& c, const std::vector<std::string>& shared) {
  const std::string_view type = c.attribute("t").value();
  if (type == "inlineStr") return local(runs(c.child("is")));
  const std::string v = c.child("v").text().get();
  if (type == "s") {
    const size_t i = static_cast<size_t>(std::strtoul(v.c_str(), nullptr, 10));
    // The value indexes the shared strings, which were converted when loaded: "2" with three
    // strings gives the third, "5" or non-digit text gives an empty cell.
    return digitsOnly(v) && i < shared.size() ? shared[i] : std::string();
  }
  // Numbers and any other typed values come back as the v text, converted from UTF-8.
  return local(v);
}

}  // namespace

const SheetCell* SheetRow::find(std::string_view column) const {
  for (const SheetCell& c : cells)
    if (c.column == column) return &c;
  return nullptr;
}

std::string XlsxWorkbook::columnOf(std::string_view reference) {
  size_t n = 0;
  // Only the leading letters count: "ab12" gives "AB", "12" gives an empty column.
  while (n < reference.size() && ((reference[n] >= 'A' && reference[n] <= 'Z') || (reference[n] >= 'a' && reference[n] <= 'z')))
    ++n;
  return upperAscii(reference.substr(0, n));
}

Workbook XlsxWorkbook::read(std::string_view bytes) {
  Workbook wb;
  files::MemoryZip zip(bytes);
  if (!zip.opened()) {
    wb.problem = "Impossibile aprire il file compresso";
    return wb;
  }
  std::string problem;
  // Shared strings load before the sheet because cellValue resolves indices against wb.shared; a
  // workbook without that part simply has none.
  if (std::optional<std::string> strings = entry(zip, "xl/sharedStrings.xml", problem)) {
    xml::Document doc;
    if (!xml::parse(doc, *strings)) {
      wb.problem = "Testi condivisi della cartella di lavoro non leggibili";
      return wb;
    }
    for (xml::Node si : doc.child("sst").children("si")) wb.shared.push_back(local(runs(si)));
  }
  // Checked after the block because entry returns nothing both when the part is missing and when
  // it cannot be read.
  if (!problem.empty()) {
    wb.problem = problem;
    return wb;
  }
  std::optional<std::string> sheet = entry(zip, "xl/worksheets/sheet1.xml", problem);
  if (!sheet) {
    wb.problem = problem.empty() ? "Il file non contiene il primo foglio di lavoro" : problem;
    return wb;
  }
  xml::Document doc;
  if (!xml::parse(doc, *sheet)) {
    wb.problem = "Foglio di lavoro non leggibile";
    return wb;
  }
  for (xml::Node row : doc.child("worksheet").child("sheetData").children("row")) {
    SheetRow r;
    r.number = row.attribute("r").as_int(0);
    for (xml::Node c : row.children("c")) {
      const std::string ref = upperAscii(c.attribute("r").value());
      SheetCell cell{columnOf(ref), cellValue(c, wb.shared)};
      // A reference seen twice keeps the later value here, while the row holds both cells.
      wb.byReference[ref] = cell.value;
      r.cells.push_back(std::move(cell));
    }
    wb.rows.push_back(std::move(r));
  }
  // ok is set only here; every earlier return leaves it false with a problem.
  wb.ok = true;
  return wb;
}

}  // namespace kob::bank
