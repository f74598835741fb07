// PdfDocument: one libharu document, compressed (text, images, metadata),
// with the Windows-1252 encoder ("WinAnsiEncoding") current, shared by the
// reports of a kept-open chain. libharu's errors are caught by the error
// handler and kept here: an operation that fails leaves the document usable
// and ok() false until clearError(), never an exit.
#pragma once

#include <hpdf.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kob::report {

class PdfDocument {
 public:
  // A new document; ok() false when libharu could not make one.
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  HPDF_Doc handle() const { return doc_; }
  bool ok() const { return doc_ != nullptr && error_ == 0; }
  // The last libharu error as text (Italian), "" when none.
  std::string errorText() const;
  void clearError();

  // Courier in WinAnsiEncoding ("Courier", "Courier-Bold", "Courier-Oblique",
  // "Courier-BoldOblique"); null on failure. Each is looked up once per
  // document.
  HPDF_Font font(const char* name);
  // An image of a PNG (".png") or JPEG (".jpg") file that exists; null for
  // any other file, without error.
  HPDF_Image loadImage(const std::string& path);

  // Writes the document to a file; false with errorText().
  bool saveToFile(const std::string& path);
  // The document's bytes; false with errorText().
  bool saveToMemory(std::string& bytes);

 private:
  static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self);

  HPDF_Doc doc_ = nullptr;
  std::vector<std::pair<std::string, HPDF_Font>> fonts_;
  unsigned long error_ = 0;
  unsigned long detail_ = 0;
};

}  // namespace kob::report
