#pragma once
// A small asynchronous HTTP client: a request goes out at once and its answer (or why there is
// none) comes back later, on the main thread, from Deliver, which the world's frame calls before
// the components' Update. Nothing blocks a frame. Each world has its own (Services::Http); the
// backends are engine/services/http/ (cpp-httplib on a worker thread natively, the browser's
// fetch on the page). Until one is installed, every request is answered "no HTTP client".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http:// or https://, host[:port], path and query
  // Header lines to send. Their values never reach a log: one may be an Authorization.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;     // with a body; none sends none
  double timeoutSeconds = 10;  // connecting, sending and reading each
};

struct HttpResponse {
  // The status of the answer; 0 when there was none, and then `error` says why in one line
  // (refused, timed out, a name that does not resolve, a page that blocked it).
  int status = 0;
  std::string error;
  std::string body;
  std::string contentType;
  std::optional<int> retryAfterSeconds;  // a Retry-After given in seconds

  [[nodiscard]] bool Answered() const { return status != 0; }
};

class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Drops the answers still to come: their callbacks never run.
  virtual ~HttpClient() = default;

  // Sends `request`; `done` runs once, from a later Deliver.
  virtual void Send(HttpRequest request, Done done) = 0;
  // Runs the callbacks of the answers that came in, in the order they came (main thread).
  virtual void Deliver() = 0;
  // Requests sent whose callbacks have not run yet.
  [[nodiscard]] virtual int Pending() const = 0;
};

// A client with no transport: every request is answered, at the next Deliver, with no status
// and the error "no HTTP client" (the default of a world until a backend is installed).
class NoHttpClient final : public HttpClient {
 public:
  void Send(HttpRequest request, Done done) override;
  void Deliver() override;
  [[nodiscard]] int Pending() const override { return static_cast<int>(waiting_.size()); }

 private:
  std::vector<Done> waiting_;
};

// The value of a Retry-After header in whole seconds (0 to a day); none for a date or garbage.
[[nodiscard]] std::optional<int> ParseRetryAfter(const std::string& value);

// The parts of an http(s) address, checked: a scheme of http or https, a host of letters,
// digits, '.', '-' (or an IPv6 literal in brackets), an optional port from 1 to 65535, and an
// optional path; no user or password, no query, no fragment, no spaces or control characters.
struct HttpAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // as written ("[::1]" keeps its brackets)
  int port = 0;        // the scheme's default when the address gives none
  std::string path;    // "" or "/..." without a trailing '/'

  // "http://host:port", the port left out where it is the scheme's default.
  [[nodiscard]] std::string Origin() const;
  // Origin() + path: the base that request paths are appended to.
  [[nodiscard]] std::string Base() const { return Origin() + path; }
};
// The address, or none and `why` says in one line what is wrong with it (never echoing a
// password that was in it).
[[nodiscard]] std::optional<HttpAddress> ParseHttpAddress(const std::string& text, std::string* why = nullptr);

}  // namespace Engine
