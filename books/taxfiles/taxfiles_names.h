// The names of the tax files module that other modules call by name, one
// constant each; its registration uses them too.
#pragma once

#include <string_view>

namespace kob::taxfiles::names {

// A value as a fixed-width field ("NN", "NU", "CB", "CE").
inline constexpr std::string_view kFormatta = "FORMATTA";
// A date (or its "dd/mm/yyyy" text) as "ddmmyyyy".
inline constexpr std::string_view kFData = "FDATA";
// A date as "ddmmyyyy", zeros for anything else.
inline constexpr std::string_view kDtoSi = "DTOSI";
// The sender record "A" of a communication.
inline constexpr std::string_view kGeneraRecA = "GENERARECA";
// The positional head of a detail record.
inline constexpr std::string_view kRecordPosiz = "RECORDPOSIZ";
// A non-positional field: code, column, value.
inline constexpr std::string_view kCampoNonPosiz = "CAMPONONPOSIZ";
// The sign of a section's totals.
inline constexpr std::string_view kSegnoSezione = "SEGNOSEZIONE";
// The status word of a communication flag.
inline constexpr std::string_view kStatusCds = "STATUSCDS";
// Whether a country lies outside the European Union.
inline constexpr std::string_view kExtraCee = "EXTRACEE";
// The F24 telematic file.
inline constexpr std::string_view kPrg581 = "PRG581";
// The annual VAT communication file.
inline constexpr std::string_view kPrg571 = "PRG571";
// The intermediary's data (table studio) and its F10.
inline constexpr std::string_view kPrg572 = "PRG572";
inline constexpr std::string_view kDati = "DATI";
// The situation of the annual VAT communications.
inline constexpr std::string_view kPrg573 = "PRG573";
// The status of the current company's annual VAT communication.
inline constexpr std::string_view kPrg5741 = "PRG5741";
// The printed annual VAT communication.
inline constexpr std::string_view kPrg575 = "PRG575";
// Record "B" of the annual VAT communication of the current company.
inline constexpr std::string_view kScriviRecB = "SCRIVIRECB";
// The situation of the multi-purpose communications.
inline constexpr std::string_view kPrg592 = "PRG592";
// The status of the current company's multi-purpose communication.
inline constexpr std::string_view kPrg5931 = "PRG5931";
// The printed multi-purpose communication.
inline constexpr std::string_view kPrg594 = "PRG594";
// The multi-purpose communication of the current company: its documents,
// its records and the records' parts.
inline constexpr std::string_view kFlussoPoliv = "FLUSSOPOLIV";
inline constexpr std::string_view kTenutaCor = "TENUTACOR";
inline constexpr std::string_view kGeneraPolivD = "GENERAPOLIVD";
inline constexpr std::string_view kGeneraPolivB = "GENERAPOLIVB";
inline constexpr std::string_view kGeneraPolivE = "GENERAPOLIVE";
inline constexpr std::string_view kGeneraPolivZ = "GENERAPOLIVZ";
inline constexpr std::string_view kPreparaRec = "PREPARAREC";
// Records "M" and "V" of the F24 file for the current company.
inline constexpr std::string_view kScriviRecM = "SCRIVIRECM";
inline constexpr std::string_view kScriviRecV = "SCRIVIRECV";
// The multi-purpose communication file.
inline constexpr std::string_view kPrg591 = "PRG591";
// The check of the kind of sending of the multi-purpose communication.
inline constexpr std::string_view kCtrlTipoInvio = "CTRLTIPOINVIO";
// The pick list of the kinds of sending.
inline constexpr std::string_view kLkpTipoInvio = "LKPTIPOINVIO";
// The annual VAT communications sent back to ready.
inline constexpr std::string_view kPrg5742 = "PRG5742";
// The multi-purpose communications sent back to ready.
inline constexpr std::string_view kPrg5932 = "PRG5932";
// The F24 forms of a due date sent back to ready.
inline constexpr std::string_view kPrg583 = "PRG583";

// The F24 forms of the company: the code form, the pick list, the form.
inline constexpr std::string_view kPrg15 = "PRG15";
inline constexpr std::string_view kLkpF24 = "LKPF24";
inline constexpr std::string_view kEditF24 = "EDITF24";
// The grid of a section of an F24 form, and one per section.
inline constexpr std::string_view kPrepF24 = "PREPF24";
inline constexpr std::string_view kPrepEF24 = "PREPEF24";
inline constexpr std::string_view kPrepIF24 = "PREPIF24";
inline constexpr std::string_view kPrepRF24 = "PREPRF24";
inline constexpr std::string_view kPrepCF24 = "PREPCF24";
inline constexpr std::string_view kPrepLF24 = "PREPLF24";
// The totals of an F24 form: a section's, shown beside its grid, the form's.
inline constexpr std::string_view kTotF24 = "TOTF24";
inline constexpr std::string_view kF24RigaVuota = "F24RIGAVUOTA";
inline constexpr std::string_view kDispTotF24 = "DISPTOTF24";
inline constexpr std::string_view kF24Tot = "F24TOT";
// The F24 form's header saved, checked and saved, deleted.
inline constexpr std::string_view kSaveF24 = "SAVEF24";
inline constexpr std::string_view kCtrlF24 = "CTRLF24";
inline constexpr std::string_view kDeleF24 = "DELEF24";
// The F24 form printed.
inline constexpr std::string_view kPrintF24 = "PRINTF24";

// The F24 forms of every company listed; the address book of the F24 files.
inline constexpr std::string_view kPrg582 = "PRG582";
inline constexpr std::string_view kPrg584 = "PRG584";

}  // namespace kob::taxfiles::names
