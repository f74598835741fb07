// The signature settings record and its form.
#include "books/archives/signature_settings.h"

#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/users/user_state.h"

namespace kob::archives {

namespace {

// Width of the blank block at the start of DESCR. signatureDescr writes exactly this many blanks,
// and parseSignature reads the flags at indexes 8 and 9, so the two must agree on it.
constexpr size_t kPinWidth = 8;
// How many path characters FILLER carries. Whatever follows them continues in DESCR, after the two
// flag characters.
constexpr size_t kFillerPath = 35;
// Path characters that fit in DESCR after the blanks and the two flags: 8 + 1 + 1 + 20 = 30, the
// DESCR width that parseSignature pads to.
constexpr size_t kDescrPath = 20;

// Switches the open `tabe` to order 1 and seeks "F" + user code. The area is returned even when
// the seek misses, so callers must test found(). The result is nullptr only when no area is open
// under `tabe`.
dbf::WorkArea* seekSignature(Runtime& rt, const std::string& userCode) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return nullptr;
  tabe->setOrder(1);
  tabe->seek(Value::text("F" + userCode), false, false);
  return tabe;
}

std::string userCode(Runtime& rt) { return rt.service<users::UserState>().code(); }

}  // namespace

// Example: a 40-character path gives tail = substr(35), its last 5 characters, padded to 20. DESCR
// is then 8 blanks + invoices flag + program flag + tail, 30 characters. A path of 35 or fewer
// characters leaves the tail blank.
std::string signatureDescr(const SignatureSettings& s) {
  const std::string tail = s.path.size() > kFillerPath ? s.path.substr(kFillerPath) : std::string();
  return std::string(kPinWidth, ' ') + s.invoices + s.program + padRight(tail, kDescrPath);
}

// FILLER holds the start of the path; signatureDescr carries whatever follows its 35th character.
std::string signatureFiller(const SignatureSettings& s) { return padRight(s.path, kFillerPath); }

// DESCR is padded to 30 first, so d[8], d[9] and substr(10) exist even for a short or empty
// record. The path is FILLER padded to 35 joined to DESCR's last 20, then right-trimmed. Example:
// "C:/x" stored as "C:/x" + 31 blanks + 20 blanks reads back as "C:/x".
SignatureSettings parseSignature(const std::string& descr, const std::string& filler) {
  const std::string d = padRight(descr, 30);
  SignatureSettings s;
  s.invoices = d[8];
  s.program = d[9];
  s.path = std::string(trimRight(padRight(filler, kFillerPath) + d.substr(10)));
  return s;
}

// No `tabe` area, or no record for the code, gives a default-built SignatureSettings ('N', 'F',
// empty path).
SignatureSettings readSignature(Runtime& rt, const std::string& code) {
  dbf::WorkArea* tabe = seekSignature(rt, code);
  if (!tabe || !tabe->found()) return {};
  return parseSignature(std::string(tabe->text("DESCR")), std::string(tabe->text("FILLER")));
}

common::Outcome writeSignature(Runtime& rt, const std::string& code, const SignatureSettings& s) {
  dbf::WorkArea* tabe = seekSignature(rt, code);
  if (!tabe) return common::Outcome::refused("Tabella utenti non aperta.");
  // A found record is locked in place; otherwise a new record is appended. Either way a false
  // result means the record could not be had, and nothing is written.
  const bool locked = tabe->found() ? tabe->lockRecord(tabe->recno(), false) : tabe->append(false);
  if (!locked) return common::Outcome::refused("Impostazioni di firma in uso da un altro utente: riprovare.");
  tabe->put("TIPO", Value::text("F"));
  tabe->put("CODICE", Value::text(code));
  tabe->put("DESCR", Value::text(signatureDescr(s)));
  tabe->put("FILLER", Value::text(signatureFiller(s)));
  // The commit result is kept so that the unlock below runs whether or not the write succeeded.
  const bool written = tabe->commit();
  tabe->unlock(tabe->recno());
  return written ? common::Outcome::done() : common::Outcome::refused("Impostazioni di firma non memorizzate.");
}

namespace {

// The first character of the trimmed variable, or `absent` when the variable is blank or empty.
char flag(Runtime& rt, const char* name, char absent) {
  const std::string v = trimmed(rt.service<Variables>().text(name));
  return v.empty() ? absent : v[0];
}

Value fnSignSave(Runtime& rt, Args&) {
  // Both form checks must pass before anything is written. A check that is not registered counts
  // as passed, because of the `true` default.
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, true)) return Value::logical(false);
  if (!callLogicalIfRegistered(rt, forms::names::kSaveGets, {}, true)) return Value::logical(false);
  SignatureSettings s{flag(rt, "FATFIRMA", 'N'), flag(rt, "TIPOAPP", 'F'), trimmed(rt.service<Variables>().text("PATHAPP"))};
  // The path is kept only with program 'A'. Any other program stores an empty path, so no stale
  // path survives a change of program.
  if (s.program != 'A') s.path.clear();
  return Value::logical(common::tell(rt, writeSignature(rt, userCode(rt), s)));
}

// Opens form "firmel" only when the form exists and the table opens; otherwise it returns nil at
// once. SIGNSAVE does the saving while the data entry runs, and every work area is closed
// afterwards.
Value fnFirmaEl(Runtime& rt, Args&) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "firmel");
  if (!form || !data::netAprFile(rt, "semnet\xA7tabe")) return Value::nil();
  const SignatureSettings s = readSignature(rt, userCode(rt));
  {
    // The braces end the private scope of the three variables before the work areas are closed
    // below.
    PrivateScope scope(rt);
    // Blank flags, as in a record never saved, are shown as the defaults 'N' and 'F'.
    scope.declare("FATFIRMA", Value::text(std::string(1, s.invoices == ' ' ? 'N' : s.invoices)));
    scope.declare("TIPOAPP", Value::text(std::string(1, s.program == ' ' ? 'F' : s.program)));
    // Padded to 55 (35 + 20), the most path the record can hold.
    scope.declare("PATHAPP", Value::text(padRight(s.path, kFillerPath + kDescrPath)));
    forms::dataEntry(rt, *form);
  }
  rt.service<dbf::WorkAreas>().closeAll();
  return Value::nil();
}

}  // namespace

void registerSignatureSettings(Runtime& rt) {
  rt.functions().add("FIRMAEL", fnFirmaEl);
  rt.functions().add("SIGNSAVE", fnSignSave);
}

}  // namespace kob::archives
