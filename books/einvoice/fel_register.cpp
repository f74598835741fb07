// The e-invoice register: reading stored documents, numbering and look-ups.
#include "books/einvoice/fel_register.h"

#include <cctype>

#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/einvoice_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::einvoice {
namespace {

// True only for exactly five characters that digitsOnly accepts, so "00042" counts but "42" or
// "000042" does not; it picks out the numbered PROTINV values.
bool fiveDigits(std::string_view s) { return s.size() == 5 && digitsOnly(s); }

// A plain stored file counts as an invoice when, ignoring case, it contains an XML declaration or
// the invoice root name anywhere; this is a text search, not a parse.
bool looksLikeInvoice(std::string_view text) {
  const std::string lower = lowerAscii(text);
  return lower.find("<?xml") != std::string::npos || lower.find("fatturaelettronica") != std::string::npos;
}

// The highest five-digit number of the records of kind `type`; -1 when none.
long highestNumber(dbf::WorkArea& fel, char type) {
  // Uses the tipo+protinv order, where the records of one kind follow one another, so the loop
  // stops at the first record with another TIPO. PROTINV values that are not five digits are
  // skipped: "00012", "ABC" and "00007" give 12. The order and position are left changed, and the
  // callers run this inside a data::TableVisit.
  fel.setOrder(FelRegister::kByNumber);
  long best = -1;
  for (fel.seek(Value::text(std::string(1, type)), true, false); !fel.eof(); fel.skip(1)) {
    if (fel.text("TIPO") != std::string(1, type)) break;
    const std::string n = fel.text("PROTINV");
    if (fiveDigits(n)) best = std::max(best, std::stol(n));
  }
  return best;
}

// Pads with zeros on the left to five characters: 7 gives "00007" and 123 gives "00123". The min
// keeps the pad count from going below zero, so a longer number comes back unpadded.
std::string fiveDigitText(long n) {
  std::string s = std::to_string(n);
  return std::string(5 - std::min<size_t>(5, s.size()), '0') + s;
}

// FELXML and SIGNEDXML read no arguments and always work on the alias "fel".
Value fnFelXml(Runtime& rt, Args&) { return Value::text(FelRegister::invoiceXml(rt)); }
Value fnSignedXml(Runtime& rt, Args&) { return Value::logical(FelRegister::signedFile(rt)); }
// A non-text first argument means the alias "fel".
Value fnNextNumericProt(Runtime& rt, Args& a) {
  return Value::text(FelRegister::nextIssuedNumber(rt, a[0].isText() ? a[0].textCopy() : std::string("fel")));
}
// Argument `i` as text, or "" when it is not text, so a non-text name ends in a false result from
// seekNameAndType.
std::string textOf(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }
// The third argument selects the previous year's register only when it is a logical true.
Value fnSeekXmlNameAndType(Runtime& rt, Args& a) {
  return Value::logical(
      FelRegister::seekNameAndType(rt, textOf(a, 0), textOf(a, 1), a[2].isLogical() && a[2].asLogical()));
}
Value fnSearchForXmlName(Runtime& rt, Args& a) {
  return Value::logical(
      FelRegister::searchForName(rt, textOf(a, 0), textOf(a, 1), a[2].isLogical() && a[2].asLogical()));
}

}  // namespace

// FILEXML holds the compressed form, a plain XML or a plain signed envelope. Compressed text is
// expanded, the other two are returned as they stand, and anything else is unreadable.
std::optional<std::string> FelRegister::storedFile(dbf::WorkArea& fel) {
  const std::string stored = fel.text("FILEXML");
  if (StoredMemo::compressed(stored)) return StoredMemo::expand(stored);
  if (looksLikeInvoice(stored) || SignedEnvelope::isSigned(stored)) return stored;
  return std::nullopt;
}

// Works inside a data::TableVisit on `alias`. The raw memo is read apart from the decoded file
// because its compressed test decides whether to rewrite it: a plain stored file is written back
// compressed before any signed envelope is opened.
std::string FelRegister::invoiceXml(Runtime& rt, std::string_view alias) {
  data::TableVisit visit(rt, alias);
  dbf::WorkArea* fel = visit.area();
  if (!fel || fel->eof()) return "";
  const std::string stored = fel->text("FILEXML");
  std::optional<std::string> file = storedFile(*fel);
  if (!file) {
    forms::msgStop(rt, kUnreadableStored, "ERRORE");
    return "";
  }
  // The rewrite happens only when the record lock is obtained. Without the lock the file is still
  // returned, left plain for a later call.
  if (!StoredMemo::compressed(stored) && data::recLock(rt)) {
    fel->put(fel->fieldPos("FILEXML") - 1, Value::text(StoredMemo::compress(*file)));
    fel->commit();
    fel->unlock(fel->recno());
  }
  // A plain invoice is returned as it is. A signed one yields the invoice cut from its content, or
  // "" after a message when the envelope holds none.
  if (!SignedEnvelope::isSigned(*file)) return *file;
  std::optional<std::string> xml = SignedEnvelope::invoiceXml(*file);
  if (!xml) {
    forms::msgStop(rt, kNoXmlInEnvelope, "ERRORE");
    return "";
  }
  return *xml;
}

