// The duplicate test of supplier invoice numbers.
#include "books/invoices/duplicate_check.h"

#include "books/common/data_paths.h"
#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/xml_document.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/received_register.h"
#include "books/masterdata/code_records.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {

using common::MovField;

namespace {

// The index order in which mov is searched by the composite key that holder() builds.
constexpr int kBySupplierNumber = 7;

// The year's last two digits, with a leading space when below 10: 2024 gives "24", 2005 gives "
// 5", and an empty date gives " 0".
std::string yearDigits(const Date& d) {
  const int y = d.empty() ? 0 : d.year() % 100;
  return (y < 10 ? " " : "") + std::to_string(y);
}

// A non-text supplier or number counts as "". The third argument is taken as a date, and the
// answer is a logical value.
Value fnNoDupFatt(Runtime& rt, Args& a) {
  const std::string supplier = a[0].isText() ? a[0].textCopy() : std::string();
  const std::string number = a[1].isText() ? a[1].textCopy() : std::string();
  return Value::logical(DuplicateCheck::valid(rt, supplier, number, a[2].asDate()));
}

// The register of received invoices completed for the registered document
// `doc` (type + " " + number) from the file being registered.
void offerRegister(Runtime& rt, const std::string& doc, const std::string& refusal) {
  // The document text is split after its two-character type and the space that follows it: "FA
  // 123" gives type "FA" and number "123".
  const std::string type = padRight(doc.substr(0, 2), 2);
  const std::string number = doc.size() > 3 ? doc.substr(3) : std::string();
  const ReceivedFile file = EditorState::receivedFile(rt);
  // Without a received file, or when the register fails to open, only the refusal is shown.
  if (!file.present() || !common::tell(rt, ReceivedRegister::open(rt))) {
    forms::msgStop(rt, refusal, "ERRORE");
    return;
  }
  // A non-zero record means the document is already in the register, so it is completed from the
  // file instead of entered anew.
  if (const uint32_t record = einvoice::FelRegister::recordOf(rt, "A", type, number)) {
    common::tell(rt, ReceivedRegister::complete(rt, record, file));
    if (forms::msgNoYes(rt, refusal + "\n\nVuoi eliminare dalla cartella 'ACQUISTI'\ndell'azienda " +
                                common::DataPaths::variableText(rt, "CODAZ") + "\ntutti i documenti gi\xE0 acquisiti?",
                        "ATTENZIONE"))
      for (const common::Outcome& o : ReceivedRegister::sweep(rt)) common::tell(rt, o);
  } else if (forms::msgNoYes(rt,
                             refusal + "\n\nma non \xE8 presente nel registro delle fatture elettroniche.\n\n"
                                       "Vuoi acquisire i dati di fatturazione elettronica?",
                             "ATTENZIONE")) {
    common::tell(rt, ReceivedRegister::enter(rt, type, number, file));
  }
  // Esc is queued on the console so it is read as the next key once the offer is done.
  rt.service<Console>().queue().push(key::kEsc);
}

}  // namespace

std::optional<std::string> DuplicateCheck::holder(Runtime& rt, const std::string& supplier, const std::string& number,
                                                  const Date& supplierDate, uint32_t ownHead) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return std::nullopt;
  const SupplierNumber packed = SupplierNumber::pack(number);
  const std::string key = padRight(supplier, 6) + padRight(packed.numfat, 14) +
                          padRight(packed.ndocum, 6) + yearDigits(supplierDate);
  mov->setOrder(kBySupplierNumber);
  // Scans forward from the key while each record's rebuilt key still equals it, and stops at the
  // first difference, because the records sharing a key lie together in this order.
  for (mov->seek(Value::text(key), true, false); !mov->eof(); mov->skip(1)) {
    const std::string found = mov->text(MovField::kCode) + mov->text(MovField::kInvoiceNumber) +
                              mov->text(MovField::kRefNumber) + yearDigits(mov->value(MovField::kRefDate).asDate());
    if (found != key) break;
    // The document being edited is skipped, so it never counts as its own duplicate. ownHead is 0
    // for a new document.
    if (mov->recno() == ownHead) continue;
    return mov->text(MovField::kType) + " " + mov->text(MovField::kNumber);
  }
  return std::nullopt;
}

bool DuplicateCheck::valid(Runtime& rt, const std::string& supplier, const std::string& number,
                           const Date& supplierDate) {
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  std::optional<masterdata::CodeRecord> rec = masterdata::findCode(rt, "C", type + " ");
  // Document types whose code record has 'D' as the eleventh FILLER character skip the test and
  // are always valid.
  if (rec && rec->filler.size() > 10 && rec->filler[10] == 'D') return true;
  // A blank number is refused without a message.
  if (trimmed(number).empty()) return false;
  Value own = rt.service<Variables>().value("EDIREC");
  // EDIREC counts as the document's own record only when ESISTE is a logical true. Otherwise 0 is
  // passed and no record is skipped.
  const bool exists = rt.service<Variables>().value("ESISTE").isLogical() && rt.service<Variables>().value("ESISTE").asLogical();
  std::optional<std::string> doc =
      holder(rt, supplier, number, supplierDate, exists ? static_cast<uint32_t>(own.asNumber()) : 0);
  if (!doc) return true;
  const std::string refusal =
      "La fattura n\xB0 " + trimmed(number) + " \xE8 gi\xE0 registrata in contabilit\xE0.\n\nDocumento: " + *doc;
  // Received-class documents with an electronic invoice loaded are offered the register. All
  // others just get the refusal.
  if (rt.service<Variables>().text("MCLASDOC") == "A" && einvoice::XmlDocument::of(rt.service<Variables>().value("OFEL")))
    offerRegister(rt, *doc, refusal);
  else
    forms::msgStop(rt, refusal, "ERRORE");
  // Any duplicate found makes the number invalid, whichever message was shown.
  return false;
}

// Makes fnNoDupFatt callable as NODUPFATT from the program's language.
void registerDuplicateCheckFunctions(Runtime& rt) { rt.functions().add("NODUPFATT", fnNoDupFatt); }

}  // namespace kob::invoices
