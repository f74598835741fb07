// The installation's settings file.
#include "app/site_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/users/admin_password.h"
#include "vorlan/users/password_seal.h"

namespace kob::app {

namespace {

std::string_view trimmed(std::string_view s) {
  // Trims spaces, tabs and '\r' at both ends, so CRLF files parse like LF ones; an all-blank line
  // gives an empty view.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

Value settingValue(std::string_view text) {
  // Values whose upperName is .T. or .F. become logicals; anything else stays text, numbers
  // included, so INTERNETPORT=80 stores the text "80".
  const std::string upper = upperName(text);
  if (upper == ".T.") return Value::logical(true);
  if (upper == ".F.") return Value::logical(false);
  return Value::text(text);
}

}  // namespace

// Each line is trimmed, then skipped when it is empty, a # comment or has no '='. The name before
// the first '=' is stored under its upperName, with the trimmed value after it, so a value may
// itself contain '='. A later line with the same name overwrites an earlier one, and the count
// includes repeats: "X=1" then "X=2" stores "2" and returns 2.
int SiteSettings::apply(Runtime& rt, std::string_view text) {
  int set = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    // A last line without '\n' ends at the text's size, and end + 1 then passes the size and stops
    // the loop.
    start = end + 1;
    const size_t eq = line.find('=');
    if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, eq));
    if (name.empty()) continue;
    rt.settings().others[upperName(name)] = settingValue(trimmed(line.substr(eq + 1)));
    ++set;
  }
  return set;
}

const char* const SiteSettings::kDefaultText =
    "# Impostazioni dell'installazione: una per riga, NOME=valore (.T. e .F. per si' e no).\n"
    "# Il file contiene segreti: deve poterlo leggere solo chi usa il programma\n"
    "# e modificarlo solo chi lo amministra.\n"
    "#\n"
    "# Sigillo della password dell'amministratore (utente ADMIN), impostato con:\n"
    "#   kob --password-admin\n"
    "# Vuoto: la password di installazione KOBADMIN, da cambiare subito.\n"
    "ADMINPWD=\n"
    "# Chiave che sigilla le password degli utenti: impostarne una propria prima di\n"
    "# dare una password al primo utente (cambiarla poi rende non valide le password\n"
    "# registrate, compresa quella dell'amministratore).\n"
    "PWDKEY=KOB-INSTALL-KEY\n"
    "# Password delle copie di sicurezza (Compressa, Recupero archivi compressi):\n"
    "# vuoto, la password di installazione, uguale in ogni installazione: da\n"
    "# cambiare. Le copie fatte prima del cambio si leggono con la password vecchia.\n"
    "BACKUPPWD=\n"
    "# Accessi senza password: chiusi se non attivati.\n"
    "SERVICECODE=.F.\n"
    "BUILTINUSER=\n"
    "# Indirizzo https:// che riceve i dati diagnostici dopo un errore (vuoto: nessun\n"
    "# invio) e un certificato in piu' di cui fidarsi per esso.\n"
    "DIAGURL=\n"
    "DIAGCAFILE=\n"
    "# Prova della connessione a internet: un sito noto e la sua porta.\n"
    "INTERNETHOST=www.wikipedia.org\n"
    "INTERNETPORT=80\n"
    "# Dove si mostra il programma: FINESTRA (la sua finestra sul desktop), TERMINALE;\n"
    "# vuoto: la finestra quando c'e' un desktop, altrimenti il terminale.\n"
    "SCHERMO=\n"
    "# Browser con cui aprire le fatture XML (vuoto: quello predefinito del desktop).\n"
    "BROWSER=\n"
    "# Servizio fatture dell'intermediario: indirizzo https:// (vuoto: non configurato)\n"
    "# e un certificato in piu' di cui fidarsi per esso.\n"
    "SFURL=\n"
    "SFCAFILE=\n"
    "# Sito degli aggiornamenti: indirizzo https:// che finisce con / (vuoto: nessuna\n"
    "# verifica), tempo massimo di una richiesta in secondi (vuoto: 30 per la pagina\n"
    "# della versione, 1800 per il programma) e secondi sotto 1 KB al secondo dopo\n"
    "# i quali lo scaricamento si interrompe (vuoto: 60).\n"
    "UPDATEURL=\n"
    "UPDATETIMEOUT=\n"
    "UPDATESTALL=\n";

