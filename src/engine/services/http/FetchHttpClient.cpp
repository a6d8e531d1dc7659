// Requests through emscripten's fetch (an XMLHttpRequest underneath): the browser sends it while
// the main loop goes on, and its handlers run on the main thread between frames, where the
// answer is queued for the world's Deliver like the native client's. A page on another origin
// than the board needs the board to name it (CORS); a Retry-After is then not readable, and the
// caller waits its own default.

#include <emscripten/fetch.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/services/http/PlatformHttp.h"

namespace Engine {
namespace {

class FetchHttpClient;

struct Ticket {
  FetchHttpClient* owner = nullptr;  // null once the client is gone: the answer is dropped
  HttpClient::Done done;
  std::string body;                     // the request's, alive until the answer
  std::vector<std::string> headerText;  // names and values, alive until the answer
  std::vector<const char*> headerPointers;
  emscripten_fetch_t* fetch = nullptr;
  bool closing = false;  // closed by the client's end: the handler must not close it again
};

class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient() = default;
  ~FetchHttpClient() override {
    auto tickets = std::move(inFlight_);
    inFlight_.clear();
    for (Ticket* t : tickets) {
      t->owner = nullptr;
      t->closing = true;
      // Runs onerror at once, which frees the ticket.
      if (t->fetch) emscripten_fetch_close(t->fetch);
    }
  }

  void Send(HttpRequest request, Done done) override {
    auto* t = new Ticket;
    t->owner = this;
    t->done = std::move(done);
    t->body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
      t->headerText.push_back(name);
      t->headerText.push_back(value);
    }
    if (!request.contentType.empty() && !t->body.empty()) {
      t->headerText.emplace_back("Content-Type");
      t->headerText.push_back(request.contentType);
    }
    for (auto& text : t->headerText) t->headerPointers.push_back(text.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
    attr.requestHeaders = t->headerPointers.data();
    if (!t->body.empty()) {
      attr.requestData = t->body.data();
      attr.requestDataSize = t->body.size();
    }
    attr.userData = t;
    attr.onsuccess = &Finished;
    attr.onerror = &Finished;
    inFlight_.push_back(t);
    ++pending_;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    // A request refused at once has been answered (and its ticket freed) inside the call.
    if (std::find(inFlight_.begin(), inFlight_.end(), t) != inFlight_.end()) t->fetch = fetch;
  }

  void Deliver() override {
    auto answers = std::move(answers_);
    answers_.clear();
    for (auto& [done, response] : answers) {
      --pending_;
      if (done) done(response);
    }
  }

  [[nodiscard]] int Pending() const override { return pending_; }

 private:
  static void Finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Ticket> t(static_cast<Ticket*>(fetch->userData));
    if (t->owner) t->owner->Take(*t, fetch);
    if (!t->closing) emscripten_fetch_close(fetch);
  }

  void Take(Ticket& t, emscripten_fetch_t* fetch) {
    std::erase(inFlight_, &t);
    HttpResponse response;
    response.status = fetch->status;
    if (response.status == 0) response.error = "no answer (the board cannot be reached, or the page may not call it)";
    if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (response.status != 0) {
      const size_t length = emscripten_fetch_get_response_headers_length(fetch);
      if (length > 0) {
        std::string text(length + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
        char** headers = emscripten_fetch_unpack_response_headers(text.c_str());
        for (char** h = headers; h && h[0] && h[1]; h += 2) {
          if (strcasecmp(h[0], "retry-after") == 0) response.retryAfterSeconds = ParseRetryAfter(h[1]);
          if (strcasecmp(h[0], "content-type") == 0) response.contentType = h[1];
        }
        emscripten_fetch_free_unpacked_response_headers(headers);
      }
    }
    answers_.emplace_back(std::move(t.done), std::move(response));
  }

  std::vector<Ticket*> inFlight_;
  std::deque<std::pair<Done, HttpResponse>> answers_;
  int pending_ = 0;
};

}  // namespace

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace Engine
