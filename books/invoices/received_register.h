// ReceivedRegister: the entries of kind "A" of the e-invoice register for
// purchases registered from received files, and the files of the company's
// purchases folder ("ftel/<company>/acquisti/") that they account for.
//   prepare()   the new entry of a purchase about to be saved: next "A"
//               number, the file name, the file compressed, exchange-system
//               number and transmission date, the metadata file
//               (CERCAFILEMETADATO, by name) compressed as receipt "MT";
//               refused with its message when the purchase already has an
//               entry or the files cannot be read; the caller writes it
//               in the same document as the purchase's rows, checking
//               stillFree() under that write's locks;
//   filed()     once the entry is written: both files move into
//               "acquisti/acquisite/" (a file holding several invoices
//               only once each of its bodies has its entry);
//   enter()     prepare(), the entry written alone, filed();
//   complete()  the entry of an already registered purchase that has no
//               file yet filled from a received file (the name without
//               what precedes its first "_" when it holds more than one),
//               then the files moved; an entry that already holds a file
//               keeps it: refused with a message naming both files;
//   sweep()     every invoice file (.xml, .p7m) of the purchases folder
//               whose name is already in the register moved with its
//               metadata file, its entry completed where empty; the
//               outcome of each file.
// Files are found and moved by base name only; every failure is returned
// in Italian and leaves the register as it was: a failed write is
// returned, never passed to the error handler (a file that cannot be
// moved after its entry was written fails the outcome, the entry stays).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/invoices/invoice_save.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::invoices {

class ReceivedRegister {
 public:
  struct Entry {
    data::FieldValues fields;      // the new row of "fel"
    std::string path, metaPath;    // the files it accounts for
    std::string name;              // NOMEFILE
    size_t bodies = 1;             // invoices the file holds
    std::string type, number;      // the purchase
    std::string protocol;          // PROTINV
  };
  static common::Outcome open(Runtime& rt);
  static common::Outcome prepare(Runtime& rt, const std::string& type, const std::string& number,
                                 const ReceivedFile& file, Entry& entry);
  // Under the locks of the purchase's write: "" while the entry can still
  // be written (the purchase has none and its register number is free),
  // else why not.
  static std::string stillFree(Runtime& rt, const Entry& entry);
  static common::Outcome filed(Runtime& rt, const Entry& entry);
  static common::Outcome enter(Runtime& rt, const std::string& type, const std::string& number,
                               const ReceivedFile& file);
  static common::Outcome complete(Runtime& rt, uint32_t record, const ReceivedFile& file);
  // The file name of the entry at `record` when it already holds a file.
  static std::optional<std::string> storedFileName(Runtime& rt, uint32_t record);
  static std::vector<common::Outcome> sweep(Runtime& rt);
  // The name kept in the register for a received file's name.
  static std::string registeredName(const std::string& fileName);
};

}  // namespace kob::invoices
