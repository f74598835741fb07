// The field encoders of the tax files: numbers, flags and dates in fixed
// widths, the non-positional fields of the detail records, the sign of a
// section's totals, the word of a communication status and the test of a
// country outside the European Union.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/core/value.h"

namespace kob::taxfiles {

// FORMATTA: "NN" the number (a text is read as one) without decimals,
// right-aligned with blanks, zero all blanks; "NU" the same with zeros (a
// minus sign first); "CB" "1"/"0" and "CE" "10"/"01" for a value that is
// not empty / empty. A number wider than `width` gives asterisks, which no
// numeric field accepts. Any other type: nothing (the value stands as it is).
std::optional<std::string> formatta(const Value& value, std::string_view type = "NN", size_t width = 11);

// FDATA: "ddmmyyyy" of a date or of its "dd/mm/yyyy" text; zeros otherwise.
std::string fdata(const Value& value);
// DTOSI: "ddmmyyyy" of a date; zeros for the empty date or anything else.
std::string dtosi(const Value& value);

// CAMPONONPOSIZ: code (5), column (3 digits), value (16) as the type says;
// nothing for a type that is not one of the file's.
std::optional<std::string> campoNonPosiz(std::string_view code, int column, std::string_view type, const Value& value);
// The same field appended to `out`; false, and nothing appended, for a type
// that is not one of the file's.
bool appendCampoNonPosiz(std::string& out, std::string_view code, int column, std::string_view type, const Value& value);
// The same field of a text type (AN, CF, PI...), a date type (DT, DA) or a
// number type other than "NP" (NU, CB) from a value of its own kind, with no
// Value made; `column` is 0-999.
void appendCampoText(std::string& out, std::string_view code, int column, std::string_view text);
void appendCampoDate(std::string& out, std::string_view code, int column, Date date);
void appendCampoNumber(std::string& out, std::string_view code, int column, long long number);

// A field's code cut or padded to its five characters once, for the many
// fields of one document that share it.
class CampoCode {
 public:
  explicit CampoCode(std::string_view code);
  // Five characters as they stand, put one by one.
  CampoCode(char a, char b, char c, char d, char e) : text_{a, b, c, d, e} {}
  const char* data() const { return text_; }

 private:
  char text_[5];
};
// The same three fields with their code made once.
void appendCampoText(std::string& out, const CampoCode& code, int column, std::string_view text);
void appendCampoDate(std::string& out, const CampoCode& code, int column, Date date);
void appendCampoNumber(std::string& out, const CampoCode& code, int column, long long number);
// The width of each of them: code (5), column (3) and value (16).
inline constexpr size_t kCampoWidth = 24;
// The same three fields written at `at`, kCampoWidth characters.
void putCampoText(char* at, const CampoCode& code, int column, std::string_view text);
void putCampoDate(char* at, const CampoCode& code, int column, Date date);
void putCampoNumber(char* at, const CampoCode& code, int column, long long number);

// SEGNOSEZIONE: ' ' when debit + credit is zero, 'P' when debit - credit
// is zero or more, 'N' otherwise.
char segnoSezione(Cents debit, Cents credit);

// STATUSCDS: "NON TENUTA", "PRONTA", "TRASMESSA" for "N", "P", "T",
// "NON PRONTA" for a blank flag; "" for any other.
std::string statusCds(std::string_view flag);

// EXTRACEE: false for the two-letter codes of the Union's countries (Greece
// as "EL" or "GR"), true for any other.
bool extraCee(std::string_view country);

}  // namespace kob::taxfiles
