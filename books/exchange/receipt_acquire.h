// ReceiptAcquirer: the files SdI and the signing program return, acquired
// into the register held for exclusive use (RegisterSession):
//   issuedReceipt(path)   one receipt of an issued invoice (RICFTELET): the
//                         name must be the company's ("IT" + VAT) and carry
//                         the PROTINV of a "V" record and a known kind
//   massReceipts()        every receipt waiting in "ricevute/" for the "V"
//                         records that lack one (FTELACQMASRIC)
//   signedInvoice(path)   a signed invoice replacing the stored one of its
//                         "V" record (FTELFIRMATA): only one whose signature
//                         verifies over that same invoice (same bytes or
//                         the same document in canonical form); a signer
//                         not trusted is taken after the question
//   receivedMetadata(path) the metadata file of the current "A" record
//                         (RICFTELETA)
// Every file is read through the bounded reader (platform/files/
// bounded_read.h): one larger than a received file may be is refused,
// naming the file and the limit, before anything is read.
// Names are read by their base name only and compared ignoring case. The
// screen's side of the acquisition: it asks the questions and tells the
// user in Italian the outcome of the writes (ReceiptStore); false when
// nothing was stored.
#pragma once

#include <optional>
#include <string>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class ReceiptAcquirer {
 public:
  ReceiptAcquirer(Runtime& rt, dbf::WorkArea& fel);

  bool issuedReceipt(const std::string& path);
  // False when a file of an unknown kind stopped the run.
  bool massReceipts();
  bool signedInvoice(const std::string& path);
  bool receivedMetadata(const std::string& path);

 private:
  bool seekIssued(const std::string& progressive);
  std::string document() const;
  std::optional<std::string> read(const std::string& path);
  bool signatureTaken(const std::string& base, const std::string& bytes, const std::optional<std::string>& stored);
  bool storeAsked(const std::string& kind, const std::string& bytes, bool fillSdi);

  Runtime& rt_;
  dbf::WorkArea& fel_;
  std::string sender_;
};

void registerReceiptAcquisition(Runtime& rt);

}  // namespace kob::exchange
