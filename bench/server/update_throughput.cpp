// onUpdateUserData throughput and latency: a load generator of N concurrent clients, each with its
// own account and a kept-alive connection, against the service on loopback. Reports calls per
// second and the 50th and 99th percentile latencies.
//
//   bench_server_updates [--clients 64] [--seconds 5] [--sync-full] [--db FILE]

#include <httplib.h>
#include <sys/resource.h>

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
  backend::Service service(config);
  if (!service.Start()) {
    std::fprintf(stderr, "cannot listen\n");
    return 1;
  }

  std::vector<Client> state(static_cast<std::size_t>(clients));
  {
    httplib::Client c("127.0.0.1", service.port());
    for (auto& s : state) {
      const auto up = PostJson(c, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + service.apiKey(), "{}");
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
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      while (!go) std::this_thread::yield();
      for (int i = 0; !stop; ++i) {
        // A saved position and a paid choice: a typical story request.
        nlohmann::json packet = {
            {"FOLLOWING", {{"INDEX", 101}, {"SCRIPT_INDEX", i}, {"SELECT", {{std::to_string(i % 50), i}}}}},
            {"ITEM", {{"2000", 30 - (i % 2)}}},
            {"LOG", {{"TAG", i % 2 == 1 ? "BuySelect" : "SDRewardedAd"}, {"KEY", 2000}, {"VALUE", i % 2 == 1 ? -1 : 1},
                     {"DT", i}, {"REWARD", nullptr}}}};
        const auto body =
            nlohmann::json{{"data", {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", packet.dump()}}}}.dump();
        const auto start = Clock::now();
        const auto reply = PostJson(c, "/veridane-local/us-central1/onUpdateUserData", body, s.token);
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const bool ok = reply.is_object() && reply.contains("result") &&
                        reply["result"].get<std::string>().find("ERROR") == std::string::npos;
        if (ok) {
          s.latencies_ms.push_back(ms);
        } else {
          ++s.failures;
        }
      }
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
    return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())))];
  };
  std::printf("onUpdateUserData: %d clients, %.1f s, %zu calls, %d failed\n", clients, elapsed, all.size(), failures);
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
