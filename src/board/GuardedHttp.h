#pragma once
// cpp-httplib's server with two limits it lacks, so that a few slow clients cannot take every
// connection thread: a request's headers and body must arrive whole within `requestSeconds` (the
// library's read timeout restarts at every byte, so one header line every few seconds held a
// thread for ever), and one address holds at most `connectionsPerAddress` connections at once
// (more are closed at once). Everything else is the library's own request handling.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

namespace Board {

class GuardedHttpServer final : public httplib::Server {
 public:
  GuardedHttpServer(int requestSeconds, int connectionsPerAddress)
      : requestSeconds_(requestSeconds), connectionsPerAddress_(connectionsPerAddress) {}

 private:
  // The library's connection loop (keep-alive, at most keep_alive_max_count_ requests), with the
  // stream below in place of its own.
  bool process_and_close_socket(socket_t sock) override;
  bool Enter(const std::string& address);
  void Leave(const std::string& address);

  const int requestSeconds_;
  const int connectionsPerAddress_;
  std::mutex mutex_;
  std::map<std::string, int> connections_;
};

}  // namespace Board
