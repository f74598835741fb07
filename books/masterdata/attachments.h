// One file attached to a party, a journal document or an asset: table `all`,
// key TIPO (1) + SUBCODE (2) + CODICE (6) (a party: kind, two blanks, code;
// a journal document: "P", document type, number); TIPOFILE the extension
// in lower case, DESCR the description (70), ITEM the file's bytes (memo).
//
//   GETPDF()   F9 "Allega file" of the code forms: the file chooser
//              "Scegli il file da allegare" from the folder last used
//              (`MALLPATH`); the path goes to `MPDF`, its folder becomes
//              `MALLPATH`, and the file is shown. False.
//   PDFLINK(kind, subcode, code)  with a file in `MPDF`: asks its
//              description (form "pdfdesc"), asks before replacing the
//              key's attachment (default No), stores it under a lock.
//   KOB_SHOWFILE(path)  a file of a viewer type shown with the desktop
//   KOB_VEDIALL(kind, subcode, code)  F9 "Vedi allegati": the attachment
//              copied to the temporary folder (no execute permission, a
//              base name of our own) and opened with its associated
//              program. False.
//
// Only viewer types are ever opened (pdf, png, jpg, jpeg, gif, xml, txt,
// p7m, xlsx, csv): a shared data folder must not let one user plant a
// program that another user's click runs.
#pragma once

#include <optional>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct Attachment {
  std::string extension;
  std::string description;
  std::string bytes;
};

inline constexpr const char* kNoOpener =
    "Programma di apertura dei file (xdg-open) non trovato:\nimpossibile visualizzare il file.";

std::string attachmentKey(const std::string& kind, const std::string& subcode, const std::string& code);
bool isViewerType(const std::string& extension);

std::optional<Attachment> readAttachment(Runtime& rt, const std::string& key);
// Writes the key's record (appended when new) under a lock; false when the
// lock or the table was refused (the user was told).
bool writeAttachment(Runtime& rt, const std::string& key, const Attachment& a);

// Opens a file of a viewer type with the desktop; every refusal is told.
bool showFile(Runtime& rt, const std::string& path);

bool getPdf(Runtime& rt);
bool pdfLink(Runtime& rt, const std::string& kind, const std::string& subcode, const std::string& code);
bool viewAttachment(Runtime& rt, const std::string& key);

}  // namespace kob::masterdata
