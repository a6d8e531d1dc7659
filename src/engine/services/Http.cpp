#include "engine/services/Http.h"

#include <cctype>
#include <cstdint>

namespace Engine {

void NoHttpClient::Send(HttpRequest /*request*/, Done done) { waiting_.push_back(std::move(done)); }

void NoHttpClient::Deliver() {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  HttpResponse none;
  none.error = "no HTTP client";
  for (auto& done : waiting)
    if (done) done(none);
}

std::optional<int> ParseRetryAfter(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  size_t end = value.size();
  while (end > i && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  if (i == end || end - i > 9) return std::nullopt;
  int64_t seconds = 0;
  for (size_t k = i; k < end; ++k) {
    if (value[k] < '0' || value[k] > '9') return std::nullopt;
    seconds = seconds * 10 + (value[k] - '0');
  }
  constexpr int64_t kDay = 24 * 60 * 60;
  return static_cast<int>(seconds > kDay ? kDay : seconds);
}

std::string HttpAddress::Origin() const {
  const bool usual = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  return scheme + "://" + host + (usual ? "" : ":" + std::to_string(port));
}

std::optional<HttpAddress> ParseHttpAddress(const std::string& text, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<HttpAddress> {
    if (why) *why = reason;
    return std::nullopt;
  };
  for (unsigned char c : text)
    if (c <= ' ' || c >= 0x7f) return fail("an address has no spaces, control or non-ASCII characters");
  HttpAddress a;
  size_t rest = 0;
  if (text.rfind("http://", 0) == 0) {
    a.scheme = "http";
    a.port = 80;
    rest = 7;
  } else if (text.rfind("https://", 0) == 0) {
    a.scheme = "https";
    a.port = 443;
    rest = 8;
  } else {
    return fail("expected an address starting with http:// or https://");
  }
  const size_t authorityEnd = text.find_first_of("/?#", rest);
  const std::string authority =
      text.substr(rest, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - rest);
  if (authority.find('@') != std::string::npos)
    return fail("an address with a user name or password in it is not taken; the board needs neither");
  std::string portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return fail("an IPv6 host needs its closing ]");
    a.host = authority.substr(0, close + 1);
    for (size_t i = 1; i < close; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(authority[i])) && authority[i] != ':' && authority[i] != '.')
        return fail("the IPv6 host is not one");
    if (close == 1) return fail("the address has no host");
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return fail("expected :PORT after the IPv6 host");
      portText = authority.substr(close + 2);
      if (portText.empty()) return fail("the port is missing after ':'");
    }
  } else {
    const size_t colon = authority.find(':');
    a.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return fail("the port is missing after ':'");
    }
    if (a.host.empty()) return fail("the address has no host");
    for (char c : a.host)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
        return fail("a host is letters, digits, '.' and '-'");
  }
  if (!portText.empty()) {
    if (portText.size() > 5) return fail("a port is a number from 1 to 65535");
    int port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9') return fail("a port is a number from 1 to 65535");
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return fail("a port is a number from 1 to 65535");
    a.port = port;
  }
  if (authorityEnd != std::string::npos) {
    if (text[authorityEnd] != '/') return fail("an address takes no query (?) or fragment (#)");
    a.path = text.substr(authorityEnd);
    if (a.path.find_first_of("?#") != std::string::npos) return fail("an address takes no query (?) or fragment (#)");
    while (!a.path.empty() && a.path.back() == '/') a.path.pop_back();
  }
  return a;
}

}  // namespace Engine
