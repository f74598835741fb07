// ServiceChannel: one exchange with the intermediary's service at a time, a
// service of the Runtime. It keeps the last envelope and the last reply in
// memory (nothing of a request is written to disk): envelope() encrypts a
// plain request and wraps it, post() sends the envelope as form data to the
// account's HTTPS address (certificate and host verified, the CA setting
// trusted besides the system's), reply() reads what came back. Each step
// shows its failure to the user once, in Italian, and answers false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/intermediary/service_account.h"
#include "books/intermediary/service_messages.h"
#include "platform/lang/runtime.h"

namespace kob::intermediary {

class ServiceChannel {
 public:
  explicit ServiceChannel(Runtime& rt) : rt_(rt) {}

  // SF_AES: the encrypted request; "" after the message on failure.
  std::string encrypt(std::string_view plain, std::string_view key, std::string_view iv);
  // SF_ENVELOPE: encrypts `plain` under the account's key and IV and keeps
  // the envelope; false after the message.
  bool envelope(std::string_view operation, std::string_view user, std::string_view plain);
  // SF_CURL: posts the kept envelope; false after the message.
  bool post();
  // SF_REPLY: true for "OK" (items filled) and "NOMESSAGE" (no items).
  bool reply(std::vector<ReplyItem>& items);

  // One whole call: envelope, post, reply.
  bool call(std::string_view operation, std::string_view plain, std::vector<ReplyItem>& items);

  const std::string& lastEnvelope() const { return envelope_; }
  const std::string& lastReply() const { return reply_; }
  // The account read for the current company.
  ServiceAccount account() const { return ServiceAccount::read(rt_); }

  static constexpr const char* kErrorTitle = "ERRORE";
  static constexpr long kTimeoutSeconds = 120;
  static constexpr long kConnectSeconds = 20;

 private:
  Runtime& rt_;
  std::string envelope_;
  std::string reply_;
};

}  // namespace kob::intermediary
