// The documents linked to an invoice, planned for its save.
#include "books/invoices/link_plan.h"

#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_writer.h"
#include "platform/core/text.h"

namespace kob::invoices {
namespace {

// Shown in place of any plan when automatic account 034 or 035 is blank.
constexpr const char* kMissingAccounts =
    "La fattura \xE8 soggetta a reverse charge,\nma non sono stati indicati i relativi\nconti automatici\n\n"
    "Impossibile procedere con la generazione del documento VR.";

// The document type "VR" of the generated sales, created when missing.
bool ensureVrType(Runtime& rt) {
  if (masterdata::findCode(rt, "C", "VR ")) return true;
  masterdata::CodeWriter writer(rt);
  if (!writer.begin()) return false;
  return writer.write("C", "VR ", true, [](masterdata::CodeRecord& r) {
    r.descr = padRight("Reverse charge art.17,c.5-9,DPR 633/1972", masterdata::kDescrWidth);
    r.filler = padRight("V1       AG", masterdata::kFillerWidth);
  });
}

// Holds references to its arguments and fills plan_ once. LinkPlanner::plan builds it as a
// temporary, so it never outlives them.
class Planner {
 public:
  Planner(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& s, const common::Confirm& regenerate)
      : rt_(rt), h_(h), s_(s), regenerate_(regenerate) {}

  LinkPlan plan() {
    // Only one kind applies per invoice: purchases are checked for reverse charge, sales for split
    // payment.
    if (!h_.sale()) reverseCharge();
    else splitPayment();
    return plan_;
  }

 private:
  // A VR with that number is accepted only when its head description names this purchase's type
  // and number. A VR that names another document is treated as missing.
  std::optional<StoredDocument> linkedVr(const std::string& vr) {
    std::optional<StoredDocument> d = LinkedDocuments::find(rt_, "VR", vr);
    if (d && d->headDescr.find(LinkedDocuments::reverseChargeSourceText(h_)) == std::string::npos) return std::nullopt;
    return d;
  }
  std::optional<StoredDocument> linkedRcP(const std::string& vr) {
    return LinkedDocuments::referring(rt_, "VR", vr, LinkedDocuments::reverseChargeText(vr));
  }

