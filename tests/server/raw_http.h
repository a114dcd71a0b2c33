#pragma once
// A bare loopback connection for the tests of the front door: bytes go out exactly as written
// (chunked, dripped, malformed) and answers are read as they come.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

namespace backend::testing {

struct RawAnswer {
  int status = 0;                              // 0: no answer
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  [[nodiscard]] bool ok() const { return fd_ >= 0; }

  // False once the peer no longer takes bytes.
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // One answer: its head, then a body of its Content-Length. Status 0 when none came in time.
  RawAnswer Read(int timeout_ms = 5000) {
    RawAnswer a;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t head_end = std::string::npos;
    std::size_t length = 0;
    for (;;) {
      if (head_end == std::string::npos && (head_end = data_.find("\r\n\r\n")) != std::string::npos) {
        ParseHead(data_.substr(0, head_end), a);
        const auto it = a.headers.find("content-length");
        length = it == a.headers.end() ? 0 : std::stoul(it->second);
      }
      if (head_end != std::string::npos && data_.size() >= head_end + 4 + length) {
        a.body = data_.substr(head_end + 4, length);
        data_.erase(0, head_end + 4 + length);
        return a;
      }
      if (!Fill(until)) return RawAnswer{};
    }
  }

  // True when the server closes the connection within `timeout_ms` (answers before it are read
  // and dropped).
  bool ClosedWithin(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Fill(until)) data_.clear();
    return closed_;
  }

 private:
  // Reads what is there; false at the deadline or at the end of the stream.
  bool Fill(std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[16384];
    const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    data_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  static void ParseHead(const std::string& head, RawAnswer& a) {
    if (head.size() >= 12) a.status = std::stoi(head.substr(9, 3));
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos) {
      const auto next = head.find("\r\n", at + 2);
      const auto line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        a.headers[name] = value;
      }
      at = next;
    }
  }

  int fd_ = -1;
  std::string data_;
  bool closed_ = false;
};

}  // namespace backend::testing
