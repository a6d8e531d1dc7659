// Requests through the browser's own fetch(), called from a few lines of JavaScript: the browser
// sends it while the main loop goes on, and its answer comes back into the module on the main
// thread between frames, where it is queued for the world's Deliver like the native client's.
// (Not emscripten's Fetch library: linking it let the page's AudioContext start before the
// first tap.) A page on another origin than the board needs the board to name it (CORS); a
// Retry-After is then not readable, and the caller waits its own default.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

#include "engine/services/http/PlatformHttp.h"

namespace Engine {
namespace {

class FetchHttpClient;
// The clients alive, by the number each request names, so that an answer for a client that has
// gone finds nothing.
std::map<int, FetchHttpClient*>& Clients() {
  static std::map<int, FetchHttpClient*> clients;
  return clients;
}
int nextClient = 1;

}  // namespace
}  // namespace Engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void* krv_http_alloc(int size) { return std::malloc(static_cast<size_t>(size > 0 ? size : 1)); }
EMSCRIPTEN_KEEPALIVE void krv_http_free(void* p) { std::free(p); }
EMSCRIPTEN_KEEPALIVE void krv_http_done(int client, int request, int status, const char* body, int length,
                                        int retryAfter, const char* contentType);
}

// clang-format off
EM_JS(void, krv_http_send, (int client, int request, const char* method, const char* url, const char* headers,
                            const char* body, int bodyLength, int timeoutMs), {
  var names = JSON.parse(UTF8ToString(headers));
  var init = { method: UTF8ToString(method), headers: names, mode: "cors", credentials: "omit" };
  if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
  var ctrl = typeof AbortController == "function" ? new AbortController() : null;
  if (ctrl) { init.signal = ctrl.signal; setTimeout(function() { ctrl.abort(); }, timeoutMs); }
  var done = function(status, bytes, retry, type) {
    var n = bytes ? bytes.length : 0;
    var p = _krv_http_alloc(n);
    if (n) HEAPU8.set(bytes, p);
    var tn = type ? lengthBytesUTF8(type) + 1 : 1;
    var t = _krv_http_alloc(tn);
    stringToUTF8(type || "", t, tn);
    _krv_http_done(client, request, status, p, n, retry, t);
    _krv_http_free(p);
    _krv_http_free(t);
  };
  fetch(UTF8ToString(url), init).then(function(r) {
    var retry = -1;
    var header = r.headers.get("Retry-After");
    var seconds = header ? Number(header) : NaN;
    if (header && header.trim() != "" && Number.isInteger(seconds) && seconds >= 0) retry = Math.min(86400, seconds);
    var type = r.headers.get("Content-Type");
    return r.arrayBuffer().then(function(b) { done(r.status, new Uint8Array(b), retry, type); });
  }).catch(function() { done(0, null, -1, ""); });
});
// clang-format on

namespace Engine {
namespace {

std::string HeadersJson(const HttpRequest& request) {
  auto quote = [](const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
  };
  std::string out = "{";
  for (const auto& [name, value] : request.headers)
    out += (out.size() > 1 ? "," : "") + quote(name) + ":" + quote(value);
  if (!request.contentType.empty() && !request.body.empty())
    out += (out.size() > 1 ? "," : "") + quote("Content-Type") + ":" + quote(request.contentType);
  return out + "}";
}

class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient() : id_(nextClient++) { Clients()[id_] = this; }
  ~FetchHttpClient() override { Clients().erase(id_); }

  void Send(HttpRequest request, Done done) override {
    const int number = nextRequest_++;
    waiting_[number] = std::move(done);
    const std::string headers = HeadersJson(request);
    krv_http_send(id_, number, request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
                  static_cast<int>(request.body.size()), static_cast<int>(request.timeoutSeconds * 1000));
  }

  void Deliver() override {
    auto answers = std::move(answers_);
    answers_.clear();
    for (auto& [done, response] : answers)
      if (done) done(response);
  }

  [[nodiscard]] int Pending() const override { return static_cast<int>(waiting_.size() + answers_.size()); }

  void Answered(int request, HttpResponse response) {
    auto it = waiting_.find(request);
    if (it == waiting_.end()) return;
    answers_.emplace_back(std::move(it->second), std::move(response));
    waiting_.erase(it);
  }

 private:
  int id_;
  int nextRequest_ = 1;
  std::map<int, Done> waiting_;
  std::deque<std::pair<Done, HttpResponse>> answers_;
};

}  // namespace

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace Engine

void krv_http_done(int client, int request, int status, const char* body, int length, int retryAfter,
                   const char* contentType) {
  auto it = Engine::Clients().find(client);
  if (it == Engine::Clients().end()) return;  // the client went: its answers are dropped
  Engine::HttpResponse response;
  response.status = status;
  // The player reads it after "the board cannot be reached": the likely cause, not the words
  // again. A board that does not let the page call it shows in the browser's console.
  if (status == 0) response.error = "no answer: are you offline?";
  if (body && length > 0) response.body.assign(body, static_cast<size_t>(length));
  if (contentType) response.contentType = contentType;
  if (retryAfter >= 0) response.retryAfterSeconds = retryAfter;
  it->second->Answered(request, std::move(response));
}
