// Sending the chosen issued e-invoices.
#include "books/exchange/mass_send.h"

#include "books/einvoice/fel_register.h"
#include "books/fatturapa/fpa_viewer.h"
#include "books/fatturapa/sdi_checks.h"
#include "books/einvoice/work_folders.h"
#include "books/exchange/exchange_lent.h"
#include "books/exchange/record_files.h"
#include "books/exchange/register_session.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/os/process.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"

namespace kob::exchange {

namespace {

constexpr const char* kMailPrefix = "Invio ns. fatture al ";

Date sentDate(dbf::WorkArea& fel) {
  // fieldPos is 1-based and get takes a 0-based position, hence the -1. A value that is not a date
  // gives an empty Date.
  const Value v = fel.get(fel.fieldPos("DTRASM") - 1);
  return v.isDate() ? v.asDate() : Date();
}

std::string tally(const MassSend::Tally& o, const char* done) {
  // With no failures only the success text is shown. Otherwise both counts are shown, for example
  // "...successo: 3" and "...non elaborate: 1".
  if (o.failed == 0) return done;
  return "Fatture elaborate con successo: " + std::to_string(o.sent) +
         "\nFatture non elaborate: " + std::to_string(o.failed);
}

}  // namespace

// The nested arrays are searched depth first. A two-item array whose first item, trimmed and
// upper-cased, is "IDFATTURA" yields its trimmed second item when that is text. The first
// non-empty identifier found wins, and a non-array value gives "".
std::string MassSend::invoiceId(const Value& items) {
  const ArrayData* a = items.asArray();
  if (!a) return "";
  if (a->items.size() == 2 && a->items[0].isText() && upperAscii(trimmed(a->items[0].asText())) == "IDFATTURA")
    return a->items[1].isText() ? trimmed(a->items[1].asText()) : std::string();
  for (const Value& v : a->items)
    if (std::string id = invoiceId(v); !id.empty()) return id;
  return "";
}

std::vector<std::pair<uint32_t, std::string>> MassSend::candidates() {
  std::vector<std::pair<uint32_t, std::string>> out;
  // Order 1 and a seek on "V" reach the first issued invoice. The loop stops at the first record
  // whose TIPO is not "V".
  fel_.setOrder(1);
  for (bool ok = fel_.seek(Value::text("V"), true, false); ok && !fel_.eof() && fel_.text("TIPO") == "V";
       ok = fel_.skip(1))
    if (trimmed(fel_.text("PROTSDI")).empty() && trimmed(fel_.text("IDFT")).empty())
      out.emplace_back(fel_.recno(), fel_.text("CAUS") + fel_.text("NDOC") + " " +
                                         sentDate(fel_).format("dd/mm/yyyy") + " : " + trimmed(fel_.text("NOMEFILE")));
  return out;
}

void MassSend::markSent(const std::string& id) {
  if (!id.empty()) {
    // IDFT receives exactly 12 characters. A longer identifier keeps its last 12; a shorter one is
    // right-aligned with leading blanks, so "12345" is stored as seven blanks followed by "12345".
    const std::string right = id.size() >= 12 ? id.substr(id.size() - 12) : std::string(12 - id.size(), ' ') + id;
    fel_.put(fel_.fieldPos("IDFT") - 1, Value::text(right));
  }
  // TIPINV is set to "I " even without an identifier; the e-mail route relies on this to mark the
  // invoice as sent.
  fel_.put(fel_.fieldPos("TIPINV") - 1, Value::text("I "));
}

bool MassSend::viaChannel(const std::string& folder, uint32_t rec) {
  // asStored writes the file of the current record, so the record must be positioned first.
  fel_.goTo(rec);
  std::string problem;
  const std::optional<std::string> path = RecordFiles(rt_, fel_).asStored(folder, false, problem);
  if (!path) {
    forms::msgStop(rt_, problem, "ERRORE");
    return false;
  }
  // The second argument is an empty array that the service fills with its answer items, which
  // invoiceId reads back afterwards.
  std::vector<Value> args = {Value::text(*path), Value::array(std::vector<Value>{})};
  const std::optional<Value> ok = callLentOn(rt_, rt_.service<ExchangeLent>().channelSend, args);
  // No value back means the service function is not available at all, which is different from a
  // refused send.
  if (!ok) {
    forms::msgStop(rt_, "Invio tramite il canale SDI: funzione non ancora disponibile.", "ATTENZIONE");
    return false;
  }
  // Only a logical true reply that carries an identifier counts as sent. Anything else is a
  // failure and leaves the record untouched.
  const std::string id = ok->isLogical() && ok->asLogical() ? invoiceId(args[1]) : std::string();
  if (id.empty()) return false;
  // markSent writes to the current record, so the register is put back on rec before the fields
  // are changed and committed.
  fel_.goTo(rec);
  markSent(id);
  return fel_.commit();
}

MassSend::Tally MassSend::viaMail(const std::string& folder, const std::vector<uint32_t>& records) {
  Tally o;
  std::vector<std::string> paths;
  std::vector<uint32_t> written;
  // Each file is written on its own. A file that cannot be written is reported and counted as
  // failed, while the others still go into the one message.
  for (uint32_t rec : records) {
    fel_.goTo(rec);
    std::string problem;
    if (std::optional<std::string> p = RecordFiles(rt_, fel_).asStored(folder, false, problem)) {
      paths.push_back(*p);
      written.push_back(rec);
    } else {
      forms::msgStop(rt_, problem, "ERRORE");
      ++o.failed;
    }
  }
  if (paths.empty()) return o;
  // The client is started from an argument vector, so the file paths and subject are passed as
  // they are. The subject carries today's date.
  std::vector<std::string> argv = {"xdg-email", "--subject", kMailPrefix + Date::today().format("dd/mm/yyyy")};
  for (const std::string& p : paths) {
    argv.push_back("--attach");
    argv.push_back(rt_.service<files::FileSystem>().onDisk(p));
  }
  // When the company setting is empty, no recipient is passed and the message opens without an
  // address.
  const std::string to = companySetting(rt_, "904");
  if (!to.empty()) argv.push_back(to);
  std::string error;
  // If the client cannot start, every written file counts as failed and no record is marked as
  // sent.
  if (!os::startProgram(argv, error)) {
    forms::msgStop(rt_, "Impossibile avviare il programma di posta:\n" + error, "ERRORE");
    o.failed += static_cast<int>(written.size());
    return o;
  }
  // Records are marked only after the client has started. A commit that fails counts that invoice
  // as failed.
  for (uint32_t rec : written) {
    fel_.goTo(rec);
    markSent("");
    if (fel_.commit()) ++o.sent;
    else ++o.failed;
  }
  return o;
}

bool MassSend::acceptable(uint32_t rec) {
  fel_.goTo(rec);
  const std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel_);
  if (!stored) {
    forms::msgStop(rt_, einvoice::kUnreadableStored, "ERRORE");
    return false;
  }
  const std::vector<std::string> problems =
      fatturapa::SdiChecks::beforeSending(*stored, trimmed(fel_.text("CAUS")) + " " + trimmed(fel_.text("NDOC")));
  std::string said;
  // All the problems found are joined with blank lines into one message.
  for (const std::string& p : problems) said += (said.empty() ? "" : "\n\n") + p;
  if (!said.empty()) forms::msgStop(rt_, said, "ERRORE");
  return said.empty();
}

