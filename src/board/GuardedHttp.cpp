#include "board/GuardedHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace Board {

namespace {

using Clock = std::chrono::steady_clock;

std::string Numeric(const sockaddr_storage& addr, socklen_t len, int& port) {
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> serv{};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host.data(), host.size(), serv.data(), serv.size(),
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return {};
  port = std::atoi(serv.data());
  return host.data();
}

// Waits until `fd` can be read (POLLIN) or written (POLLOUT) for at most `ms`.
bool Ready(int fd, short events, long long ms) {
  if (ms < 0) return false;
  pollfd p{fd, events, 0};
  int got;
  do {
    got = ::poll(&p, 1, static_cast<int>(std::min<long long>(ms, 60000)));
  } while (got < 0 && errno == EINTR);
  return got > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

// A connection's socket with the request's deadline: every read waits at most until then (and
// at most the read timeout between two bytes, as the library's own stream does).
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int fd, long long readTimeoutMs, long long writeTimeoutMs)
      : fd_(fd), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  void StartRequest(Clock::time_point deadline) { deadline_ = deadline; }

  [[nodiscard]] bool is_readable() const override { return begin_ < end_ || Ready(fd_, POLLIN, 0); }
  [[nodiscard]] bool is_writable() const override { return Ready(fd_, POLLOUT, writeTimeoutMs_); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (!Ready(fd_, POLLIN, std::min<long long>(left, readTimeoutMs_))) {
        // Cut short by the request's deadline rather than by the read timeout.
        expired_ = expired_ || left < readTimeoutMs_;
        return -1;
      }
      ssize_t got;
      do {
        got = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
      } while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<size_t>(got);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!Ready(fd_, POLLOUT, writeTimeoutMs_)) return -1;
    ssize_t sent;
    do {
      sent = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) ip = Numeric(addr, len, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) ip = Numeric(addr, len, port);
  }
  [[nodiscard]] socket_t socket() const override { return fd_; }

  // Whether the next request begins (or more of this one waits) in what was read already.
  [[nodiscard]] bool Buffered() const { return begin_ < end_; }
  // Whether a request ran out of its time: the library answers it 400 and would go on reading
  // the rest of the trickle as further requests, each with a new allowance.
  [[nodiscard]] bool Expired() const { return expired_; }

 private:
  int fd_;
  long long readTimeoutMs_;
  long long writeTimeoutMs_;
  Clock::time_point deadline_ = Clock::now();
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool expired_ = false;
};

}  // namespace

bool GuardedHttpServer::Enter(const std::string& address) {
  std::lock_guard lock(mutex_);
  int& n = connections_[address];
  if (connectionsPerAddress_ > 0 && n >= connectionsPerAddress_) return false;
  ++n;
  return true;
}

void GuardedHttpServer::Leave(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (auto it = connections_.find(address); it != connections_.end() && --it->second <= 0) connections_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  const long long readMs = read_timeout_sec_ * 1000LL + read_timeout_usec_ / 1000;
  const long long writeMs = write_timeout_sec_ * 1000LL + write_timeout_usec_ / 1000;
  DeadlineStream stream(sock, readMs, writeMs);
  std::string address;
  int port = 0;
  stream.get_remote_ip_and_port(address, port);
  bool served = false;
  if (Enter(address)) {
    // As the library does: wait for each request up to the keep-alive timeout, serve at most
    // keep_alive_max_count_ of them, the last one closing the connection.
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
      if (!stream.Buffered() && !Ready(sock, POLLIN, keep_alive_timeout_sec_ * 1000LL)) break;
      stream.StartRequest(Clock::now() + std::chrono::seconds(requestSeconds_));
      bool closed = false;
      served = process_request(stream, left == 1, closed, nullptr);
      if (!served || closed || stream.Expired()) break;
    }
    Leave(address);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace Board
