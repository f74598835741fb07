// The names of the stock module that other modules, forms and layouts call
// by name, one constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::stock::names {

// The stock situation of a period, printed with the trial balance.
inline constexpr std::string_view kSituazioneMagazzino = "SITUAZIONEMAGAZZINO";
// The steps of the situation: a period's rows added, a party's or an
// article's totals moved onto its account, the closing stock valued.
inline constexpr std::string_view kProgSeqM = "PROGSEQM";
inline constexpr std::string_view kAggRiepCfm = "AGGRIEPCFM";
inline constexpr std::string_view kAggRiepMg = "AGGRIEPMG";
inline constexpr std::string_view kRimFinali = "RIMFINALI";
// The warehouse side of freezing a month.
inline constexpr std::string_view kCongelaMag = "CONGELAMAG";
// The closing-stock values of the article ledger's footer.
inline constexpr std::string_view kLifo = "LIFO";
inline constexpr std::string_view kFifo = "FIFO";
// The figures the stock layouts print: a situation line's, an average
// price, a markup.
inline constexpr std::string_view kSitMagVal = "SITMAGVAL";
inline constexpr std::string_view kMagPrezzo = "MAGPREZZO";
inline constexpr std::string_view kMagRicarico = "MAGRICARICO";

// The warehouse ledger of an article.
inline constexpr std::string_view kMastrinoM = "MASTRINOM";
// The single ledger, the WHEN functions of its form, and the stock-book
// card of an article.
inline constexpr std::string_view kSingleLedger = "M_PRG121";
inline constexpr std::string_view kPresContoM = "_PRESCONTOM";
inline constexpr std::string_view kPreTipMag = "_PRETIPMAG";
inline constexpr std::string_view kCardPreparation = "M_PRG322";
inline constexpr std::string_view kCard = "M_PRG323";
// The print of the whole stock situation.
inline constexpr std::string_view kValuationPrint = "M_PRG224";
// The opening stock of the year and the suspended notes of the previous one.
inline constexpr std::string_view kOpeningStock = "M_PRG23";
inline constexpr std::string_view kSuspendedNotes = "M_PRG26";

// The situation of one warehouse: its computation and its prints.
inline constexpr std::string_view kProgSeqMn = "PROGSEQMN";
inline constexpr std::string_view kProgSeqMnd = "PROGSEQMND";
inline constexpr std::string_view kStSitMag = "STSITMAG";
inline constexpr std::string_view kStSitMagD = "STSITMAGD";
inline constexpr std::string_view kWarehouseSituation = "M_PRG225";
inline constexpr std::string_view kStockBookArticles = "M_PRG3211";
inline constexpr std::string_view kStockBookSuppliers = "M_PRG3212";
// The article list and the period of the year to date.
inline constexpr std::string_view kStaArt = "STAART";
inline constexpr std::string_view kArticlesByCode = "M_PRG331";
inline constexpr std::string_view kArticlesByName = "M_PRG332";
inline constexpr std::string_view kDaDataAData = "DADATAADATA";
// The ledgers of a range of articles into one output.
inline constexpr std::string_view kMultiMastrM = "MULTIMASTRM";

// The totals of a period per document type, by article and by party.
inline constexpr std::string_view kTotalsByArticle = "M_PRG24";
inline constexpr std::string_view kTotalsByParty = "M_PRG25";
// The delivery notes of a class in a period, for sales and purchases; the
// warehouse journal of quantities; the sales per agent.
inline constexpr std::string_view kConBoll = "CONBOLL";
inline constexpr std::string_view kSalesNotes = "M_PRG1312";
inline constexpr std::string_view kPurchaseNotes = "M_PRG1322";
inline constexpr std::string_view kWarehouseJournal = "M_PRG311";
inline constexpr std::string_view kSalesByAgent = "M_PRG124";
// The value and inventory forms of the warehouse journal.
inline constexpr std::string_view kJournalValue = "M_PRG312";
inline constexpr std::string_view kJournalInventory = "M_PRG313";

// The goods a party moved, and its entries for suppliers and customers.
inline constexpr std::string_view kMagArt = "MAGART";
inline constexpr std::string_view kGoodsOfSupplier = "M_PRG122";
inline constexpr std::string_view kGoodsOfCustomer = "M_PRG123";

}  // namespace kob::stock::names