MassSend::Tally MassSend::send(const std::vector<uint32_t>& records, Destination to) {
  Tally o;
  std::string problem;
  const einvoice::WorkFolders folders(rt_);
  // Both the output folder and its "inviate" subfolder must exist. If either is missing, every
  // record counts as failed and nothing is sent.
  const std::string out = folders.ensure("dainviare/", problem);
  if (out.empty() || folders.ensure("dainviare/inviate/", problem).empty()) {
    forms::msgStop(rt_, problem, "ERRORE");
    o.failed = static_cast<int>(records.size());
    return o;
  }
  // For e-mail, every record is checked first and the acceptable ones go out in one message.
  // Failures from the checks are added to the mail's own tally.
  if (to == Destination::kMail) {
    std::vector<uint32_t> fit;
    for (uint32_t rec : records)
      if (acceptable(rec)) fit.push_back(rec);
      else ++o.failed;
    const Tally mailed = viaMail(out, fit);
    return {mailed.sent, mailed.failed + o.failed};
  }
  for (uint32_t rec : records) {
    // Only the channel route checks each record. Saving and browsing skip the checks entirely.
    if (to == Destination::kChannel && !acceptable(rec)) {
      ++o.failed;
      continue;
    }
    fel_.goTo(rec);
    bool done = false;
    if (to == Destination::kChannel) done = viaChannel(out, rec);
    else if (to == Destination::kSave) done = RecordFiles(rt_, fel_).asStored(out, true, problem).has_value();
    else if (const std::string ftel = folders.ensure("", problem); !ftel.empty())
      if (const auto path = RecordFiles(rt_, fel_).xmlFile(ftel, false, problem))
        done = fatturapa::FpaViewer::open(rt_, *path, problem);
    // The channel route reports its own errors inside viaChannel. For saving and browsing, the
    // collected problem text is shown here.
    if (!done && to != Destination::kChannel) forms::msgStop(rt_, problem, "ERRORE");
    ++(done ? o.sent : o.failed);
  }
  return o;
}

