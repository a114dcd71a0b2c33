// onUpdateUserData throughput and latency: a load generator of N concurrent clients, each with its
// own account and a kept-alive connection, against the service on loopback. Reports calls per
// second and the 50th and 99th percentile latencies.
//
//   bench_server_updates [--clients 64] [--seconds 5] [--sync-full] [--db FILE]
//
// Every client alternates a clover spend (a bought choice) and an ad reward of one clover, with a
// saved story position, so each call is checked, patched, logged and stored.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/service.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Client {
  std::string uid, token;
  long long dt = 0;
  std::vector<double> latencies_ms;
  int failures = 0;
};

nlohmann::json PostJson(httplib::Client& c, const std::string& path, const std::string& body,
                        const std::string& token = {}) {
  httplib::Headers h;
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  auto res = c.Post(path, h, body, "application/json");
  if (!res) {
    std::fprintf(stderr, "no answer: %s\n", httplib::to_string(res.error()).c_str());
    return nullptr;
  }
  if (res->status != 200) {
    std::fprintf(stderr, "HTTP %d: %s\n", res->status, res->body.c_str());
    return nullptr;
  }
  return nlohmann::json::parse(res->body, nullptr, false);
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One HTTP answer: true for status 200 with its whole body in `body`.
bool ReadAnswer(int fd, std::string& body) {
  std::string data;
  char chunk[8192];
  std::size_t head_end = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        const auto at = data.find("Content-Length: ");
        if (at == std::string::npos || at > head_end) return false;
        length = std::stoul(data.substr(at + 16));
      }
    }
    if (head_end != std::string::npos && data.size() >= head_end + 4 + length) break;
    const auto n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    data.append(chunk, static_cast<std::size_t>(n));
  }
  body = data.substr(head_end + 4, length);
  return data.compare(0, 12, "HTTP/1.1 200") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"onUpdateUserData throughput and latency on loopback"};
  int clients = 64;
  double seconds = 5;
  bool sync_full = false;
  std::string db;
  app.add_option("--clients", clients, "concurrent clients");
  app.add_option("--seconds", seconds, "length of the measured run");
  app.add_flag("--sync-full", sync_full, "flush to the disk on every commit");
  app.add_option("--db", db, "database file (default: a fresh one in the temporary folder)");
  CLI11_PARSE(app, argc, argv);

  const auto dir = std::filesystem::temp_directory_path() / ("vt-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  backend::ServerConfig config;
  config.db = db.empty() ? dir / "bench.db" : std::filesystem::path(db);
  config.access_log = false;
  config.sync_full = sync_full;
  config.threads = clients + 8;
  config.keep_alive_seconds = 5;
  // Every client here shares the loopback address.
  config.calls_per_second = 0;
  config.signups_per_minute = 0;
  config.max_connections_per_address = config.max_connections;
  backend::Service service(config);
  if (!service.Start()) {
    std::fprintf(stderr, "cannot listen\n");
    return 1;
  }

  std::vector<Client> state(static_cast<std::size_t>(clients));
  {
    httplib::Client c("127.0.0.1", service.port());
    for (auto& s : state) {
      const auto up =
          PostJson(c, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + service.apiKey(), "{}");
      s.uid = up["localId"];
      s.token = up["idToken"];
      const auto all = PostJson(c, "/veridane-local/us-central1/onGetAllV2",
                                nlohmann::json{{"data", {{"UUID", s.uid}}}}.dump(), s.token);
      s.dt = nlohmann::json::parse(all["result"].get<std::string>())["DT"].get<long long>();
    }
  }

  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> threads;
  for (auto& s : state) {
    threads.emplace_back([&, port = service.port()] {
      // A lean client: requests built once, one kept-alive socket, answers read by their length,
      // so the machine's time goes to the service rather than to the load generator.
      std::string requests[2];
      for (int odd = 0; odd < 2; ++odd) {
        // A saved position and a paid choice or an ad reward: typical story requests.
        const nlohmann::json packet = {
            {"FOLLOWING", {{"INDEX", 101}, {"SCRIPT_INDEX", odd}, {"SELECT", {{std::to_string(odd), odd}}}}},
            {"ITEM", {{"2000", 30 - odd}}},
            {"LOG",
             {{"TAG", odd == 1 ? "BuySelect" : "SDRewardedAd"},
              {"KEY", 2000},
              {"VALUE", odd == 1 ? -1 : 1},
              {"DT", odd},
              {"REWARD", nullptr}}}};
        const auto body =
            nlohmann::json{
                {"data", {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", packet.dump()}}}}
                .dump();
        requests[odd] =
            "POST /veridane-local/us-central1/onUpdateUserData HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\nAuthorization: Bearer " +
            s.token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
      }
      const int fd = Connect(port);
      std::string buffer;
      while (!go) std::this_thread::yield();
      for (int i = 0; !stop && fd >= 0; ++i) {
        const auto started = Clock::now();
        const auto& request = requests[i % 2];
        const bool ok = SendAll(fd, request) && ReadAnswer(fd, buffer);
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (ok && buffer.find("ERROR") == std::string::npos) {
          s.latencies_ms.push_back(ms);
        } else {
          ++s.failures;
          if (!ok) break;
        }
      }
      if (fd >= 0) ::close(fd);
    });
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto begin = Clock::now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const auto cpu_s = [](const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  };
  const double cpu = cpu_s(after) - cpu_s(before);
  service.Stop();

  std::vector<double> all;
  int failures = 0;
  for (const auto& s : state) {
    all.insert(all.end(), s.latencies_ms.begin(), s.latencies_ms.end());
    failures += s.failures;
  }
  std::sort(all.begin(), all.end());
  const auto pct = [&](double p) {
    return all.empty()
               ? 0.0
               : all[std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())))];
  };
  std::printf("onUpdateUserData: %d clients, %.1f s, %zu calls, %d failed\n", clients, elapsed, all.size(),
              failures);
  std::printf("throughput %.0f calls/s  p50 %.2f ms  p99 %.2f ms  max %.2f ms  (sync %s)\n",
              static_cast<double>(all.size()) / elapsed, pct(0.50), pct(0.99), all.empty() ? 0.0 : all.back(),
              sync_full ? "full" : "normal");
  // Service and load generator share this process: the CPU figure covers both sides.
  std::printf("cpu %.0f us per call (service and load generator together), %.1f cores busy\n",
              all.empty() ? 0.0 : cpu * 1e6 / static_cast<double>(all.size()), cpu / elapsed);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return failures == 0 ? 0 : 1;
}
