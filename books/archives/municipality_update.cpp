// The municipalities' postal codes and prefixes from the postal-code site.
#include "books/archives/municipality_update.h"

#include <cctype>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::archives {

namespace {

// Each cell that is read ends this way: the link is closed, then the cell.
constexpr std::string_view kCellEnd = "</a></td>";

bool allDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The text before `end` back to the preceding ">".
std::string textBefore(std::string_view row, size_t end) {
  // This takes the text between the last '>' before `end` and `end`. In "<td><a>00100</a></td>",
  // with `end` at "</a>", it gives "00100". With no '>', it gives empty.
  const size_t open = row.rfind('>', end == 0 ? 0 : end - 1);
  return open == std::string_view::npos ? std::string() : std::string(row.substr(open + 1, end - open - 1));
}

std::optional<PostalRow> readRow(std::string_view row, std::string_view name, std::string& notes) {
  const size_t capEnd = row.find(kCellEnd);
  // The postal code is the five characters before the first cell's end, so a cell end earlier than
  // position 5 leaves no room for it.
  if (capEnd == std::string_view::npos || capEnd < 5) return std::nullopt;
  const std::string cap(row.substr(capEnd - 5, 5));
  const size_t nameEnd = row.find(kCellEnd, capEnd + kCellEnd.size());
  if (nameEnd == std::string_view::npos) return std::nullopt;
  // The name cell is turned from UTF-8 into Windows-1252, then trimmed and upper-cased before it
  // is compared. A different name is noted, and its row is skipped.
  const std::string found = stdlib::upper(trimmed(cp1252::fromUtf8(textBefore(row, nameEnd))));
  if (found != name) {
    notes += found + " != " + std::string(name) + "\n";
    return std::nullopt;
  }
  size_t at = nameEnd;
  // Three more cell ends past the name reach the fifth cell, whose text is the prefix.
  for (int i = 0; i < 3 && at != std::string_view::npos; ++i) at = row.find(kCellEnd, at + kCellEnd.size());
  if (at == std::string_view::npos) return std::nullopt;
  const std::string prefix = trimmed(textBefore(row, at));
  // A code or prefix that is not all digits, or an empty prefix, is noted and refused.
  if (!allDigits(cap) || cap.size() != 5 || !allDigits(prefix)) {
    notes += std::string(name) + ": dati non validi\n";
    return std::nullopt;
  }
  return PostalRow{cap, prefix};
}

std::string siteAddress(Runtime& rt) {
  auto it = rt.settings().others.find(kPostalSiteSetting);
  // A missing or non-text setting gives an empty address, which AGGCAPPREFCOMUNI refuses before
  // any request.
  return it != rt.settings().others.end() && it->second.isText() ? trimmed(it->second.asText()) : std::string();
}

}  // namespace