bool MassSend::run() {
  const auto list = candidates();
  if (list.empty()) {
    forms::msgInfo(rt_, "Non ci sono fatture da inviare");
    return false;
  }
  std::vector<std::string> labels;
  std::vector<Value> marks;
  for (const auto& [rec, line] : list) {
    labels.push_back(line);
    marks.push_back(Value::logical(false));
  }
  Value flags = Value::array(std::move(marks));
  forms::PickOptions opts;
  opts.header = "Selezione fatture da inviare|  Protocollo fattura, data invio e nome file XML";
  // Cancelling the multiple-choice list ends the function with false.
  if (!forms::FlagPickList(rt_, labels, flags, opts).run()) return false;
  std::vector<uint32_t> chosen;
  const ArrayData* a = flags.asArray();
  // The flags are matched to the candidates by position, up to the shorter of the two lists.
  for (size_t i = 0; a && i < a->items.size() && i < list.size(); ++i)
    if (a->items[i].isLogical() && a->items[i].asLogical()) chosen.push_back(list[i].first);
  if (chosen.empty()) return false;
  // The channel is offered only when the first six characters of that company setting are not
  // blank; otherwise the first choice sends by e-mail.
  const bool channel = !trimmed(companySetting(rt_, "058").substr(0, 6)).empty();
  forms::PickOptions where;
  where.header = "Scegliere la destinazione|Invio massivo fatture elettroniche";
  const int pick = forms::ArrayPickList(rt_,
                                        {channel ? "Invia tramite canale SDI" : "Invia tramite PEC",
                                         "Salva nella cartella 'dainviare'", "Apri nel browser"},
                                        where)
                       .run();
  if (pick == 0) return false;
  // Choice 1 maps to the channel or to e-mail according to the setting, choice 2 saves the files
  // and choice 3 opens them in the browser.
  const Destination to = pick == 1 ? (channel ? Destination::kChannel : Destination::kMail)
                                   : pick == 2 ? Destination::kSave : Destination::kBrowser;
  const Tally o = send(chosen, to);
  // The e-mail summary appears only when something was sent. Browsing shows no summary at all.
  if (to == Destination::kChannel) forms::msgInfo(rt_, tally(o, "Invio fatture effettuato con successo"));
  else if (to == Destination::kMail && o.sent > 0)
    forms::msgInfo(rt_, tally(o, "Il messaggio con le fatture \xE8 stato preparato nel programma di posta:\n"
                                 "l'invio deve essere confermato nel programma di posta"));
  else if (to == Destination::kSave) forms::msgInfo(rt_, tally(o, "Fatture salvate nella cartella 'dainviare'"));
  // The result is true when at least one invoice succeeded.
  return o.sent > 0;
}

void registerMassSend(Runtime& rt) {
  rt.functions().add("FTELINVMAS", [](Runtime& rt, Args&) {
    RegisterSession s(rt);
    // If the register session cannot open, the function returns false without showing any list.
    return Value::logical(s.open() && MassSend(rt, s.fel()).run());
  });
}

}  // namespace kob::exchange
