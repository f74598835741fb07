// Company bank accounts: the save step, the BIC and the bank's names.
#include "books/masterdata/codes_banks.h"

#include <algorithm>

#include "books/masterdata/code_records.h"
#include "books/masterdata/form_values.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::masterdata {
namespace {

// The shared bank table, opened when it is not; the selection is kept.
dbf::WorkArea* bankTable(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* a = areas.find("abi")) return a;
  const int old = areas.currentNumber();
  const bool opened = data::getArea(rt, "abi", false, false);
  // Opening `abi` can change the selected area, so the earlier one is selected again when it still
  // exists.
  if (areas.area(old)) areas.select(old);
  return opened ? areas.find("abi") : nullptr;
}

// Positions `abi` on the record of `key`; false when missing.
bool seekBank(dbf::WorkArea& abi, const std::string& key) {
  abi.setOrder(1);
  return abi.seek(Value::text(key), false, false) && abi.found();
}

// IBAN characters 6-10 are the ABI bank code; 6-15 add the CAB, the key of a branch's record.
std::string bankKey(const std::string& iban) { return slice(iban, 6, 5); }
std::string branchKey(const std::string& iban) { return slice(iban, 6, 10); }

}  // namespace

BranchInfo branchOf(Runtime& rt, const std::string& iban) {
  BranchInfo info;
  dbf::WorkArea* abi = bankTable(rt);
  // A blank ABI gives blank texts without searching.
  if (!abi || trimmed(bankKey(iban)).empty()) return info;
  const uint32_t back = abi->recno();
  // The bank's own record has a blank CAB, so the ABI is followed by five blanks; its branch
  // record is sought with ABI + CAB.
  if (seekBank(*abi, bankKey(iban) + "     ")) info.bank = trimmed(abi->text("DENOMI"));
  if (seekBank(*abi, branchKey(iban))) {
    info.branch = trimmed(abi->text("DENOMI"));
    // The address joins street, postal code, town and province as "street - code town (prov)".
    info.address = trimmed(abi->text("INDIRI")) + " - " + trimmed(abi->text("CAP")) + " " +
                   trimmed(abi->text("CITTA")) + " (" + trimmed(abi->text("PROV")) + ")";
    info.bic = trimmed(abi->text("BIC"));
  }
  abi->goTo(back);
  return info;
}

bool saveIban(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  // The FILLER read is kept and overwritten only at 1-2 (document type, upper case), 3-8 (bank
  // account) and 9-19 (BIC, upper case), so positions after 19 survive the save.
  std::string filler = currentCode(*tabe).filler;
  place(filler, 1, slice(upperAscii(formText(rt, "vidiban", kBankDocType)), 1, 2));
  place(filler, 3, slice(formText(rt, "vidiban", kBankAccount), 1, 6));
  place(filler, 9, slice(upperAscii(trimmed(formText(rt, "vidiban", kBankBic))), 1, 11));
  // COD holds the kind letter followed by the code, so characters 2-4 are the code of this bank
  // account.
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  writeCode(*tabe, "N", code, upperAscii(trimmed(formText(rt, "vidiban", kBankIban))), filler);
  return true;
}

bool ctrlBic(Runtime& rt, const std::string& iban) {
  const std::string bic = upperAscii(trimmed(varText(rt)));
  if (bic.empty()) return true;
  // Only blank or 8 or 11 characters pass; with no `abi` or a blank branch key the BIC is accepted
  // without being stored.
  if (bic.size() != 8 && bic.size() != 11) return false;
  dbf::WorkArea* abi = bankTable(rt);
  if (!abi || trimmed(branchKey(iban)).empty()) return true;
  const uint32_t back = abi->recno();
  // The BIC is stored in the branch record only when it is found and its lock succeeds; a failed
  // lock still accepts the field.
  if (seekBank(*abi, branchKey(upperAscii(iban))) && abi->lockRecord(abi->recno(), false)) {
    abi->put(abi->fieldPos("BIC") - 1, Value::text(padRight(bic, 11)));
    abi->commit();
    abi->unlock(abi->recno());
  }
  abi->goTo(back);
  return true;
}

std::string preBic(Runtime& rt, const std::string& iban) {
  const std::string wanted = upperAscii(trimmed(iban));
  if (wanted.empty()) return std::string(11, ' ');
  if (dbf::WorkArea* tabe = codeTable(rt)) {
    const uint32_t back = tabe->recno();
    const int order = tabe->order();
    // Order 2 is kind + description, and DESCR holds the IBAN, so the bank account is sought by
    // "N" plus the IBAN padded to 30.
    tabe->setOrder(2);
    std::string bic;
    if (tabe->seek(Value::text("N" + padRight(wanted, kDescrWidth)), false, false) && tabe->found())
      bic = slice(tabe->text("FILLER"), 9, 11);
    tabe->setOrder(order);
    tabe->goTo(back);
    // A bank account found with a blank BIC falls through to the branch's BIC from `abi`.
    if (!trimmed(bic).empty()) return bic;
  }
  return padRight(branchOf(rt, wanted).bic, 11);
}

bool dispAbi(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  const forms::VrlGet* f = form ? form->active() : nullptr;
  // Nothing is drawn for a hidden field or when no form field is active.
  if (!f || f->hidden()) return true;
  const BranchInfo info = branchOf(rt, upperAscii(varText(rt)));
  Screen& screen = rt.service<Console>().screen();
  const int col = form->left() + 1;
  // The lines are padded to the form's width minus 3, at least 10, so a shorter name clears the
  // text left by an earlier one: a form of 60 columns gives 57.
  const size_t width = static_cast<size_t>(std::max(form->cols() - 3, 10));
  screen.write(f->row() + 1, col, padRight("Banca   : " + info.bank, width), form->standardColour());
  screen.write(f->row() + 2, col, padRight("Filiale : " + info.branch, width), form->standardColour());
  screen.write(f->row() + 3, col, padRight("          " + info.address, width), form->standardColour());
  return true;
}

}  // namespace kob::masterdata
