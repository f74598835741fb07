// The names of the master data module that other modules call by name, one constant
// each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::masterdata::names {

// The pick list of a code table.
inline constexpr std::string_view kLkpTab = "LKPTAB";
// Shows the files linked to a document.
inline constexpr std::string_view kKobVediAll = "KOB_VEDIALL";
// The card of a customer or supplier.
inline constexpr std::string_view kTgstArcConto = "TGSTARCCONTO";
// Links a file to a document.
inline constexpr std::string_view kPdfLink = "PDFLINK";
// The rate of a VAT code.
inline constexpr std::string_view kGetAliqIva = "GETALIQIVA";
// The SCONTO field of an account, customer or supplier.
inline constexpr std::string_view kGetSconto = "GETSCONTO";
// The kind of a VAT code.
inline constexpr std::string_view kWhatFlagIva = "WHATFLAGIVA";
// Creates a document type of class P when it is missing.
inline constexpr std::string_view kTestaCausale = "TESTACAUSALE";
// Sex, birth date and birthplace of a natural person from the fiscal code.
inline constexpr std::string_view kGetDatiFromCf = "GETDATIFROMCF";

}  // namespace kob::masterdata::names
