// Requests on two worker threads with cpp-httplib's client; answers wait in a queue until the
// main thread's Deliver. Two, so that a try being replayed by a slow board does not hold up the
// day's list; a few requests a minute need no more.

#include <httplib.h>
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/http/PlatformHttp.h"

namespace Engine {
namespace {

constexpr int kWorkers = 2;
constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";
// Answers are kept in memory. None the game asks for comes near this (the largest is a try's
// record, 270 KB); a server that sends more (an address that names a file server, a hostile
// server) is cut off before it fills the memory.
constexpr size_t kMaxAnswerBytes = 4u << 20;

std::string ErrorLine(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection:
      return "could not connect";
    case httplib::Error::Read:
      return "the connection broke while reading the answer";
    case httplib::Error::Write:
      return "the connection broke while sending";
    case httplib::Error::ConnectionTimeout:
      return "timed out connecting";
    case httplib::Error::SSLConnection:
      return "the secure connection failed";
    case httplib::Error::SSLServerVerification:
      return "the server's certificate was not accepted";
    case httplib::Error::Canceled:
      return "cancelled";
    default:
      return "no answer (" + httplib::to_string(error) + ")";
  }
}

class HttpLibClient final : public HttpClient {
 public:
  HttpLibClient() = default;
  ~HttpLibClient() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // A request under way is cut off rather than waited for to its timeout.
      for (auto* client : active_) client->stop();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
  }

  void Send(HttpRequest request, Done done) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(request), std::move(done)});
      ++pending_;
      // Threads only for a world that sends something: most never do.
      if (workers_.empty())
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
  }

  void Deliver() override {
    std::deque<std::pair<Done, HttpResponse>> answers;
    {
      std::lock_guard lock(mutex_);
      answers.swap(answers_);
    }
    for (auto& [done, response] : answers) {
      {
        std::lock_guard lock(mutex_);
        --pending_;
      }
      if (done) done(response);
    }
  }

  [[nodiscard]] int Pending() const override {
    std::lock_guard lock(mutex_);
    return pending_;
  }

 private:
  struct Job {
    HttpRequest request;
    Done done;
  };

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      HttpResponse response = Run(job.request);
      std::lock_guard lock(mutex_);
      answers_.emplace_back(std::move(job.done), std::move(response));
    }
  }

  HttpResponse Run(const HttpRequest& request) {
    HttpResponse response;
    const size_t scheme = request.url.find("://");
    const size_t pathStart = scheme == std::string::npos ? std::string::npos : request.url.find('/', scheme + 3);
    if (scheme == std::string::npos) {
      response.error = "not an http address";
      return response;
    }
    const std::string origin = request.url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : request.url.substr(pathStart);
    if (request.method != "GET" && request.method != "POST" && request.method != "DELETE") {
      response.error = "the method " + request.method + " is not sent";
      return response;
    }
    httplib::Client client(origin);
    if (!client.is_valid()) {
      response.error = "not an http address";
      return response;
    }
    const auto seconds = static_cast<time_t>(request.timeoutSeconds);
    const auto micros = static_cast<time_t>((request.timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    struct stat st {};
    if (stat(kCaBundle, &st) == 0) client.set_ca_cert_path(kCaBundle);
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) headers.emplace(name, value);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        response.error = "cancelled";
        return response;
      }
      active_.push_back(&client);
    }
    httplib::Request sent;
    sent.method = request.method;
    sent.path = path;
    sent.headers = std::move(headers);
    if (request.method == "POST") {
      sent.body = request.body;
      sent.headers.emplace("Content-Type",
                           request.contentType.empty() ? "application/octet-stream" : request.contentType);
    }
    std::string body;
    bool tooLarge = false;
    sent.content_receiver = [&body, &tooLarge](const char* data, size_t length, uint64_t, uint64_t) {
      if (body.size() + length > kMaxAnswerBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    };
    httplib::Result result = client.send(sent);
    {
      std::lock_guard lock(mutex_);
      std::erase(active_, &client);
    }
    if (tooLarge) {
      response.error = "the answer is larger than " + std::to_string(kMaxAnswerBytes >> 20) + " MiB";
      return response;
    }
    if (!result) {
      response.error = ErrorLine(result.error());
      return response;
    }
    response.status = result->status;
    response.body = std::move(body);
    response.contentType = result->get_header_value("Content-Type");
    if (result->has_header("Retry-After"))
      response.retryAfterSeconds = ParseRetryAfter(result->get_header_value("Retry-After"));
    return response;
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::deque<std::pair<Done, HttpResponse>> answers_;
  std::vector<httplib::Client*> active_;
  int pending_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<HttpLibClient>(); }

}  // namespace Engine
