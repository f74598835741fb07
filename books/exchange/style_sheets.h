// StyleSheets: our own style sheets for the documents of the exchange,
// looked up by the names the register gives them. Invoices: the SdI sheet
// of the transmission format ("fatturapa_v1.2.2.xsl",
// "fatturaordinaria_v1.2.2.xsl", "fatturasemplificata_v1.0.xsl", ...) and
// the alternative sheet "FoglioStileAssoSoftware.xsl"; orders
// "NSO-Stylesheet-Ver_5_1.xsl"; receipts one sheet per kind, named after it
// ("RC_...", "NS_...", ...), and "metadati.xsl" for metadata files.
//
//   invoiceSheetName("FPR12") == "fatturaordinaria_v1.2.2.xsl"
//   receiptSheetName("NS")   == "NS_notifica_scarto.xsl"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::exchange {

inline constexpr const char* kAlternativeSheet = "FoglioStileAssoSoftware.xsl";
inline constexpr const char* kOrderSheet = "NSO-Stylesheet-Ver_5_1.xsl";
inline constexpr const char* kMetadataSheet = "metadati.xsl";

class StyleSheets {
 public:
  // The SdI sheet name of a `versione` attribute; "" when the version begins
  // with none of "FPA", "FPR", "FSM".
  static std::string invoiceSheetName(std::string_view version);
  // The first of `names`, in name order (case ignored), that begins with
  // `kind` and ends ".xsl"; "" when none.
  static std::string firstSheetOf(std::string_view kind, std::vector<std::string> names);
  // firstSheetOf over our receipt and metadata sheets.
  static std::string receiptSheetName(std::string_view kind);
  // Every sheet name we hold.
  static std::vector<std::string> names();
  // The text of a sheet by name; nothing when we hold none of that name.
  static std::optional<std::string_view> text(std::string_view name);
};

}  // namespace kob::exchange
