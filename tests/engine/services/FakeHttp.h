#pragma once
// An HTTP client for tests: every request waits in `calls` until the test answers it (or an
// `answer` function does at once); answers reach their callbacks at the next Deliver, as the
// real clients' do. For the faults a real server does not easily make: timeouts, garbage,
// Retry-After.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Http.h"

namespace EngineTest {

class FakeHttp final : public Engine::HttpClient {
 public:
  struct Call {
    Engine::HttpRequest request;
    Done done;
    bool answered = false;
  };
  // Answers a request as it is sent; none leaves it waiting for Answer.
  std::function<std::optional<Engine::HttpResponse>(const Engine::HttpRequest&)> answer;

  void Send(Engine::HttpRequest request, Done done) override {
    calls.push_back({std::move(request), std::move(done)});
    if (answer)
      if (auto r = answer(calls.back().request)) Answer(calls.size() - 1, *r);
  }
  void Deliver() override {
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& [done, response] : ready)
      if (done) done(response);
  }
  [[nodiscard]] int Pending() const override {
    int n = 0;
    for (const auto& c : calls) n += c.answered ? 0 : 1;
    return n + static_cast<int>(ready_.size());
  }

  void Answer(size_t index, const Engine::HttpResponse& response) {
    Call& c = calls.at(index);
    if (c.answered) return;
    c.answered = true;
    ready_.emplace_back(std::move(c.done), response);
  }
  // The requests not answered yet, by index.
  [[nodiscard]] std::vector<size_t> Waiting() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < calls.size(); ++i)
      if (!calls[i].answered) out.push_back(i);
    return out;
  }
  [[nodiscard]] int CountTo(const std::string& pathPart) const {
    int n = 0;
    for (const auto& c : calls) n += c.request.url.find(pathPart) != std::string::npos ? 1 : 0;
    return n;
  }

  std::vector<Call> calls;

 private:
  std::vector<std::pair<Done, Engine::HttpResponse>> ready_;
};

inline Engine::HttpResponse Status(int status, std::string body = {}, std::optional<int> retryAfter = {}) {
  Engine::HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.retryAfterSeconds = retryAfter;
  return r;
}
inline Engine::HttpResponse NoAnswer(std::string why = "timed out connecting") {
  Engine::HttpResponse r;
  r.error = std::move(why);
  return r;
}

}  // namespace EngineTest

namespace EngineTest {

// Another client's requests, counted on the way out ("POST http://.../v1/tries").
class CountingHttp final : public Engine::HttpClient {
 public:
  explicit CountingHttp(std::unique_ptr<Engine::HttpClient> inner) : inner_(std::move(inner)) {}
  void Send(Engine::HttpRequest request, Done done) override {
    sent.push_back(request.method + " " + request.url);
    inner_->Send(std::move(request), std::move(done));
  }
  void Deliver() override { inner_->Deliver(); }
  [[nodiscard]] int Pending() const override { return inner_->Pending(); }
  [[nodiscard]] int Count(const std::string& line) const {
    int n = 0;
    for (const auto& s : sent) n += s.find(line) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> sent;

 private:
  std::unique_ptr<Engine::HttpClient> inner_;
};

}  // namespace EngineTest
