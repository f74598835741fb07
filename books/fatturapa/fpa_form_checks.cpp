// The e-invoice data form's checks on the document kind and ProgressivoInvio.
#include "books/fatturapa/fpa_form_checks.h"

#include <vector>

#include "books/fatturapa/form_variables.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/table_seek.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// Characters `at` (1-based) of the FILLER of the document type's record.
std::string typeFlag(Runtime& rt, const std::string& type, size_t at) {
  // Looks up "C" plus the type as given, unpadded, in order 1 of tabe, and gives "" when there is
  // no such record or the FILLER is shorter than `at`; for example, `at` 12 reads FILLER index 11.
  Seek t(rt, "tabe");
  if (!t.find(1, "C" + type)) return "";
  const std::string filler = t.text("FILLER");
  return at <= filler.size() ? filler.substr(at - 1, 1) : "";
}

// "00042" for " 42", "" when the text is not a number from 1 to 99999.
std::string fiveDigits(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty() || !digitsOnly(t)) return "";
  // Leading zeros are dropped before the length check: "0000042" gives "42" and then "00042",
  // while "000" finds no non-zero digit, so `n` is empty and it is refused.
  const std::string n = t.substr(std::min(t.find_first_not_of('0'), t.size()));
  if (n.empty() || n.size() > 5) return "";
  return std::string(5 - n.size(), '0') + n;
}

Value ctrlTipDocFel(Runtime& rt, Args&) {
  const std::string code = trimmed(rt.service<Variables>().text("_VAR"));
  const std::vector<std::string> rows =
      rt.service<forms::LookupTables>().items("TAB_TD").value_or(std::vector<std::string>{});
  // An empty code, or one that no row of TAB_TD accepts, is refused before any rewriting.
  if (code.empty() || !forms::LookupTables::isValid(rows, code)) return Value::logical(false);
  const std::string type = documentType(rt);
  // The year tested is today's, not the document's. Up to 2020 every valid code except TD04 is
  // accepted as typed.
  if (Date::today().year() > 2020) {
    // The order matters: a deferred invoice becomes TD24 even when its type also carries the "-"
    // or self-invoice flag.
    if (isDeferredInvoice(rt, type, documentNumber(rt), documentDate(rt))) {
      setField(rt, "TD24");
      return Value::logical(true);
    }
    if (typeFlag(rt, type, 12) == "-") {
      setField(rt, "TD04");
      return Value::logical(true);
    }
    // FILLER character 13 in S, F, I, E or P only forces the conditions to TP00 and accepts
    // whatever code was typed.
    const std::string self = typeFlag(rt, type, 13);
    if (!self.empty() && std::string("SFIEP").find(self) != std::string::npos) {
      setFormValue(rt, "FEL_CPAG", Value::text("TP00"));
      return Value::logical(true);
    }
  }
  return Value::logical(code != "TD04");
}

// Any one of these four fields being non-blank counts as a receipt or outcome, and that makes the
// number unusable as it stands.
bool sentRecord(const Seek& fel) {
  for (const char* f : {"TIPESI", "TIPINV", "IDFT", "PROTSDI"})
    if (!trimmed(fel.text(f)).empty()) return true;
  return false;
}

Value ctrlProtFel(Runtime& rt, Args&) {
  const std::string number = fiveDigits(rt.service<Variables>().text("_VAR"));
  if (number.empty()) return Value::logical(false);
  // The five-digit form is written back before the lookup, so it stays in the field even when the
  // number is later refused.
  setField(rt, number);
  std::string otherType, otherNumber;
  {
    Seek fel(rt, "fel");
    // A register that cannot be opened, or a number not yet in it, is accepted at once.
    if (!fel.open() || !fel.find(1, "V" + number)) return Value::logical(true);
    if (sentRecord(fel)) {
      if (fel.text("TIPINV") != "NS") {
        forms::msgStop(rt, kProtocolSent, "ATTENZIONE");
        return Value::logical(false);
      }
      if (!forms::msgYesNo(rt, kProtocolRejected)) return Value::logical(false);
      const std::string next = FpaStore::nextProgressive(rt);
      setField(rt, next);
      // The comparison is on five-digit text, so only "00000" or an empty result is refused.
      return Value::logical(next > "00000");
    }
    otherType = fel.text("CAUS");
    otherNumber = fel.text("NDOC");
  }
  // A number already held by this same document is accepted without asking.
  if (otherType == documentType(rt) && otherNumber == documentNumber(rt)) return Value::logical(true);
  return Value::logical(forms::msgNoYes(rt, "Protocollo gi\xE0 assegnato al documento " + trimmed(otherType) + " " +
                                                trimmed(otherNumber) +
                                                "\n\nConfermi di volerlo assegnare al documento corrente?"));
}

Value isFtDiff(Runtime& rt, Args& a) {
  const std::string type = a.size() > 0 && a[0].isText() ? a[0].textCopy() : documentType(rt);
  const std::string number = a.size() > 1 && a[1].isText() ? a[1].textCopy() : documentNumber(rt);
  const Date date = a.size() > 2 && a[2].isDate() ? a[2].asDate() : documentDate(rt);
  return Value::logical(isDeferredInvoice(rt, type, number, date));
}

}  // namespace

// Gives false unless MAGA is a logical true and `mag` opens.
bool isDeferredInvoice(Runtime& rt, const std::string& type, const std::string& number, const Date& date) {
  const Value maga = rt.service<Variables>().value("MAGA");
  if (!maga.isLogical() || !maga.asLogical()) return false;
  Seek mag(rt, "mag");
  // Builds the key as the date's dtos text, the type trimmed and padded to 2, and the number
  // padded to 6 without trimming; for example, type "FT" and number "000042" make the dtos text
  // plus "FT000042".
  const std::string key = date.dtos() + padRight(trimmed(type), 2) + padRight(number, 6);
  if (!mag.open() || !mag.find(1, key)) return false;
  // Walks forward from the first match and stops at the first record whose DATA+CAUS+NDOC differs,
  // so only this document's rows are read.
  for (dbf::WorkArea& area = mag.area(); !area.eof(); area.skip(1)) {
    if ((mag.date("DATA").dtos() + mag.text("CAUS") + mag.text("NDOC")) != key) break;
    if (mag.text("RIGA") == "J" && !mag.date("DATAB").empty()) return true;
  }
  return false;
}

void registerFpaFormChecks(Runtime& rt) {
  rt.functions().add("CTRLTIPDOCFEL", ctrlTipDocFel);
  rt.functions().add("CTRLPROTFEL", ctrlProtFel);
  rt.functions().add("ISFTDIFF", isFtDiff);
}

}  // namespace kob::fatturapa
