// FpaForm: the e-invoice data form "ftelet" over the invoice being
// generated. Its variables (FEL_TIPFT, FEL_TIPDOC, PROT_INVIO, FEL_DINVIO,
// FROMDOC, FEL_NOTE, FEL_RIFAMM, FEL_DETTAGLIO, FEL_CPAG, FEL_PAG,
// FEL_IMPORTO, FEL_IBAN, FEL_BIC, FEL_FBOLLI, FEL_IBOLLI, FEL_CAUSALE,
// FEL_DOCLINK {type, number, year, date}, FEL_TIPORD, FEL_IDDOC,
// FEL_DATAORD, FEL_CIG, FEL_CUP, FEL_CCC, FEL_AFN, FEL_ADF) are privates of
// the caller's scope, together with the document the checks look at
// (MTDOC, MNDOC, MDATA, MTOTFT) and the party's kind (FEL_PERSONA).
//
// The file to attach is named by its base name inside the company's folder
// of files to attach ("daallegare/" of the e-invoice folders): nothing from
// elsewhere is read.
#pragma once

#include <cstdint>
#include <string>

#include "books/fatturapa/fpa_source.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::fatturapa {

class FpaForm {
 public:
  static constexpr const char* kName = "ftelet";
  static constexpr const char* kAttachments = "daallegare/";

  // Declares the variables with the values of a new invoice (from `s`),
  // or, when `issued` is a register record, with that invoice's: the
  // record's note, detail, stamp duty, number and sending date, the rest
  // read back from its XML (FELREADVARS).
  static void declare(Runtime& rt, PrivateScope& scope, const FpaSource& s, uint32_t issued);
  // Runs the form at row 3, column 5; false when it is left with Esc (or
  // missing: a message says so).
  static bool run(Runtime& rt);
  // The values typed, into `s.form` and `extra`; false with `problem` in
  // Italian when the file to attach cannot be read.
  static bool read(Runtime& rt, FpaSource& s, FormExtras& extra, std::string& problem);
  // The folder of the files to attach, created when missing; "" with
  // `problem`.
  static std::string attachmentsFolder(Runtime& rt, std::string& problem);
};

// GETFELDATA, FELREADGETS and the checks of the form's own fields.
void registerFpaForm(Runtime& rt);

}  // namespace kob::fatturapa