// O_EXCL makes this fail without touching anything when the file already exists; a new file gets
// mode 0640 as narrowed by the umask.
bool SiteSettings::createDefault(std::string_view path) {
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0640);
  if (fd < 0) return false;
  const std::string_view text(kDefaultText);
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

bool SiteSettings::writableByOthers(std::string_view path) {
  struct stat st {};
  // A path that cannot be stat'ed counts as not writable by others, and a missing file is one such
  // path.
  if (::stat(std::string(path).c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string SiteSettings::writableWarning(std::string_view path) {
  return "Il file delle impostazioni\n" + std::string(path) +
         "\npu\xF2 essere modificato da utenti diversi dal proprietario.\n"
         "Togliere il permesso di scrittura agli altri utenti (chmod go-w).";
}

// The file is first made from the default text if it is missing. Then PWDKEY is read from it, the
// admin line is replaced by the sealed password, and the result is written to path + ".nuovo" and
// renamed over the file, so readers see either the old file or the whole new one.
bool SiteSettings::setAdminPassword(std::string_view path, std::string_view password, std::string& error) {
  const std::string p(path);
  // The result is not needed: false only means the file already existed or could not be made, and
  // the read below reports the second case.
  createDefault(path);
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    error = "Impossibile leggere il file " + p;
    return false;
  }
  // The key starts as the default and each non-empty PWDKEY line replaces it, so the last one in
  // the file wins.
  std::string key = users::kDefaultPasswordKey, out, line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  for (const std::string& l : lines) {
    const std::string_view t = trimmed(l);
    const size_t eq = t.find('=');
    if (!t.empty() && t.front() != '#' && eq != std::string_view::npos && upperName(trimmed(t.substr(0, eq))) == "PWDKEY")
      if (std::string_view k = trimmed(t.substr(eq + 1)); !k.empty()) key = std::string(k);
  }
  const std::string sealed = std::string(users::kAdminPasswordSetting) + "=" + users::adminSettingValue(key, password);
  bool replaced = false;
  for (const std::string& l : lines) {
    const std::string_view t = trimmed(l);
    const size_t eq = t.find('=');
    const bool admin = !t.empty() && t.front() != '#' && eq != std::string_view::npos &&
                       upperName(trimmed(t.substr(0, eq))) == users::kAdminPasswordSetting;
    // The first admin line becomes the sealed one and later ones are dropped, so ADMINPWD=a, X=1,
    // ADMINPWD=b becomes the sealed line followed by X=1; if there is no admin line, the sealed
    // line is appended.
    if (admin && replaced) continue;  // one line only
    out += (admin ? sealed : l) + "\n";
    replaced = replaced || admin;
  }
  if (!replaced) out += sealed + "\n";
  struct stat st {};
  // The new file keeps the old file's permission bits, without the setuid, setgid and sticky bits,
  // or gets 0640 when stat fails.
  const mode_t mode = ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0640;
  const std::string temp = p + ".nuovo";
  // O_EXCL makes this fail while a file of that name exists.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "Impossibile scrivere il file " + temp;
    return false;
  }
  // fsync comes before the rename so the contents are on disk before the name points at them; a
  // short write counts as failure.
  const bool written = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) &&
                       ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // On any failure the temporary file is removed and the settings file is left as it was.
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), p.c_str()) != 0) {
    ::unlink(temp.c_str());
    error = "Impossibile scrivere il file " + p;
    return false;
  }
  return true;
}

// A file that cannot be read applies nothing and returns 0.
int SiteSettings::load(Runtime& rt, std::string_view path) {
  std::error_code ec;
  auto text = rt.service<files::FileSystem>().readAll(path, ec);
  return text ? apply(rt, *text) : 0;
}

}  // namespace kob::app
