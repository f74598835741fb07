// HttpRequest: the command-line options of the callers, parsed.
#include "platform/net/http_request.h"

namespace kob::net {

namespace {

std::string unquoted(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool parseField(const std::string& desc, HttpRequest::FormField& out) {
  size_t eq = desc.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  out.name = desc.substr(0, eq);
  std::string value = unquoted(desc.substr(eq + 1));
  out.isFile = !value.empty() && value[0] == '@';
  out.value = out.isFile ? unquoted(value.substr(1)) : value;
  return true;
}

}  // namespace

std::optional<HttpRequest> HttpRequest::fromArguments(const std::vector<std::string>& args, std::string* error) {
  HttpRequest r;
  auto fail = [&](const std::string& why) -> std::optional<HttpRequest> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool needsValue = a == "-X" || a == "-o" || a == "-F" || a == "-d";
    if (needsValue && i + 1 >= args.size()) return fail("l'opzione " + a + " richiede un valore");
    if (a == "-k" || a == "-s" || a == "-S") continue;
    if (a == "-X") r.method = args[++i];
    else if (a == "-o") r.outputFile = unquoted(args[++i]);
    else if (a == "-F") {
      FormField f;
      if (!parseField(unquoted(args[++i]), f)) return fail("campo del modulo non valido: " + args[i]);
      r.form.push_back(std::move(f));
    } else if (a == "-d") {
      std::string v = unquoted(args[++i]);
      if (!v.empty() && v[0] == '@') r.bodyFile = unquoted(v.substr(1));
      else r.body = v;
    } else if (!a.empty() && a[0] == '-') {
      return fail("opzione sconosciuta " + a);
    } else if (r.url.empty()) {
      r.url = unquoted(a);
    } else {
      return fail("pi\xF9 di un indirizzo");
    }
  }
  if (r.url.empty()) return fail("indirizzo mancante");
  return r;
}

}  // namespace kob::net
