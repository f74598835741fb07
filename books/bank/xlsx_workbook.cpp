// The in-memory reading of a workbook's first sheet.
#include "books/bank/xlsx_workbook.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace kob::bank {
namespace {

// The buffer minizip reads as its file.
struct Buffer {
  std::string_view bytes;
  ZPOS64_T pos = 0;
};

voidpf ZCALLBACK openBuf(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK readBuf(voidpf, voidpf stream, void* buf, uLong size) {
  auto* b = static_cast<Buffer*>(stream);
  const ZPOS64_T left = b->pos < b->bytes.size() ? b->bytes.size() - b->pos : 0;
  const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(left, size));
  if (n > 0) std::memcpy(buf, b->bytes.data() + b->pos, n);
  b->pos += n;
  return n;
}
uLong ZCALLBACK writeBuf(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK tellBuf(voidpf, voidpf stream) { return static_cast<Buffer*>(stream)->pos; }
long ZCALLBACK seekBuf(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* b = static_cast<Buffer*>(stream);
  ZPOS64_T base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = b->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = b->bytes.size();
  if (base + offset > b->bytes.size()) return -1;
  b->pos = base + offset;
  return 0;
}
int ZCALLBACK closeBuf(voidpf, voidpf) { return 0; }
int ZCALLBACK errorBuf(voidpf, voidpf) { return 0; }

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};

// The entry named `name` (letters in any case), inflated; nothing when
// missing; `problem` set when it is there but cannot be read.
std::optional<std::string> entry(unzFile zip, std::string_view name, std::string& problem) {
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char raw[512] = {0};
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof(raw) - 1, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    if (!equalsIgnoringAsciiCase(raw, name)) continue;
    if (info.uncompressed_size > XlsxWorkbook::kMaxPart) {
      problem = "Impossibile leggere " + std::string(name) + ": dimensione eccessiva";
      return std::nullopt;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      problem = "Impossibile leggere " + std::string(name);
      return std::nullopt;
    }
    std::string out;
    char buf[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buf, sizeof(buf))) > 0) {
      out.append(buf, static_cast<size_t>(n));
      if (out.size() > XlsxWorkbook::kMaxPart) {
        n = -1;
        break;
      }
    }
    const int closed = unzCloseCurrentFile(zip);
    if (n < 0 || closed != UNZ_OK) {
      problem = "Impossibile leggere " + std::string(name) + ": file compresso danneggiato";
      return std::nullopt;
    }
    return out;
  }
  return std::nullopt;
}

// Predefined and numeric references only: no document type, no declared entity.
constexpr unsigned kParse = pugi::parse_default & ~pugi::parse_doctype;

// Every text run below `node` joined ("t" elements; phonetic runs left out).
std::string runs(const pugi::xml_node& node) {
  std::string out;
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    if (std::strcmp(n.name(), "rPh") == 0) continue;
    if (std::strcmp(n.name(), "t") == 0) out += n.text().get();
    else out += runs(n);
  }
  return out;
}

std::string local(std::string_view s) { return cp1252::fromUtf8(s); }

std::string cellValue(const pugi::xml_node& c, const std::vector<std::string>& shared) {
  const std::string_view type = c.attribute("t").value();
  if (type == "inlineStr") return local(runs(c.child("is")));
  const std::string v = c.child("v").text().get();
  if (type == "s") {
    const size_t i = static_cast<size_t>(std::strtoul(v.c_str(), nullptr, 10));
    return digitsOnly(v) && i < shared.size() ? shared[i] : std::string();
  }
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
  while (n < reference.size() && ((reference[n] >= 'A' && reference[n] <= 'Z') || (reference[n] >= 'a' && reference[n] <= 'z')))
    ++n;
  return upperAscii(reference.substr(0, n));
}

Workbook XlsxWorkbook::read(std::string_view bytes) {
  Workbook wb;
  Buffer buffer{bytes, 0};
  zlib_filefunc64_def io{openBuf, readBuf, writeBuf, tellBuf, seekBuf, closeBuf, errorBuf, &buffer};
  std::unique_ptr<void, ZipCloser> zip(unzOpen2_64("mem", &io));
  if (!zip) {
    wb.problem = "Impossibile aprire il file compresso";
    return wb;
  }
  std::string problem;
  if (std::optional<std::string> strings = entry(zip.get(), "xl/sharedStrings.xml", problem)) {
    pugi::xml_document doc;
    if (!doc.load_buffer(strings->data(), strings->size(), kParse)) {
      wb.problem = "Testi condivisi della cartella di lavoro non leggibili";
      return wb;
    }
    for (pugi::xml_node si : doc.child("sst").children("si")) wb.shared.push_back(local(runs(si)));
  }
  if (!problem.empty()) {
    wb.problem = problem;
    return wb;
  }
  std::optional<std::string> sheet = entry(zip.get(), "xl/worksheets/sheet1.xml", problem);
  if (!sheet) {
    wb.problem = problem.empty() ? "Il file non contiene il primo foglio di lavoro" : problem;
    return wb;
  }
  pugi::xml_document doc;
  if (!doc.load_buffer(sheet->data(), sheet->size(), kParse)) {
    wb.problem = "Foglio di lavoro non leggibile";
    return wb;
  }
  for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row")) {
    SheetRow r;
    r.number = row.attribute("r").as_int(0);
    for (pugi::xml_node c : row.children("c")) {
      const std::string ref = upperAscii(c.attribute("r").value());
      SheetCell cell{columnOf(ref), cellValue(c, wb.shared)};
      wb.byReference[ref] = cell.value;
      r.cells.push_back(std::move(cell));
    }
    wb.rows.push_back(std::move(r));
  }
  wb.ok = true;
  return wb;
}

}  // namespace kob::bank
