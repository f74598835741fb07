// FelRegister: the e-invoice register `fel` of a company and year (and the
// previous year's, open under the alias `oldfel`), one record per issued
// ("V") or received ("A") document, with the document and its receipts
// stored compressed (stored_memo.h). Order 1 is tipo+protinv, order 2
// tipo+caus+ndoc, order 3 nomefile.
//
//   FELXML()                          the invoice XML of the current record;
//                                     plain legacy text is stored compressed
//                                     on the way (under a record lock)
//   SIGNEDXML()                       the current record keeps a signed file
//   NEXTNUMERICPROT(cAlias)           next free five-digit number of the "V"
//                                     records; "00000" when exhausted
//   SEEKXMLNAMEANDTYPE(cName, cType, lPrevious)
//   SEARCHFORXMLNAME(cFileName, cType, lPrevious)
// Every function leaves the register's order, record and the selected work
// area as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::einvoice {

inline constexpr const char* kUnreadableStored =
    "La fattura elettronica presente nel registro\nrisulta illeggibile o il suo formato non \xE8 corretto";
inline constexpr const char* kNumbersExhausted = "Esauriti i protocolli numerici a disposizione";

class FelRegister {
 public:
  static constexpr int kByNumber = 1, kByDocument = 2, kByName = 3;

  // FELXML on the current record of `alias`; "" (after the message) when unreadable.
  static std::string invoiceXml(Runtime& rt, std::string_view alias = "fel");
  // The stored bytes of the current record's FILEXML, expanded; nothing when unreadable.
  static std::optional<std::string> storedFile(dbf::WorkArea& fel);
  static bool signedFile(Runtime& rt, std::string_view alias = "fel");
  // NEXTNUMERICPROT.
  static std::string nextIssuedNumber(Runtime& rt, std::string_view alias = "fel");
  // The next "A" number: the highest five-digit PROTINV of the "A" records + 1.
  static std::string nextReceivedNumber(Runtime& rt, std::string_view alias = "fel");
  static bool seekNameAndType(Runtime& rt, std::string_view name, std::string_view type, bool previous);
  static bool searchForName(Runtime& rt, std::string_view fileName, std::string_view type, bool previous);
  // The last record of kind `type` for document type + number; 0 when none.
  static uint32_t recordOf(Runtime& rt, std::string_view type, std::string_view docType, std::string_view number,
                           std::string_view alias = "fel");
};

void registerFelRegisterFunctions(Runtime& rt);

}  // namespace kob::einvoice
