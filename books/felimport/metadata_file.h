// MetadataFile: the exchange system's metadata file that travels beside a
// received invoice, in its two forms:
//   SdI form           elements IdentificativoSdI and NomeFile;
//   intermediary form  an element metadatiFattura holding pairs of a `nome`
//                      element and the element after it with the value, for
//                      "idfile" (the identifier), "dataaccoglienza" (the
//                      acceptance timestamp, its date kept) and "nomefile".
// Also the settlement limit of an acceptance date and the comparison name of
// an invoice file (its name less what precedes the first "_" when it holds
// more than one "_").
//
//   CERCAFILEMETADATO(cInvoicePath)          the metadata file beside it, or ""
//   GETMETADATI(cFile[, @dAccepted, @cName])  the identifier, or ""
//   TRAVASAFTEL(cInvoice, cMeta, cDone)      both files moved into cDone
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

struct Metadata {
  enum class Form { None, Sdi, Intermediary };
  Form form = Form::None;
  std::string sdiId;
  std::string fileName;  // the invoice it belongs to
  Date accepted;         // intermediary form only
  std::string hash;      // SdI form: the SHA-256 of the invoice file, hex, lower case ("" when none)
};

class MetadataFile {
 public:
  // Nothing when the text is not well-formed XML; Form::None when it is
  // neither form.
  static std::optional<Metadata> parse(std::string_view text);
  static std::string comparisonName(std::string_view fileName);
  // "" when the metadata carry no hash or carry `fileHash` (the SHA-256 of
  // the file, einvoice::sha256Hex); else why the file is not the one the
  // metadata file `metaName` speaks of, both hashes named.
  static std::string hashMismatch(const Metadata& m, const std::string& metaName, const std::string& fileName,
                                  const std::string& fileHash);
  // The path of the metadata file of the invoice at `invoicePath` lying in
  // the same folder, "" when none.
  static std::string find(Runtime& rt, const std::string& invoicePath);
  // 31 December for December, or for a quarterly company after September;
  // else the 15th of the next month (monthly) or of the second month after
  // the quarter (quarterly).
  static Date settlementLimit(Date accepted, bool quarterly);
  // Moves the invoice and its metadata file (found when `metaPath` is "")
  // into `doneFolder` under their base names; "" or why not.
  static std::string moveToDone(Runtime& rt, const std::string& invoicePath, std::string metaPath,
                                const std::string& doneFolder);
};

// The metadata files of one folder, each read once, for a run over many of
// its invoices: find() gives what MetadataFile::find gives while the run
// moves files out of the folder and adds none.
class MetadataIndex {
 public:
  MetadataIndex(Runtime& rt, const std::string& folder);
  // The path of the metadata file of the invoice `name` of the folder, ""
  // when none.
  std::string find(const std::string& name) const;

 private:
  Runtime& rt_;
  std::string folder_;
  std::map<std::string, std::vector<std::string>> byInvoice_;  // the name it holds -> files, in folder order
};

// Whether the company settles VAT quarterly (company setting A102).
bool quarterlySettlement(Runtime& rt);
// A date as dd/mm/yyyy.
std::string dmyText(Date d);

// The folder of a path ("" for a bare name) and its last part.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

void registerMetadataFunctions(Runtime& rt);

}  // namespace kob::felimport
