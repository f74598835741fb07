// The record layouts of the tax files, one table per record type: record,
// start, width, kind, field name (and the text of a fixed field).
#pragma once

#include "books/taxfiles/record_layout.h"

namespace kob::taxfiles::layouts {

using K = FieldKind;

// Record "A" (sender) of the annual VAT and of the multi-purpose
// communications.
inline constexpr FieldSpec kCommunicationA[] = {
    {'A', 1, 1, K::fixed, "TIPO", "A"},
    {'A', 2, 14, K::blank, "FILLER1"},
    {'A', 16, 5, K::text, "FORNITURA"},
    {'A', 21, 2, K::digits, "TIPOFORN"},
    {'A', 23, 16, K::text, "CODFISC"},
    {'A', 39, 483, K::blank, "FILLER2"},
    {'A', 522, 8, K::fixed, "ZERI", "00000000"},
    {'A', 530, 1368, K::blank, "FILLER3"},
};

// The F24 file: record "A" (sender).
inline constexpr FieldSpec kF24A[] = {
    {'A', 1, 1, K::fixed, "TIPO", "A"},
    {'A', 2, 14, K::blank, "FILLER1"},
    {'A', 16, 5, K::fixed, "FORNITURA", "F24A0"},
    {'A', 21, 2, K::digits, "TIPOFORN"},
    {'A', 23, 16, K::text, "CODFIS"},
    {'A', 39, 24, K::text, "COGNOME"},
    {'A', 63, 20, K::text, "NOME"},
    {'A', 83, 1, K::text, "SESSO"},
    {'A', 84, 8, K::digits, "DNASC"},
    {'A', 92, 40, K::text, "LNASC"},
    {'A', 132, 2, K::text, "PNASC"},
    {'A', 134, 40, K::text, "LRESID"},
    {'A', 174, 2, K::text, "PRESID"},
    {'A', 176, 35, K::text, "INDIRI"},
    {'A', 211, 5, K::digits, "CAP"},
    {'A', 216, 60, K::text, "RAGSOC"},
    {'A', 276, 40, K::text, "SEDE"},
    {'A', 316, 2, K::text, "PSEDE"},
    {'A', 318, 35, K::text, "ISEDE"},
    {'A', 353, 5, K::text, "CAPSEDE"},
    {'A', 358, 40, K::text, "DOMFIS"},
    {'A', 398, 2, K::text, "PDOMFIS"},
    {'A', 400, 35, K::text, "IDOMFIS"},
    {'A', 435, 5, K::digits, "CAPDOMFIS"},
    {'A', 440, 1, K::fixed, "E", "E"},
    {'A', 441, 26, K::blank, "FILLER2"},
    {'A', 467, 55, K::text, "EMAIL"},
    {'A', 522, 3, K::fixed, "UNO", "001"},
    {'A', 525, 3, K::digits, "DITTE"},
    {'A', 528, 1370, K::blank, "FILLER3"},
};

// The F24 file: record "M" (taxpayer), one per company.
inline constexpr FieldSpec kF24M[] = {
    {'M', 1, 1, K::fixed, "TIPO", "M"},
    {'M', 2, 16, K::text, "CONTRIB"},
    {'M', 18, 8, K::digits, "PROGR"},
    {'M', 26, 3, K::fixed, "UNO", "001"},
    {'M', 29, 62, K::blank, "FILLER1"},
    {'M', 91, 2, K::fixed, "E0", "E0"},
    {'M', 93, 195, K::text, "RAPPR"},
    {'M', 288, 40, K::text, "COMUNE"},
    {'M', 328, 2, K::text, "PROV"},
    {'M', 330, 5, K::text, "CAP"},
    {'M', 335, 30, K::text, "INDIRIZZO"},
    {'M', 365, 73, K::blank, "FILLER2"},
    {'M', 438, 135, K::text, "PERSONA"},
    {'M', 573, 1195, K::blank, "FILLER3"},
    {'M', 1768, 41, K::text, "BANCA"},
    {'M', 1809, 60, K::blank, "FILLER4"},
    {'M', 1869, 4, K::fixed, "EURO", "EURO"},
    {'M', 1873, 15, K::text, "TOTALE"},
    {'M', 1888, 10, K::text, "SCADENZA"},
};

// The representative of a company (record "M" 93-287).
inline constexpr FieldSpec kF24Representative[] = {
    {'R', 1, 1, K::digits, "FLAG1"},
    {'R', 2, 16, K::text, "CODFIS"},
    {'R', 18, 1, K::digits, "FLAG2"},
    {'R', 19, 24, K::text, "COGNOME"},
    {'R', 43, 20, K::text, "NOME"},
    {'R', 63, 1, K::text, "SESSO"},
    {'R', 64, 8, K::digits, "DNASC"},
    {'R', 72, 40, K::text, "LNASC"},
    {'R', 112, 2, K::text, "PNASC"},
    {'R', 114, 40, K::text, "LRESID"},
    {'R', 154, 2, K::text, "PRESID"},
    {'R', 156, 5, K::digits, "CAP"},
    {'R', 161, 35, K::text, "INDIRIZZO"},
};

// A natural person's own data (record "M" 438-572).
inline constexpr FieldSpec kF24Person[] = {
    {'P', 1, 24, K::text, "COGNOME"},
    {'P', 25, 20, K::text, "NOME"},
    {'P', 45, 8, K::digits, "DNASC"},
    {'P', 53, 1, K::text, "SESSO"},
    {'P', 54, 25, K::text, "LNASC"},
    {'P', 79, 2, K::text, "PNASC"},
    {'P', 81, 55, K::blank, "FILLER"},
};

// The bank part of record "M" (1768-1808) when the company pays something.
inline constexpr FieldSpec kF24Bank[] = {
    {'B', 1, 2, K::digits, "TIPO"},
    {'B', 3, 16, K::text, "CONTRIB"},
    {'B', 19, 22, K::text, "CONTO"},
    {'B', 41, 1, K::text, "CIN"},
};

// The F24 file: record "V" (one form).
inline constexpr FieldSpec kF24V[] = {
    {'V', 1, 1, K::fixed, "TIPO", "V"},
    {'V', 2, 16, K::text, "CONTRIB"},
    {'V', 18, 8, K::digits, "PROGR"},
    {'V', 26, 3, K::fixed, "UNO", "001"},
    {'V', 29, 61, K::blank, "FILLER1"},
    {'V', 90, 1, K::fixed, "TRE", "3"},
    {'V', 91, 336, K::text, "RIGHEE"},
    {'V', 427, 46, K::text, "TOTALIE"},
    {'V', 473, 268, K::text, "RIGHEI"},
    {'V', 741, 46, K::text, "TOTALII"},
    {'V', 787, 176, K::text, "RIGHEJ"},
    {'V', 963, 46, K::text, "TOTALIJ"},
    {'V', 1009, 272, K::text, "RIGHEK"},
    {'V', 1281, 46, K::text, "TOTALIK"},
    {'V', 1327, 156, K::text, "RIGHEL"},
    {'V', 1483, 46, K::text, "TOTALIL"},
    {'V', 1529, 4, K::fixed, "ZERI", "0000"},
    {'V', 1533, 120, K::fixed, "ALTRI",
     "         000000000000000000000000000000000000000000000000000"
     "         000000000000000000000000000000000000000000000000000"},
    {'V', 1653, 46, K::fixed, "TOTALIALTRI", "000000000000000000000000000000 000000000000000"},
    {'V', 1699, 94, K::blank, "FILLER2"},
    {'V', 1793, 15, K::digits, "SALDO"},
    {'V', 1808, 8, K::digits, "SCADENZA"},
    {'V', 1816, 82, K::blank, "FILLER3"},
};

// One line of each section of record "V"; amounts in cents.
inline constexpr FieldSpec kF24LineE[] = {
    {'E', 1, 4, K::text, "TRIBUTO"},  {'E', 5, 4, K::digits, "RATEAZ"},   {'E', 9, 4, K::digits, "ANNO"},
    {'E', 13, 3, K::text, "SEDE"},    {'E', 16, 11, K::text, "MATRINPS"}, {'E', 27, 15, K::digits, "DEBITO"},
    {'E', 42, 15, K::digits, "CREDITO"},
};
inline constexpr FieldSpec kF24LineI[] = {
    {'I', 1, 4, K::digits, "SEDE"},    {'I', 5, 4, K::text, "TRIBUTO"},   {'I', 9, 17, K::text, "MATRINPS"},
    {'I', 26, 6, K::digits, "PERINI"}, {'I', 32, 6, K::digits, "PERFIN"}, {'I', 38, 15, K::digits, "DEBITO"},
    {'I', 53, 15, K::digits, "CREDITO"},
};
// Section J line: 2 + 4 + 4 + 4 + 15 + 15 = 44 bytes, SEDE at 1-2 through CREDITO at 30-44, so
// RIGHEJ's 176 bytes (787-962 of record "V") hold exactly four lines, then TOTALIJ's 46. It is the
// only section whose SEDE is two bytes, and it has no MATRINPS; RATEAZ and ANNO follow TRIBUTO as
// in section E. DEBITO and CREDITO keep the 15 digits of every other section, which is what lets
// the one kF24Totals layout serve all five sections.
inline constexpr FieldSpec kF24LineJ[] = {
    {'J', 1, 2, K::digits, "SEDE"},    {'J', 3, 4, K::text, "TRIBUTO"},     {'J', 7, 4, K::digits, "RATEAZ"},
    {'J', 11, 4, K::digits, "ANNO"},   {'J', 15, 15, K::digits, "DEBITO"}, {'J', 30, 15, K::digits, "CREDITO"},
};
// Section K line: SEDE at 1-4, then ZERI, a fixed field of 22 zeros at 5-26, then TRIBUTO, RATEAZ
// and ANNO of four bytes each and the two 15-digit amounts: 68 bytes in all. RIGHEK's 272 bytes
// (1009-1280) are exactly four lines, and TOTALIK follows at 1281. ZERI's text is exactly as long
// as its width of 22, so a change to one must be made to the other too.
inline constexpr FieldSpec kF24LineK[] = {
    {'K', 1, 4, K::text, "SEDE"},      {'K', 5, 22, K::fixed, "ZERI", "0000000000000000000000"},
    {'K', 27, 4, K::text, "TRIBUTO"},  {'K', 31, 4, K::digits, "RATEAZ"},  {'K', 35, 4, K::digits, "ANNO"},
    {'K', 39, 15, K::digits, "DEBITO"}, {'K', 54, 15, K::digits, "CREDITO"},
};
// Section L line: SEDE at 1-5 and MATRINPS at 6-13 as digits, a two-byte TRIBUTO, PERINI at 16-21
// as six digits, and PERFIN as a single text byte at 22, then the amounts at 23-37 and 38-52: 52
// bytes. RIGHEL's 156 bytes (1327-1482) hold exactly three lines, one fewer than sections I, J and
// K. TOTALIL follows at 1483 and ends at 1528, so record "V"'s fixed ZERI begins right after it at
// 1529.
inline constexpr FieldSpec kF24LineL[] = {
    {'L', 1, 5, K::digits, "SEDE"},    {'L', 6, 8, K::digits, "MATRINPS"}, {'L', 14, 2, K::text, "TRIBUTO"},
    {'L', 16, 6, K::digits, "PERINI"}, {'L', 22, 1, K::text, "PERFIN"},    {'L', 23, 15, K::digits, "DEBITO"},
    {'L', 38, 15, K::digits, "CREDITO"},
};
// A section's totals: debit, credit, sign, absolute balance.
inline constexpr FieldSpec kF24Totals[] = {
    {'T', 1, 15, K::digits, "DEBITO"},
    {'T', 16, 15, K::digits, "CREDITO"},
    {'T', 31, 1, K::text, "SEGNO"},
    {'T', 32, 15, K::digits, "SALDO"},
};

// The F24 file: record "Z" (counts).
inline constexpr FieldSpec kF24Z[] = {
    {'Z', 1, 1, K::fixed, "TIPO", "Z"},
    {'Z', 2, 14, K::blank, "FILLER1"},
    {'Z', 16, 9, K::digits, "RECV"},
    {'Z', 25, 9, K::digits, "RECM"},
    {'Z', 34, 1864, K::blank, "FILLER2"},
};

// The annual VAT communication: record "B", one per company.
inline constexpr FieldSpec kAnnualVatB[] = {
    {'B', 1, 1, K::fixed, "TIPO", "B"},
    {'B', 2, 16, K::text, "CONTRIB"},
    {'B', 18, 56, K::blank, "FILLER1"},
    {'B', 74, 16, K::text, "PRODUTTORE"},
    {'B', 90, 1, K::fixed, "ZERO", "0"},
    {'B', 91, 60, K::text, "RAGSOC"},
    {'B', 151, 24, K::text, "COGNOME"},
    {'B', 175, 20, K::text, "NOME"},
    {'B', 195, 4, K::digits, "ANNO"},
    {'B', 199, 11, K::text, "PIVA"},
    {'B', 210, 6, K::text, "CODATT"},
    {'B', 216, 1, K::text, "CONTSEP"},
    {'B', 217, 1, K::text, "GRUPPO"},
    {'B', 218, 1, K::text, "EVENTI"},
    {'B', 219, 16, K::text, "CF_DICH"},
    {'B', 235, 2, K::digits, "CARICA"},
    {'B', 237, 11, K::text, "PIVADICH"},
    {'B', 248, 198, K::text, "IMPORTI"},
    {'B', 446, 1, K::fixed, "UNO1", "1"},
    {'B', 447, 16, K::text, "CFINTER"},
    {'B', 463, 5, K::fixed, "ZERI", "00000"},
    {'B', 468, 1, K::digits, "IVACONTR"},
    {'B', 469, 1, K::digits, "IVASTU"},
    {'B', 470, 8, K::digits, "DATATRA"},
    {'B', 478, 1, K::fixed, "UNO2", "1"},
    {'B', 479, 1419, K::blank, "FILLER2"},
};

// The annual VAT communication: record "Z".
inline constexpr FieldSpec kAnnualVatZ[] = {
    {'Z', 1, 1, K::fixed, "TIPO", "Z"},
    {'Z', 2, 14, K::blank, "FILLER1"},
    {'Z', 16, 9, K::digits, "RECB"},
    {'Z', 25, 1873, K::blank, "FILLER2"},
};

// The multi-purpose communication: record "B", one per company.
inline constexpr FieldSpec kMultiPurposeB[] = {
    {'B', 1, 89, K::text, "TESTA"},
    {'B', 90, 26, K::text, "INVIO"},
    {'B', 116, 5, K::fixed, "COSTANTE", "01000"},
    {'B', 121, 8, K::digits, "QUADRI"},
    {'B', 129, 1, K::fixed, "UNO1", "1"},
    {'B', 130, 11, K::text, "PIVA"},
    {'B', 141, 6, K::text, "ATTIVITA"},
    {'B', 147, 74, K::blank, "FILLER1"},
    {'B', 221, 155, K::text, "SOGGETTO"},
    {'B', 376, 6, K::text, "ANNO"},
    {'B', 382, 16, K::blank, "FILLER2"},
    {'B', 398, 18, K::fixed, "ZERI1", "000000000000000000"},
    {'B', 416, 45, K::blank, "FILLER3"},
    {'B', 461, 8, K::fixed, "ZERI2", "00000000"},
    {'B', 469, 102, K::blank, "FILLER4"},
    {'B', 571, 16, K::text, "CFINTER"},
    {'B', 587, 5, K::fixed, "ZERI3", "00000"},
    {'B', 592, 2, K::fixed, "UNO2", "1 "},
    {'B', 594, 8, K::digits, "DATA"},
    {'B', 602, 1296, K::blank, "FILLER5"},
};

// A natural person in record "B" (221-375).
inline constexpr FieldSpec kMultiPurposePerson[] = {
    {'P', 1, 24, K::text, "COGNOME"},
    {'P', 25, 20, K::text, "NOME"},
    {'P', 45, 1, K::text, "SESSO"},
    {'P', 46, 8, K::digits, "DNASC"},
    {'P', 54, 40, K::text, "LNASC"},
    {'P', 94, 2, K::text, "PNASC"},
    {'P', 96, 60, K::blank, "FILLER"},
};

// The multi-purpose communication: record "Z".
inline constexpr FieldSpec kMultiPurposeZ[] = {
    {'Z', 1, 1, K::fixed, "TIPO", "Z"},
    {'Z', 2, 14, K::blank, "FILLER1"},
    {'Z', 16, 9, K::digits, "RECB"},
    {'Z', 25, 9, K::fixed, "RECC", "000000000"},
    {'Z', 34, 9, K::digits, "RECD"},
    {'Z', 43, 9, K::digits, "RECE"},
    {'Z', 52, 1846, K::blank, "FILLER2"},
};

}  // namespace kob::taxfiles::layouts
