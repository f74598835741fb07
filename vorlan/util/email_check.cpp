// The e-mail address check through PCRE2.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "vorlan/util/email_check.h"

#include <pcre2.h>

#include <stdexcept>
#include <string>

namespace kob::util {

namespace {

// The widely published general pattern of RFC 5322 addresses, with the
// address literal grouped so that a tagged literal ("[IPv6:...]") stands on
// its own beside a dotted IPv4 address, as the RFC has it.
constexpr std::string_view kPattern =
    R"((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
    R"(|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*"))"
    R"(@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)"
    R"(|\[(?:(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3})"
    R"((?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)|[a-z0-9-]*[a-z0-9]:)"
    R"((?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))";

}  // namespace

struct EmailCheck::Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

EmailCheck::EmailCheck() : compiled_(std::make_unique<Compiled>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern.data()), kPattern.size(),
                                  PCRE2_CASELESS, &error, &offset, nullptr);
  if (!compiled_->code) throw std::logic_error("e-mail pattern does not compile");
  pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);  // optional: falls back to the interpreter
}

EmailCheck::~EmailCheck() = default;

bool EmailCheck::containsAddress(std::string_view text) const {
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
  if (!match) return false;
  int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                       match, nullptr);
  pcre2_match_data_free(match);
  return rc >= 0;
}

bool EmailCheck::isEmail(std::string_view text, bool emptyAllowed) const {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return emptyAllowed;
  size_t last = text.find_last_not_of(" \t\r\n");
  return containsAddress(text.substr(first, last - first + 1));
}

}  // namespace kob::util
