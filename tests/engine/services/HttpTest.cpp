// The HTTP service's checks of what it is given: the board's address (a setting anyone can
// type) and the Retry-After a server sends; and the real client against a loopback server:
// answers come in the world's frame, never inside Send, and a client that goes drops them.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/World.h"
#include "engine/services/Http.h"
#include "engine/services/Services.h"
#include "engine/services/http/PlatformHttp.h"

namespace {

using Engine::ParseHttpAddress;

TEST(HttpAddress, TakesHttpAndHttpsHostsWithPortsAndPaths) {
  struct Case {
    const char* text;
    const char* base;
    int port;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8090", "http://127.0.0.1:8090", 8090},
      {"http://board.example", "http://board.example", 80},
      {"https://board.example/", "https://board.example", 443},
      {"https://board.example:443/api/", "https://board.example/api", 443},
      {"http://[::1]:9000", "http://[::1]:9000", 9000},
      {"HTTP://x", nullptr, 0},
  };
  for (const Case& c : cases) {
    auto a = ParseHttpAddress(c.text);
    if (!c.base) {
      EXPECT_FALSE(a) << c.text;
      continue;
    }
    ASSERT_TRUE(a) << c.text;
    EXPECT_EQ(a->Base(), c.base) << c.text;
    EXPECT_EQ(a->port, c.port) << c.text;
  }
}

TEST(HttpAddress, RefusesWhatIsNotABoardAddressWithoutEchoingIt) {
  const char* bad[] = {
      "",
      "ftp://board.example",
      "board.example:8090",
      "http://",
      "http://:8090",
      "http://user:hunter2@board.example",
      "http://board.example:0",
      "http://board.example:65536",
      "http://board.example:80x",
      "http://board.example:",
      "http://board.example/?n=1",
      "http://board.example#top",
      "http://board example",
      "http://board.example/\npath",
      "http://bo_ard.example",
      "http://[::1",
      "file:///etc/passwd",
  };
  for (const char* text : bad) {
    std::string why;
    EXPECT_FALSE(ParseHttpAddress(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_EQ(why.find("hunter2"), std::string::npos) << "a password is never repeated";
  }
}

TEST(RetryAfter, TakesWholeSecondsUpToADay) {
  EXPECT_EQ(Engine::ParseRetryAfter("2"), 2);
  EXPECT_EQ(Engine::ParseRetryAfter(" 30 "), 30);
  EXPECT_EQ(Engine::ParseRetryAfter("999999"), 86400);
  EXPECT_EQ(Engine::ParseRetryAfter("0"), 0);
  for (const char* bad : {"", "-1", "1.5", "soon", "Wed, 21 Oct 2015 07:28:00 GMT", "12345678901"})
    EXPECT_FALSE(Engine::ParseRetryAfter(bad)) << bad;
}

// A server on loopback for the real client.
class LoopbackServer {
 public:
  LoopbackServer() {
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 503;
      res.set_header("Retry-After", "7");
      res.set_content(req.get_header_value("Authorization") + "|" + req.body, "text/plain");
    });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 64 MiB, made as it is sent: a server with no end of answer.
      res.set_content_provider(64u << 20, "application/octet-stream",
                               [](size_t, size_t length, httplib::DataSink& sink) {
                                 const std::string chunk(std::min<size_t>(length, 1 << 16), 'x');
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server.stop();
    thread.join();
  }
  [[nodiscard]] std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

bool FrameUntil(Engine::World& world, const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    world.Step(1.0f / 60);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(PlatformHttp, AnswersComeInTheWorldsFrameWithStatusHeadersAndBody) {
  LoopbackServer server;
  Engine::World world(1);
  Engine::Services::InstallHttp(world, Engine::MakePlatformHttpClient());
  auto& http = Engine::Services::Http(world);

  std::optional<Engine::HttpResponse> got;
  Engine::HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/echo");
  post.headers.emplace_back("Authorization", "Bearer abc");
  post.body = std::string("\0\1\2", 3);
  http.Send(post, [&](const Engine::HttpResponse& r) { got = r; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(got) << "only a frame delivers";
  EXPECT_EQ(http.Pending(), 1);
  ASSERT_TRUE(FrameUntil(world, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 503);
  EXPECT_EQ(got->retryAfterSeconds, 7);
  EXPECT_EQ(got->body, std::string("Bearer abc|\0\1\2", 14));
  EXPECT_EQ(http.Pending(), 0);

  // Nobody listening: no status, and a line saying why.
  LoopbackServer closed;
  const std::string nowhere = closed.Url("/none");
  closed.server.stop();
  got.reset();
  http.Send({"GET", nowhere, {}, {}, {}, 2}, [&](const Engine::HttpResponse& r) { got = r; });
  ASSERT_TRUE(FrameUntil(world, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->Answered());
  EXPECT_FALSE(got->error.empty());
}

TEST(PlatformHttp, ATimeoutIsNoAnswerAndAClientThatGoesDropsWhatIsUnderWay) {
  LoopbackServer server;
  Engine::World world(1);
  Engine::Services::InstallHttp(world, Engine::MakePlatformHttpClient());
  std::optional<Engine::HttpResponse> got;
  Engine::Services::Http(world).Send({"GET", server.Url("/slow"), {}, {}, {}, 0.3},
                                     [&](const Engine::HttpResponse& r) { got = r; });
  ASSERT_TRUE(FrameUntil(world, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->error.empty());

  bool called = false;
  {
    auto client = Engine::MakePlatformHttpClient();
    client->Send({"GET", server.Url("/slow"), {}, {}, {}, 10}, [&](const Engine::HttpResponse&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "cut off, not waited for";
  }
  EXPECT_FALSE(called);
}

// An address that names a file server, or a hostile one, cannot fill the game's memory.
TEST(PlatformHttp, AnAnswerLargerThanAnyOfOursIsCutOff) {
  LoopbackServer server;
  Engine::World world(1);
  Engine::Services::InstallHttp(world, Engine::MakePlatformHttpClient());
  std::optional<Engine::HttpResponse> got;
  Engine::Services::Http(world).Send({"GET", server.Url("/huge"), {}, {}, {}, 10},
                                     [&](const Engine::HttpResponse& r) { got = r; });
  ASSERT_TRUE(FrameUntil(
      world, [&] { return got.has_value(); }, 30));
  EXPECT_EQ(got->status, 0);
  EXPECT_TRUE(got->body.empty());
  EXPECT_EQ(got->error, "the answer is larger than 4 MiB");
}

TEST(PlatformHttp, AWorldWithNoClientInstalledAnswersNoHttpClient) {
  Engine::World world(1);
  std::optional<Engine::HttpResponse> got;
  Engine::Services::Http(world).Send({"GET", "http://127.0.0.1:1/", {}, {}, {}, 1},
                                     [&](const Engine::HttpResponse& r) { got = r; });
  world.Step(1.0f / 60);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 0);
  EXPECT_EQ(got->error, "no HTTP client");
}

}  // namespace
