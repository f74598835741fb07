// RegisterBrowse: the registers of issued ("V") and received ("A")
// e-invoices, a pick list over the register held for exclusive use (with
// the journal and the parties open), in tag fel2, whose keys act on the
// current record:
//   both   F3 delete (the files put back for import first), F5 / Shift+F5 the
//          invoice with the SdI / alternative sheet, F6 the signed file and
//          Shift+F6 the XML written to the e-invoice folder, F9 the register
//          print, Esc closes and erases the working files
//   sales  F7 / F8 the delivery / outcome receipt; a rejected line in the
//          warning colours; the synchronisation with the intermediary first
//          when its account is set (FTELSYNCREG, asked)
//   purchases  Ctrl+F5 the invoice's attachment, F7 acquire the metadata file
//          (RICFTELETA), F8 show it
// REGFTELET(), REGFTELETA(); GESREGFTEL(oList, nKey), GESREGFTELA(oList,
// nKey) return 0 to stay in the list and -1 to close it.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::exchange {

class RegisterBrowse {
 public:
  RegisterBrowse(Runtime& rt, bool sales) : rt_(rt), sales_(sales) {}

  bool run();
  // One key on the current record; 0 stay, -1 close.
  int key(Object* list, int code);
  // The register layout ("regftel" or "regftac") from the first record of
  // the kind, on `device` (into `file` when given); the register's order
  // and record are put back. The report engine's status.
  static int printRegister(Runtime& rt, bool sales, const Value& device, const std::string& file);

 private:
  int remove(Object* list);
  void saveSigned();
  void saveXml();
  void showReceipt(const char* memo, const char* kind, const char* missing);
  void print(Object* list);
  void eraseWorkingFiles();

  Runtime& rt_;
  bool sales_;
};

void registerRegisterBrowse(Runtime& rt);

}  // namespace kob::exchange
