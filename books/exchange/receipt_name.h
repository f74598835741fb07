// ReceiptName: what an SdI receipt's file name says. The names follow the
// rule "IT" + sender identifier, "_", the file's progressive, "_", the
// two-letter kind, "_", a sequence, ".xml"; the metadata file of a received
// invoice may also be named after the invoice file plus "_metaDato.xml".
// Names are compared ignoring case; only the base name is ever looked at.
//
//   ReceiptName r = ReceiptName::parse("IT01234567890_00042_NS_001.xml");
//   r.sender == "IT01234567890", r.progressive == "00042", r.kind == "NS"
//   ReceiptName::slot("NS") == ReceiptSlot::kDelivery
#pragma once

#include <string>
#include <string_view>

namespace kob::exchange {

// Where a receipt of a kind is kept in a register record.
enum class ReceiptSlot {
  kNone,      // not a receipt kind
  kDelivery,  // RICINV / TIPINV: RC, NS, MC and the metadata file MT
  kOutcome,   // RICESITO / TIPESI: NE, DT, AT
};

struct ReceiptName {
  std::string base;         // the base name as given
  std::string sender;       // first "_" part, upper case
  std::string progressive;  // second part, upper case
  std::string kind;         // third part, upper case ("MT" for "_metaDato.xml")

  static ReceiptName parse(std::string_view name);
  static ReceiptSlot slot(std::string_view kind);
  // The kind names shown to the user ("RC" "Ricevuta di consegna", ...); "" when unknown.
  static std::string kindName(std::string_view kind);
  // The name begins with `prefix`, case ignored.
  static bool startsWith(std::string_view name, std::string_view prefix);
  static bool sameName(std::string_view a, std::string_view b);
};

}  // namespace kob::exchange
