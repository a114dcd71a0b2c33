#pragma once
// The HTTP client: libcurl's multi interface on one worker thread on the desktop, the browser's
// fetch in the browser build. Callers hand over a request and a completion; the backend only
// stores the outcome and posts the completion (and progress) to the main-thread dispatcher, so
// callbacks run on the main thread during the frame loop.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // A POST sends `body` as is, or `form` URL-encoded (with the matching content type) when set.
  std::string body;
  std::vector<std::pair<std::string, std::string>> form;
  double timeout_seconds = 30;          // whole transfer
  double connect_timeout_seconds = 10;  // connection set-up
  bool verify_certificates = true;      // TLS peers are always checked unless a test says otherwise
  // Main thread: bytes received so far and the expected total (0 while unknown).
  std::function<void(std::uint64_t received, std::uint64_t total)> on_progress;
};

struct HttpResponse {
  bool transport_ok = false;  // false: no HTTP answer at all (see `error`)
  long status = 0;
  std::string error;                           // transport failure text, empty when an answer came
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();  // cancels what is still running; their completions never run

  // The process-wide client.
  static HttpClient& Shared();

  // Any thread. Returns an id for Cancel. The completion runs once on the main thread, unless the
  // request is cancelled first.
  std::uint64_t Send(HttpRequest request, Completion done);
  void Cancel(std::uint64_t id);
  [[nodiscard]] std::size_t InFlight() const;

  // Percent-escapes a form field (RFC 3986 unreserved characters stay as they are).
  static std::string Escape(const std::string& text);
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

  struct Transfer;  // one request while the backend owns it
  struct Backend;   // libcurl's worker on the desktop, the browser's fetch in the browser build

 private:
  std::atomic<std::uint64_t> next_id_{1};
  std::atomic<std::size_t> in_flight_{0};
  std::unique_ptr<Backend> backend_;
};

}  // namespace engine
