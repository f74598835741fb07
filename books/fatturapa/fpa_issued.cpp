// The box of an invoice already issued, its viewing, the PIN of the signing
// device and the intermediary's check.
#include "books/fatturapa/fpa_issued.h"

#include "books/einvoice/einvoice_lent.h"
#include "books/einvoice/einvoice_names.h"
#include "books/einvoice/fel_register.h"
#include "books/fatturapa/table_seek.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/files/run_files.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// `record` is a record number in `fel`. The inner block ends the Seek before the file work, and
// only the XML text is carried out of it.
void view(Runtime& rt, uint32_t record, const std::string& account) {
  std::string xml;
  {
    Seek fel(rt, "fel");
    if (!fel.open()) return;
    fel.area().goTo(record);
    xml = einvoice::FelRegister::invoiceXml(rt);
  }
  // When the record holds no XML, nothing is shown.
  if (xml.empty()) return;
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt).ensure("", problem);
  std::error_code ec;
  // Every view writes to the same "fattura.xml", replacing the one written before. A missing
  // folder reports the folder's problem; a failed write reports the path and the error.
  if (folder.empty() || !rt.service<files::FileSystem>().writeAll(folder + "fattura.xml", xml, ec)) {
    forms::msgStop(rt, folder.empty() ? problem : "Impossibile scrivere il file " + folder + "fattura.xml: " + ec.message(),
                   "ERRORE");
    return;
  }
  const std::string path = folder + "fattura.xml";
  rt.service<files::RunFiles>().add(rt.service<files::FileSystem>().onDisk(path));
  if (!callIfRegistered(rt, "VRL_XMLOPENINBROWSER", {Value::text(path)}))
    forms::msgInfo(rt, "Visualizzazione della fattura elettronica non ancora disponibile.\nIl file \xE8 in " + path);
  // The check is run on the copy just written.
  IssuedActions::validate(rt, path, account);
}

// Reads the record's XML the same way as `view`. A parse failure is shown in a stop box, and the
// parsed document goes to the attachment extractor only when that function is registered.
void attachments(Runtime& rt, uint32_t record) {
  std::string xml;
  {
    Seek fel(rt, "fel");
    if (!fel.open()) return;
    fel.area().goTo(record);
    xml = einvoice::FelRegister::invoiceXml(rt);
  }
  if (xml.empty()) return;
  Ref<einvoice::XmlDocument> doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  if (!doc->parse(xml, problem)) {
    forms::msgStop(rt, problem, "ERRORE");
    return;
  }
  (void)callIfRegistered(rt, einvoice::names::kXmlEstraiAllegato, {Value::object(doc)});
}

}  // namespace

IssuedChoice IssuedActions::ask(Runtime& rt) {
  // Buttons are numbered from 1, and button 1 is the default.
  const int n = forms::Alert(rt, {std::string("\xA7") + kIssuedTitle + "\xA7",
                                  {" Rigenera ", " Visualizza ", " Apri allegati ", " Esci "},
                                  1,
                                  rt.service<forms::ColourSlots>().slot(10)})
                    .run();
  switch (n) {
    case 1: return IssuedChoice::Regenerate;
    case 2: return IssuedChoice::View;
    case 3: return IssuedChoice::Attachments;
    // Any other result, including the fourth button, means Leave.
    default: return IssuedChoice::Leave;
  }
}

// Regenerate and Leave do nothing here.
void IssuedActions::apply(Runtime& rt, IssuedChoice choice, uint32_t record, const std::string& account) {
  if (choice == IssuedChoice::View) view(rt, record, account);
  if (choice == IssuedChoice::Attachments) attachments(rt, record);
}

std::optional<std::string> IssuedActions::askPin(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "pinfel");
  if (!form) {
    forms::msgStop(rt, "Maschera del PIN di firma non disponibile.", "ERRORE");
    return std::nullopt;
  }
  PrivateScope scope(rt);
  // The variable is declared as 16 blanks and lives only in this private scope.
  Value& pin = scope.declare("CPINFIRMA", Value::text(std::string(16, ' ')));
  if (!forms::dataEntry(rt, *form)) return std::nullopt;
  // A PIN left blank comes back as "" rather than as nothing.
  std::string typed = pin.isText() ? trimmed(pin.textCopy()) : std::string();
  // The variable is blanked before returning, so the typed PIN survives only in the returned
  // value.
  pin = Value::text(std::string(16, ' '));
  return typed;
}

void IssuedActions::validate(Runtime& rt, const std::string& file, const std::string& account) {
  // Without an intermediary account there is no check and no message.
  if (trimmed(account).empty()) return;
  if (!callLent(rt, rt.service<einvoice::EinvoiceLent>().serviceValidation, {Value::text(file)}))
    forms::msgInfo(rt, "Controllo della fattura presso il servizio di intermediazione non ancora disponibile.");
}

}  // namespace kob::fatturapa