  void reverseCharge() {
    // Only a stored invoice can carry a VR link. A new invoice always starts unlinked.
    const std::string vr = h_.exists ? LinkedDocuments::vrNumberOf(h_.storedDescr) : std::string();
    const bool linked = !vr.empty();
    // With no reverse-charge rows, an unlinked purchase plans nothing. A linked one plans the
    // removal of whichever of P and VR is found, and headDescr becomes "" rather than staying
    // nullopt, so the link text is cleared.
    if (!s_.reverseCharge) {
      if (!linked) return;
      std::optional<StoredDocument> p = linkedRcP(vr);
      std::optional<StoredDocument> v = linkedVr(vr);
      if (p) plan_.remove.insert(plan_.remove.end(), p->records.begin(), p->records.end());
      if (v) plan_.remove.insert(plan_.remove.end(), v->records.begin(), v->records.end());
      plan_.headDescr = "";
      plan_.message = "Sono stati automaticamente eliminati\ni documenti VR " + vr + " e P  " +
                      (p ? p->key.number : std::string()) +
                      "\npoich\xE9, in seguito alle variazioni, il documento\nnon \xE8 pi\xF9 assoggettato al reverse charge";
      return;
    }
    const std::string a034 = journal::DocumentTypes::autoAccount(rt_, "034", false);
    const std::string a035 = journal::DocumentTypes::autoAccount(rt_, "035", false);
    const std::string a005 = journal::DocumentTypes::autoAccount(rt_, "005", false);
    // Missing accounts leave write and remove empty, so the stored documents stay untouched.
    // Account 005 is not checked here.
    if (trimRight(a034).empty() || trimRight(a035).empty()) {
      plan_.message = kMissingAccounts;
      return;
    }
    // A stored purchase that already had reverse charge but names no VR gets nothing planned, so
    // no second pair is emitted.
    if (!linked && h_.exists && h_.hadReverseCharge) return;
    // When the VR type cannot be created, the plan stays empty and carries no message.
    if (!ensureVrType(rt_)) return;
    std::string vrNumber, pNumber;
    // Linked case: the stored P is removed and its number reused, or a new P number is taken. The
    // VR always keeps its linked number.
    if (linked) {
      std::optional<StoredDocument> p = linkedRcP(vr);
      if (p) {
        plan_.remove.insert(plan_.remove.end(), p->records.begin(), p->records.end());
        pNumber = p->key.number;
      } else {
        pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
      }
      std::optional<StoredDocument> v = linkedVr(vr);
      if (v) {
        plan_.remove.insert(plan_.remove.end(), v->records.begin(), v->records.end());
      } else if (!regenerate_ || !regenerate_("Non \xE8 stato trovato il documento VR " + vr +
                                              " associato.\n\nSi desidera rigenerarlo?")) {
        plan_.remove.clear();
        return;
      }
      vrNumber = vr;
    } else {
      pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
      vrNumber = journal::Numbering::next(rt_, "VR", h_.key.date);
    }
    // The VR comes before the P in write. headDescr gets reverseChargeText(vrNumber), which
    // vrNumberOf reads back on the next save.
    plan_.write.push_back(LinkedDocuments::reverseChargeVr(h_, s_, vrNumber, a034, a035, a005));
    plan_.write.push_back(LinkedDocuments::reverseChargeP(h_, s_, vrNumber, pNumber, a034, a035));
    plan_.headDescr = LinkedDocuments::reverseChargeText(vrNumber);
    plan_.vr = vrNumber;
    plan_.p = pNumber;
    plan_.message = std::string("Sono stati automaticamente ") + (linked ? "aggiornati" : "emessi") +
                    "\ni documenti VR " + vrNumber + " e P  " + pNumber +
                    "\nin quanto il documento corrente \xE8 assoggettato al\nreverse charge";
  }

  // The old P is searched only for a stored sale that had split payment, by a P referring to it
  // whose text names it.
  void splitPayment() {
    std::optional<StoredDocument> old;
    if (h_.exists && h_.hadSplitPayment)
      old = LinkedDocuments::referring(rt_, h_.key.type, h_.key.number, LinkedDocuments::splitPaymentText(h_));
    // With no split-payment rows, only an existing old P is removed; otherwise nothing is planned.
    if (!s_.splitPayment) {
      if (!old) return;
      plan_.remove = old->records;
      plan_.message = "E' stato automaticamente eliminato\nil documento P  " + old->key.number +
                      "\npoich\xE9, in seguito alle variazioni, il documento\nnon \xE8 pi\xF9 assoggettato allo split payment";
      return;
    }
    // A stored split-payment sale whose P is not found gets no new P.
    if (h_.exists && h_.hadSplitPayment && !old) return;
    std::string pNumber;
    if (old) {
      plan_.remove = old->records;
      pNumber = old->key.number;
    } else {
      pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
    }
    const std::string a005 = journal::DocumentTypes::autoAccount(rt_, "005", false);
    plan_.write.push_back(LinkedDocuments::splitPaymentP(h_, s_, pNumber, a005));
    plan_.p = pNumber;
    plan_.message = std::string("E' stato automaticamente ") + (old ? "aggiornato" : "emesso") +
                    "\nil documento P  " + pNumber +
                    "\nin quanto il documento corrente \xE8 assoggettato allo\nsplit payment";
  }

  Runtime& rt_;
  const InvoiceHeader& h_;
  const InvoiceRowSet& s_;
  const common::Confirm& regenerate_;
  LinkPlan plan_;
};

}  // namespace

// A fresh Planner per call, so every plan starts empty.
LinkPlan LinkPlanner::plan(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& s,
                           const common::Confirm& regenerate) {
  return Planner(rt, h, s, regenerate).plan();
}

}  // namespace kob::invoices
