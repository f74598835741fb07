// Web addresses as text: the credentials an address may carry
// ("https://user:password@host/...") taken out before the address is sent,
// logged or shown, and the test of a secure (https://) address.
#pragma once

#include <string>
#include <string_view>

namespace kob::net {

// The address without its user and password part; any other text unchanged.
std::string withoutCredentials(std::string_view url);
// Every address inside `text` with its user and password part as "***@".
std::string credentialsMasked(std::string_view text);
// Whether the address begins "https://" (any case).
bool isHttpsAddress(std::string_view url);

}  // namespace kob::net
