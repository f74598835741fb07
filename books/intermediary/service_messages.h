// ServiceEnvelope and ServiceReply: the XML the intermediary's service
// exchanges. The envelope: the XML declaration, then
//   <HSREQ xmlns:x="urn:gif:pdc:hsreq" xmlns:xsi="..."
//          xsi:schemaLocation="urn:gif:pdc:hsreq ./xsd/hsreq.xsd">
//     <USER>user</USER><RICHIESTA>operation</RICHIESTA>
//     <operation>the encrypted request in base64 lines</operation>
//   </HSREQ>
// The reply: ESITO "OK" (with any number of MESSAGGIO, each a list of leaf
// elements: one item), "NOMESSAGE" (nothing to give) or "ERRORE" (with the
// service's DESCRIZIONE).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kob::intermediary {

// One MESSAGGIO: its leaf elements' names and texts, in document order.
struct ReplyItem {
  std::vector<std::pair<std::string, std::string>> fields;
  // The text of `name` (the first of that name); "" when absent.
  std::string get(std::string_view name) const;
  bool has(std::string_view name) const;
};

struct ServiceReply {
  enum class Verdict { Ok, NoMessage, Error, Other, Malformed };
  Verdict verdict = Verdict::Malformed;
  std::string description;  // ERRORE's DESCRIZIONE
  std::vector<ReplyItem> items;

  // Reads a reply; Malformed when it is not XML or has no ESITO.
  static ServiceReply parse(std::string_view text);
};

class ServiceEnvelope {
 public:
  static std::string write(std::string_view operation, std::string_view user, std::string_view encoded);
};

}  // namespace kob::intermediary
