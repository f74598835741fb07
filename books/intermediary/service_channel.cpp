// The exchange with the intermediary's service through the HTTP client.
#include "books/intermediary/service_channel.h"

#include "books/intermediary/request_cipher.h"
#include "platform/core/text.h"
#include "platform/net/http_client.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::intermediary {

namespace {

// Adds the trimmed detail after a blank line only when the detail has some non-blank text, so an
// empty problem leaves the message unchanged.
std::string withDetail(std::string text, std::string_view detail) {
  if (!trimmed(detail).empty()) text += "\n\n" + trimmed(detail);
  return text;
}

}  // namespace

// Failure is told here, with the cipher's problem as detail, and "" is returned. A successful
// result is never empty, because padding always produces at least one block, so callers can test
// for "".
std::string ServiceChannel::encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  std::string problem;
  std::optional<std::string> encoded = RequestCipher::encrypt(plain, key, iv, problem);
  if (!encoded) {
    forms::msgStop(rt_, withDetail("Errore #1 in fase di codifica\nmessaggio di richiesta al servizio fatture",
                                   problem),
                   kErrorTitle);
    return "";
  }
  return *encoded;
}

bool ServiceChannel::envelope(std::string_view operation, std::string_view user, std::string_view plain) {
  // Cleared first, so a failed envelope leaves nothing that a later post() could send.
  envelope_.clear();
  // The account is read again from the settings on every call, and `a` wipes its secrets when it
  // goes out of scope.
  const ServiceAccount a = account();
  if (!a.inUse()) {
    forms::msgStop(rt_,
                   "Il servizio fatture dell'intermediario non \xE8 configurato per l'azienda\n"
                   "(impostazioni del canale SDI)",
                   kErrorTitle);
    return false;
  }
  const std::string encoded = encrypt(plain, a.key, a.iv);
  if (encoded.empty()) return false;
  envelope_ = ServiceEnvelope::write(operation, user, encoded);
  return true;
}

bool ServiceChannel::post() {
  // Cleared first, so after a failed post reply() parses "" and reports a malformed reply.
  reply_.clear();
  const ServiceAccount a = account();
  if (a.url.empty()) {
    forms::msgStop(rt_,
                   std::string("Indirizzo del servizio fatture non configurato\n(impostazione ") +
                       ServiceAccount::kUrlSetting + ")",
                   kErrorTitle);
    return false;
  }
  if (envelope_.empty()) {
    forms::msgStop(rt_, "Nessun messaggio di richiesta da trasmettere al servizio fatture", kErrorTitle);
    return false;
  }
  net::HttpRequest request;
  request.url = a.url;
  request.method = "POST";
  std::string body;
  // Every line end is dropped, including those between the base64 lines, before the envelope
  // becomes the request body.
  for (char c : envelope_)
    if (c != '\n' && c != '\r') body.push_back(c);
  request.body = std::move(body);
  request.caFile = a.caFile;
  request.httpsOnly = true;
  request.timeoutSeconds = kTimeoutSeconds;
  request.connectTimeoutSeconds = kConnectSeconds;
  net::HttpResult result = rt_.service<net::HttpClient>().perform(request);
  // A non-zero exitCode is the HTTP client's failure code. It is shown as the error number, with
  // the client's error text as detail.
  if (result.exitCode != 0) {
    forms::msgStop(rt_,
                   withDetail("Errore #" + std::to_string(result.exitCode) +
                                  " in fase di trasmissione\nmessaggio di richiesta al servizio fatture",
                              result.errorText),
                   kErrorTitle);
    return false;
  }
  reply_ = std::move(result.output);
  return true;
}

bool ServiceChannel::reply(std::vector<ReplyItem>& items) {
  ServiceReply r = ServiceReply::parse(reply_);
  switch (r.verdict) {
    case ServiceReply::Verdict::Ok:
      items = std::move(r.items);
      return true;
    case ServiceReply::Verdict::NoMessage:
      items.clear();
      return true;
    case ServiceReply::Verdict::Error:
      forms::msgStop(rt_, r.description.empty() ? std::string("Il servizio fatture ha risposto con un errore")
                                                : r.description,
                     kErrorTitle);
      return false;
    case ServiceReply::Verdict::Other:
      forms::msgStop(rt_, "Esito della trasmissione al servizio fatture non riconosciuto", kErrorTitle);
      return false;
    // A Malformed verdict leaves the switch and reaches the generic format message below.
    case ServiceReply::Verdict::Malformed:
      break;
  }
  forms::msgStop(rt_, "Ricevuta d'esito trasmissione al servizio fatture\nnon conforme al formato atteso",
                 kErrorTitle);
  return false;
}

bool ServiceChannel::call(std::string_view operation, std::string_view plain, std::vector<ReplyItem>& items) {
  items.clear();
  // The steps short-circuit: post() runs only after a good envelope, and reply() only after a good
  // post. Each step shows its own failure, so this function adds no message.
  return envelope(operation, account().user, plain) && post() && reply(items);
}

}  // namespace kob::intermediary
