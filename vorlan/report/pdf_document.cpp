// PdfDocument: the libharu document, its error state, fonts, images, saving.
#include "vorlan/report/pdf_document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace kob::report {

namespace {

// Block size, in bytes, of the memory pool passed to HPDF_NewEx.
constexpr HPDF_UINT kPoolBlock = 256 * 1024;

// Returns the extension with its dot, lower-cased: "Logo.PNG" gives ".png"; a path without a dot,
// or whose last dot is in a folder name such as "/a.b/logo", gives "".
std::string lowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// False for a missing path and for anything that is not a regular file, such as a folder.
bool regularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PdfDocument::PdfDocument() {
  // libharu's many small objects come from its own pool of large blocks,
  // released with the document.
  doc_ = HPDF_NewEx(&PdfDocument::onError, nullptr, nullptr, kPoolBlock, this);
  // Without a handle every other method returns early, and ok() stays false.
  if (!doc_) return;
  HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
  HPDF_SetCurrentEncoder(doc_, "WinAnsiEncoding");
}

PdfDocument::~PdfDocument() {
  if (doc_) HPDF_Free(doc_);
}

// The error handler receives the document as its user data; each error overwrites the one before
// it and stays until clearError().
void PdfDocument::onError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
  auto* d = static_cast<PdfDocument*>(self);
  d->error_ = error;
  d->detail_ = detail;
}

std::string PdfDocument::errorText() const {
  if (!doc_) return "Impossibile creare il documento PDF";
  if (error_ == 0) return {};
  // For file errors the detail is the system error number, shown as its message; any other error
  // shows both codes, the first as at least four upper-case hex digits and the second in decimal.
  if (error_ == HPDF_FILE_OPEN_ERROR || error_ == HPDF_FILE_IO_ERROR) return std::strerror(static_cast<int>(detail_));
  char code[48];
  std::snprintf(code, sizeof code, "0x%04lX/%lu", error_, detail_);
  return std::string("Errore della libreria PDF ") + code;
}

void PdfDocument::clearError() {
  error_ = detail_ = 0;
  // Also clears libharu's own error state on the handle.
  if (doc_) HPDF_ResetError(doc_);
}

HPDF_Font PdfDocument::font(const char* name) {
  if (!doc_) return nullptr;
  // A linear look-up by name; a failed HPDF_GetFont is not cached, so the next call tries again.
  for (const auto& [known, font] : fonts_)
    if (known == name) return font;
  HPDF_Font font = HPDF_GetFont(doc_, name, "WinAnsiEncoding");
  if (font) fonts_.emplace_back(name, font);
  return font;
}

HPDF_Image PdfDocument::loadImage(const std::string& path) {
  if (!doc_ || !regularFile(path)) return nullptr;
  const std::string ext = lowerExtension(path);
  HPDF_Image image = nullptr;
  // Only these two extensions are loaded, after lowerExtension has folded their case.
  if (ext == ".png") image = HPDF_LoadPngImageFromFile(doc_, path.c_str());
  else if (ext == ".jpg") image = HPDF_LoadJpegImageFromFile(doc_, path.c_str());
  else return nullptr;
  // A file that is not a readable image is skipped, not an error of the report.
  if (!image) clearError();
  return image;
}

bool PdfDocument::saveToFile(const std::string& path) {
  if (!doc_) return false;
  // Without this, an earlier error left in error_ would make a good save look failed; success
  // needs both libharu's status and no error reported to the handler during the save.
  clearError();
  return HPDF_SaveToFile(doc_, path.c_str()) == HPDF_OK && error_ == 0;
}

bool PdfDocument::saveToMemory(std::string& bytes) {
  if (!doc_) return false;
  clearError();
  if (HPDF_SaveToStream(doc_) != HPDF_OK) return false;
  // Rewinds the in-memory stream so that it is read from its first byte.
  HPDF_ResetStream(doc_);
  bytes.clear();
  HPDF_BYTE chunk[8192];
  while (true) {
    HPDF_UINT32 n = sizeof chunk;
    const HPDF_STATUS rc = HPDF_ReadFromStream(doc_, chunk, &n);
    // The bytes are appended before the status is checked, because the read that reports the end
    // may still carry its last bytes in n.
    bytes.append(reinterpret_cast<const char*>(chunk), n);
    if (rc == HPDF_STREAM_EOF) break;
    if (rc != HPDF_OK) return false;
  }
  clearError();  // the end of the stream is reported as an error
  // An empty result counts as a failure.
  return !bytes.empty();
}

}  // namespace kob::report
