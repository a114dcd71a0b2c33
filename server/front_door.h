#pragma once
// The service's HTTP/1.1 front door: an event-driven server (Boost.Beast over Asio) in which a
// few threads read and write every connection and a pool of workers runs the requests, so slow
// or idle clients hold no thread. Every limit is applied before work is done for it: the header's
// size, field count and reading time; then the route's own checks on the header alone (a key, a
// token, a rate); then the body's size, whatever its transfer encoding, and its reading time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http_message.h"

namespace backend {

struct FrontDoorLimits {
  std::size_t max_header_bytes = 16 * 1024;
  std::size_t max_header_fields = 100;
  std::size_t max_body_bytes = 256 * 1024;  // no route may take more
  int header_timeout_ms = 10'000;           // from the connection or the request's first byte
  int body_timeout_ms = 30'000;
  int write_timeout_ms = 30'000;  // without any progress
  int keep_alive_ms = 2'000;      // idle between requests; 0 closes after each answer
  std::size_t max_connections = 10'000;
  std::size_t max_connections_per_address = 64;
  int workers = 16;
  int io_threads = 2;
  int shutdown_grace_ms = 3'000;  // requests being read or answered get this long to finish
};

// What the route says about a request from its header alone.
struct Admission {
  std::size_t body_limit = 0;
  std::optional<HttpResponse> refusal;  // answered at once and the body left unread
};

class FrontDoor {
 public:
  using Admit = std::function<Admission(const HttpRequest& head)>;
  using Handle = std::function<HttpResponse(HttpRequest& request)>;
  // Each answered request: its status and the length of the body sent.
  using Log = std::function<void(const HttpRequest& request, int status, std::uint64_t bytes)>;

  // `admit` runs on a connection thread and must be quick; `handle` runs on a worker.
  FrontDoor(FrontDoorLimits limits, Admit admit, Handle handle, Log log = {});
  ~FrontDoor();
  FrontDoor(const FrontDoor&) = delete;
  FrontDoor& operator=(const FrontDoor&) = delete;

  // Binds `host`:`port` (0: any free port). False, with `error`, when it cannot.
  bool Bind(const std::string& host, int port, std::string& error);
  [[nodiscard]] int port() const;
  // Serves on background threads.
  void Start();
  // Blocks until Stop.
  void Wait();
  // Stops accepting, closes idle connections at once, lets requests in hand finish within the
  // grace time, then closes the rest. Returns when every thread has ended.
  void Stop();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace backend