// Reads only the current record of `alias`. It is false when the alias is not open, at end of
// file, or when the stored file is unreadable or not signed.
bool FelRegister::signedFile(Runtime& rt, std::string_view alias) {
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find(alias);
  if (!fel || fel->eof()) return false;
  std::optional<std::string> file = storedFile(*fel);
  return file && SignedEnvelope::isSigned(*file);
}

// Numbers run from 00001 to 99999 per register. With no "V" record yet the result is "00001", and
// after "00041" it is "00042". Once 99999 is used the message is shown and "00000" is returned. A
// register that is not open also gives "00001".
std::string FelRegister::nextIssuedNumber(Runtime& rt, std::string_view alias) {
  data::TableVisit visit(rt, alias);
  if (!visit.area()) return "00001";
  const long best = highestNumber(*visit.area(), 'V');
  if (best >= 99999) {
    forms::msgStop(rt, kNumbersExhausted, "ERRORE");
    return "00000";
  }
  return fiveDigitText(best < 0 ? 1 : best + 1);
}

// Follows the same rule as nextIssuedNumber but over the "A" records, so received documents are
// numbered apart from issued ones.
std::string FelRegister::nextReceivedNumber(Runtime& rt, std::string_view alias) {
  data::TableVisit visit(rt, alias);
  if (!visit.area()) return "00001";
  const long best = highestNumber(*visit.area(), 'A');
  if (best >= 99999) {
    forms::msgStop(rt, kNumbersExhausted, "ERRORE");
    return "00000";
  }
  return fiveDigitText(best < 0 ? 1 : best + 1);
}

// Searches "oldfel" when `previous` is set, otherwise "fel". Names are compared trimmed, so padded
// NOMEFILE values still match, and the loop ends at the first different name in the name order.
// Only a match calls keepPosition on the visit.
bool FelRegister::seekNameAndType(Runtime& rt, std::string_view name, std::string_view type, bool previous) {
  data::TableVisit visit(rt, previous ? "oldfel" : "fel");
  dbf::WorkArea* fel = visit.area();
  if (!fel) return false;
  const std::string wanted = trimmed(name);
  if (wanted.empty()) return false;
  fel->setOrder(kByName);
  for (fel->seek(Value::text(wanted), true, false); !fel->eof(); fel->skip(1)) {
    if (trimmed(fel->text("NOMEFILE")) != wanted) break;
    if (fel->text("TIPO") == type) {
      visit.keepPosition();
      return true;
    }
  }
  return false;
}

// Tries the name with its last extension in lower case, then in upper case, while the stem keeps
// its own case. For example, "IT1_A.Xml.P7M" is sought as "IT1_A.Xml.p7m" and as "IT1_A.Xml.P7M".
// For a .p7m name the inner extension is then replaced, so the search also tries "IT1_A.xml" and
// "IT1_A.XML", and a signed file finds the plain invoice stored under its name.
bool FelRegister::searchForName(Runtime& rt, std::string_view fileName, std::string_view type, bool previous) {
  const std::string name = trimmed(fileName);
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  if (seekNameAndType(rt, stem + lowerAscii(ext), type, previous)) return true;
  if (seekNameAndType(rt, stem + upperAscii(ext), type, previous)) return true;
  if (lowerAscii(ext) != ".p7m") return false;
  const size_t inner = stem.rfind('.');
  const std::string base = inner == std::string::npos ? stem : stem.substr(0, inner);
  return seekNameAndType(rt, base + ".xml", type, previous) || seekNameAndType(rt, base + ".XML", type, previous);
}

// Builds the tipo+caus+ndoc key with the document type padded on the right to 2 characters and the
// number to 6, then returns the record number reached by the seek.
uint32_t FelRegister::recordOf(Runtime& rt, std::string_view type, std::string_view docType, std::string_view number,
                               std::string_view alias) {
  data::TableVisit visit(rt, alias);
  dbf::WorkArea* fel = visit.area();
  if (!fel) return 0;
  fel->setOrder(kByDocument);
  const std::string key = std::string(type) + padRight(docType, 2) + padRight(number, 6);
  // The last record of the document: an invoice sent again has a later one.
  if (!fel->seek(Value::text(key), false, true)) return 0;
  return fel->recno();
}

// FELXML is registered under the shared name constant that other modules call; the other names are
// spelled only here.
void registerFelRegisterFunctions(Runtime& rt) {
  rt.functions().add(names::kFelXml, fnFelXml);
  rt.functions().add("SIGNEDXML", fnSignedXml);
  rt.functions().add("NEXTNUMERICPROT", fnNextNumericProt);
  rt.functions().add("SEEKXMLNAMEANDTYPE", fnSeekXmlNameAndType);
  rt.functions().add("SEARCHFORXMLNAME", fnSearchForXmlName);
}

}  // namespace kob::einvoice