std::string municipalityQuery(std::string_view name) {
  std::string plain;
  for (char c : stdlib::lower(trimRight(name))) {
    switch (static_cast<unsigned char>(c)) {
      // The bytes are Windows-1252. Only the five accented vowels named in the header become plain
      // letters; any other accented letter is escaped below.
      case 0xE8: case 0xE9: plain += 'e'; break;
      case 0xE0: plain += 'a'; break;
      case 0xF2: plain += 'o'; break;
      case 0xF9: plain += 'u'; break;
      default: plain += c;
    }
  }
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The escaping works on UTF-8 bytes: "Reggio Emilia" gives "reggio+emilia", and "Forlì" gives
  // "forl%C3%AC".
  for (unsigned char c : cp1252::toUtf8(plain)) {
    if (c == ' ') {
      out += '+';
    } else if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

PageReading readPostalPage(std::string_view page, std::string_view name) {
  PageReading r;
  // A page without a table body names the municipality as not found and returns no row.
  const size_t body = page.find("<tbody>");
  if (body == std::string_view::npos) {
    r.notes = std::string(name) + " non trovato\n";
    return r;
  }
  const size_t bodyEnd = page.find("</tbody>", body);
  // Without "</tbody>", the rest of the page is read as rows.
  std::string_view rows = page.substr(body, bodyEnd == std::string_view::npos ? std::string_view::npos : bodyEnd - body);
  // Rows are cut at each "<tr", and the loop stops at the first row that reads as matching and
  // valid.
  for (size_t at = rows.find("<tr"); at != std::string_view::npos && !r.row;) {
    const size_t next = rows.find("<tr", at + 3);
    r.row = readRow(rows.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at), name, r.notes);
    at = next;
  }
  return r;
}

MunicipalityUpdate updateMunicipality(Runtime& rt) {
  MunicipalityUpdate u;
  dbf::WorkArea* com = rt.service<dbf::WorkAreas>().find("com");
  // With no open `com`, or when it is at its end, nothing changes and the outcome is a success.
  if (!com || com->eof()) return u;
  const std::string name = trimmed(com->text("COMUNE"));
  net::HttpRequest request;
  request.url = siteAddress(rt) + "?k=" + municipalityQuery(name) + "&sm=on";
  request.httpsOnly = true;
  request.timeoutSeconds = 60;
  const net::HttpResult answer = rt.service<net::HttpClient>().perform(request);
  // Any failure of the request marks the outcome as failed; in AGGCAPPREFCOMUNI, its message stops
  // the whole run.
  if (answer.exitCode != 0) {
    u.failed = true;
    u.message = "Aggiornamento comuni interrotto:\n" + cp1252::fromUtf8(answer.errorText);
    return u;
  }
  const PageReading page = readPostalPage(answer.output, stdlib::upper(name));
  u.notes = page.notes;
  // With no matching row, only the notes come back, and the outcome still counts as a success.
  if (!page.row) return u;
  for (const auto& [field, value] : {std::pair{"CAP", page.row->cap}, {"PREF", page.row->prefix}}) {
    // Values are compared trimmed, so the field's padding alone never counts as a change.
    if (trimmed(com->text(field)) == value) continue;
    com->put(field, Value::text(value));
    u.changed = true;
  }
  // The record is committed only when a field actually changed.
  if (u.changed && !com->commit()) {
    u.failed = true;
    u.message = "Comune " + name + " non aggiornato.";
  }
  return u;
}

namespace {

Value fnAggComuni(Runtime& rt, Args&) { return Value::logical(updateMunicipality(rt).ok()); }

Value fnAggCapPrefComuni(Runtime& rt, Args&) {
  // Only the supervisor may run the refresh for the whole table.
  if (rt.service<users::UserState>().code() != users::kSupervisorCode) {
    forms::msgStop(rt, users::kNoRightMessage);
    return Value::nil();
  }
  if (siteAddress(rt).empty()) {
    forms::msgStop(rt, std::string("Indirizzo del sito dei codici postali non impostato (") + kPostalSiteSetting + ").");
    return Value::nil();
  }
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::getArea(rt, "com", false, true)) return Value::nil();
  dbf::WorkArea* com = areas.find("com");
  common::Outcome stopped;
  // The loop ends at the first failed update. Only the Outcome part of each result is kept in
  // `stopped`.
  for (com->goTop(); !com->eof() && stopped.ok(); com->skip(1)) {
    // Municipalities with the province "EE" are skipped.
    if (com->text("PROVINCIA") == "EE") continue;
    // A new wait window names each municipality; it closes at the end of its pass.
    forms::WaitWindow w(rt, "\xA7" "Elaborazione  in  corso  del  comune\xA7\xA7" + trimmed(com->text("COMUNE")) + "\xA7\xA7");
    stopped = updateMunicipality(rt);
  }
  // The areas are closed before a failure is shown.
  areas.closeAll();
  if (!stopped.ok()) forms::msgStop(rt, stopped.message);
  return Value::nil();
}

}  // namespace

void registerMunicipalityUpdate(Runtime& rt) {
  rt.functions().add("AGGCOMUNI", fnAggComuni);
  rt.functions().add("AGGCAPPREFCOMUNI", fnAggCapPrefComuni);
}

}  // namespace kob::archives
