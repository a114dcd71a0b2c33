// onUpdateUserData throughput, latency and fairness: a load generator of N concurrent clients,
// each with its own account and a kept-alive connection, against the service on loopback.
// Reports calls per second, the 50th and 99th percentile latencies, and how evenly the clients
// were served (the fewest answers any client got against the median).
//
//   bench_server_updates [--clients 64] [--seconds 5] [--workers 16] [--sync-full] [--db FILE]
//                        [--postgres URL | --no-postgres] [--instances 4]
//                        [--slow 1000] [--big-mb 20 --big-threads 4] [--no-request-ids]
//
// Two runs, one after the other: the clients against one instance on SQLite, then against
// --instances instances on one PostgreSQL database (a throwaway server in the temporary folder
// unless --postgres names an empty database), the clients taking the instances in turn.
//
// Each call carries a request id of its own, as the game's do, so the server looks it up and
// keeps the answer in its window; --no-request-ids leaves them out, to see what that costs.
//
// Every client alternates buying a heart with clovers and spending it on a bad ending, with a saved
// story position, so each call is checked against the demo's tables, patched, logged, written to
// the ledger and stored.
//
// With --slow or --big-mb the run has two halves of --seconds each: the clients alone, then the
// clients beside a disturbance, and the figures of both halves are compared:
//   --slow N    N more connections that each drip a header line a second and never finish;
//   --big-mb M  one account of M MB whose updates --big-threads threads send back to back.
// Everything stays on loopback and ends after the run.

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
#include <string_view>
#include <thread>
#include <vector>

#include "server/postgres/local/local_cluster.h"
#include "server/postgres/open_store.h"
#include "server/service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enough clovers for every heart a run buys; the demo's heart costs ten.
constexpr long long kStartClovers = 1'000'000'000;
constexpr long long kStartHearts = 3;
constexpr long long kHeartPrice = 10;

struct Client {
  std::string uid, token;
  long long dt = 0;
  std::vector<double> latencies_ms[2];  // per half of the run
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

// The figures of one half of the run.
struct Half {
  std::vector<double> sorted;
  std::vector<std::size_t> per_client;
  double Pct(double p) const {
    return sorted.empty()
               ? 0.0
               : sorted[std::min(sorted.size() - 1,
                                 static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
  }
};

Half Gather(const std::vector<Client>& state, int half) {
  Half h;
  for (const auto& s : state) {
    const auto& l = s.latencies_ms[half];
    h.sorted.insert(h.sorted.end(), l.begin(), l.end());
    h.per_client.push_back(l.size());
  }
  std::sort(h.sorted.begin(), h.sorted.end());
  std::sort(h.per_client.begin(), h.per_client.end());
  return h;
}

void Report(const char* name, const Half& h, double seconds) {
  const auto median = h.per_client.empty() ? 0 : h.per_client[h.per_client.size() / 2];
  const auto starved =
      std::count_if(h.per_client.begin(), h.per_client.end(), [&](std::size_t n) { return 2 * n < median; });
  std::printf("%-10s %zu calls  %.0f calls/s  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", name, h.sorted.size(),
              static_cast<double>(h.sorted.size()) / seconds, h.Pct(0.50), h.Pct(0.99),
              h.sorted.empty() ? 0.0 : h.sorted.back());
  std::printf("%-10s answers per client: fewest %zu, median %zu; %td clients below half the median\n", "",
              h.per_client.empty() ? 0 : h.per_client.front(), median, starved);
}

// Stands in a request for its id, rewritten in place before each call (same length, same header).
constexpr std::string_view kIdPlaceholder = "00000000000000000000000000000000";

void SetRequestId(std::string& request, std::size_t at, std::uint64_t client, std::uint64_t call) {
  if (at == std::string::npos) return;
  char id[33];
  std::snprintf(id, sizeof id, "%08llx%024llx", static_cast<unsigned long long>(client),
                static_cast<unsigned long long>(call));
  request.replace(at, kIdPlaceholder.size(), id);
}

std::string UpdateRequest(const Client& s, const nlohmann::json& packet, bool with_id) {
  nlohmann::json data = {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", packet.dump()}};
  if (with_id) data["REQUEST_ID"] = kIdPlaceholder;
  const auto body = nlohmann::json{{"data", data}}.dump();
  return "POST /veridane-local/us-central1/onUpdateUserData HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/json\r\nAuthorization: Bearer " +
         s.token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

Client NewAccount(httplib::Client& c, const std::string& api_key) {
  Client s;
  const auto up = PostJson(c, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + api_key, "{}");
  s.uid = up["localId"];
  s.token = up["idToken"];
  const auto all = PostJson(c, "/veridane-local/us-central1/onGetAllV2",
                            nlohmann::json{{"data", {{"UUID", s.uid}}}}.dump(), s.token);
  s.dt = nlohmann::json::parse(all["result"].get<std::string>())["DT"].get<long long>();
  return s;
}

// Connections that each send a header line a second and never end their header.
void Drip(int port, int count, const std::atomic<bool>& stop, int& reconnects) {
  const std::string start =
      "POST /veridane-local/us-central1/onUpdateUserData HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  std::vector<int> fds;
  for (int i = 0; i < count && !stop; ++i) {
    const int fd = Connect(port);
    if (fd >= 0) SendAll(fd, start);
    fds.push_back(fd);
  }
  for (std::size_t tick = 0; !stop; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (std::size_t i = tick % 10; i < fds.size(); i += 10) {
      if (fds[i] >= 0 && SendAll(fds[i], "X-Drip: " + std::to_string(tick) + "\r\n")) continue;
      // Dropped by the server: come back, as an attacker would.
      if (fds[i] >= 0) ::close(fds[i]);
      ++reconnects;
      fds[i] = Connect(port);
      if (fds[i] >= 0) SendAll(fds[i], start);
    }
  }
  for (const int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
}

struct Settings {
  int clients = 64;
  double seconds = 5;
  int slow = 0;
  int big_mb = 0;
  int big_threads = 4;
  bool no_request_ids = false;
};

// One measured run of the clients against `services` (all on one store); the disturbances go to
// the first. Returns the number of failed calls.
int Measure(const char* label, const std::vector<backend::Service*>& services, const Settings& settings) {
  const int clients = settings.clients;
  const double seconds = settings.seconds;
  const int slow = settings.slow;
  const int big_mb = settings.big_mb;
  const int big_threads = settings.big_threads;
  const bool no_request_ids = settings.no_request_ids;
  std::vector<Client> state;
  Client big;
  {
    httplib::Client c("127.0.0.1", services[0]->port());
    for (int i = 0; i < clients; ++i) state.push_back(NewAccount(c, services[0]->apiKey()));
    if (big_mb > 0) {
      big = NewAccount(c, services[0]->apiKey());
      // Grown in the store directly: its growth is not what is measured.
      services[0]->store().Transact([&](backend::Transaction& t) {
        auto account = *t.LoadAccount(big.uid);
        const std::string filler(1000, 'x');
        for (int k = 0; k < big_mb * 1024; ++k) account.data["MEMO"][std::to_string(k)] = filler;
        t.SaveAccount(account);
        return true;
      });
    }
  }

  std::atomic<bool> go{false}, stop{false};
  std::atomic<int> half{0};
  std::vector<std::thread> threads;
  std::size_t state_index = 0;  // clients take the instances in turn
  for (auto& s : state) {
    threads.emplace_back([&, port = services[state_index++ % services.size()]->port()] {
      // A lean client: one kept-alive socket, answers read by their length, so the machine's time
      // goes to the service rather than to the load generator. The counts are the client's own,
      // as the game sends them.
      long long clovers = kStartClovers, hearts = kStartHearts, spent_clovers = 0, spent_hearts = 0, bad = 0;
      const auto next = [&](int i) {
        const int odd = i % 2;
        // A saved position and a heart bought with clovers or spent on a bad ending: typical
        // story requests.
        nlohmann::json packet = {
            {"FOLLOWING", {{"INDEX", 1001}, {"SCRIPT_INDEX", odd}, {"SELECT", {{"102", odd}}}}}};
        if (odd == 0) {
          packet["ITEM"] = {{"2000", clovers - kHeartPrice}, {"1001", hearts + 1}};
          packet["CONSUME_ITEM"] = {{"2000", spent_clovers + kHeartPrice}};
          packet["LOG"] = {{"TAG", "ExchangeItem"},
                           {"DT", i},
                           {"REWARD", {{{"INDEX", 2000}, {"QTY", -kHeartPrice}}, {{"INDEX", 1001}, {"QTY", 1}}}}};
        } else {
          packet["COMPLETE_BAD_ENDING_COUNT"] = bad + 1;
          packet["ITEM"] = {{"1001", hearts - 1}};
          packet["CONSUME_ITEM"] = {{"1001", spent_hearts + 1}};
          packet["LOG"] = {{"TAG", "SpendHeart"}, {"KEY", 1001}, {"VALUE", 1}, {"DT", i}, {"REWARD", nullptr}};
        }
        return UpdateRequest(s, packet, !no_request_ids);
      };
      const auto accepted = [&](int i) {
        if (i % 2 == 0) {
          clovers -= kHeartPrice, spent_clovers += kHeartPrice, ++hearts;
        } else {
          --hearts, ++spent_hearts, ++bad;
        }
      };
      const auto client_index = static_cast<std::uint64_t>(&s - state.data());
      const int fd = Connect(port);
      std::string buffer;
      while (!go) std::this_thread::yield();
      for (int i = 0; !stop && fd >= 0; ++i) {
        const auto started = Clock::now();
        std::string request = next(i);
        SetRequestId(request, request.find(kIdPlaceholder), client_index, static_cast<std::uint64_t>(i));
        const bool ok = SendAll(fd, request) && ReadAnswer(fd, buffer);
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (ok && buffer.find("ERROR") == std::string::npos) {
          accepted(i);
          s.latencies_ms[half.load()].push_back(ms);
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
  const bool disturbed = slow > 0 || big_mb > 0;
  std::vector<std::thread> disturbance;
  int reconnects = 0;
  std::atomic<int> big_answers{0}, big_failures{0};
  if (disturbed) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    half = 1;
    if (slow > 0) disturbance.emplace_back([&] { Drip(services[0]->port(), slow, stop, reconnects); });
    for (int b = 0; b < (big_mb > 0 ? big_threads : 0); ++b) {
      disturbance.emplace_back([&, b] {
        auto request = UpdateRequest(big, {{"FOLLOWING", {{"SCRIPT_INDEX", b}}}}, !no_request_ids);
        const std::size_t id_at = request.find(kIdPlaceholder);
        const int fd = Connect(services[0]->port());
        std::string buffer;
        for (std::uint64_t call = 0; !stop && fd >= 0; ++call) {
          SetRequestId(request, id_at, static_cast<std::uint64_t>(clients + b), call);
          if (!SendAll(fd, request) || !ReadAnswer(fd, buffer)) break;
          ++(buffer.find("ERROR") == std::string::npos ? big_answers : big_failures);
        }
        if (fd >= 0) ::close(fd);
      });
    }
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  for (auto& t : disturbance) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const auto cpu_s = [](const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  };
  const double cpu = cpu_s(after) - cpu_s(before);
  for (auto* service : services) service->Stop();

  int failures = 0;
  for (const auto& s : state) failures += s.failures;
  const auto alone = Gather(state, 0);
  std::printf("onUpdateUserData, %s: %d clients, %.1f s, %d failed  (request ids %s)\n", label, clients,
              elapsed, failures, no_request_ids ? "off" : "on");
  Report("alone", alone, seconds);
  std::size_t calls = alone.sorted.size();
  if (disturbed) {
    const auto beside = Gather(state, 1);
    calls += beside.sorted.size();
    if (slow > 0)
      std::printf("beside %d dripping connections (%d came back after a drop)\n", slow, reconnects);
    if (big_mb > 0) {
      std::printf("beside a %d MB account updated by %d threads: %d of its updates answered, %d refused\n",
                  big_mb, big_threads, big_answers.load(), big_failures.load());
    }
    Report("beside", beside, seconds);
    std::printf("the clients' p50 moved %.2fx, their p99 %.2fx\n",
                beside.Pct(0.5) / std::max(1e-9, alone.Pct(0.5)),
                beside.Pct(0.99) / std::max(1e-9, alone.Pct(0.99)));
  }
  // Service and load generator share this process: the CPU figure covers both sides.
  std::printf("cpu %.0f us per call (service and load generator together), %.1f cores busy\n",
              calls == 0 ? 0.0 : cpu * 1e6 / static_cast<double>(calls), cpu / elapsed);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"onUpdateUserData throughput, latency and fairness on loopback"};
  Settings settings;
  bool sync_full = false;
  std::string db;
  std::string postgres;
  bool no_postgres = false;
  int instances = 4;
  app.add_option("--clients", settings.clients, "concurrent clients")->check(CLI::Range(1, 2000));
  app.add_option("--seconds", settings.seconds, "length of the measured run (of each half)")
      ->check(CLI::Range(0.5, 120.0));
  int workers = backend::ServerConfig{}.threads;
  app.add_option("--workers", workers, "each instance's worker threads")->check(CLI::Range(1, 256));
  app.add_flag("--sync-full", sync_full, "SQLite: flush to the disk on every commit");
  app.add_option("--db", db, "SQLite database file (default: a fresh one in the temporary folder)");
  app.add_option("--postgres", postgres,
                 "an empty PostgreSQL database for the second run, postgresql://... (default: a throwaway "
                 "server in the temporary folder)");
  app.add_option("--instances", instances, "instances on PostgreSQL")->check(CLI::Range(1, 64));
  app.add_flag("--no-postgres", no_postgres, "only the run on SQLite");
  app.add_option("--slow", settings.slow, "connections that drip their header, in the second half")
      ->check(CLI::Range(0, 10000));
  app.add_option("--big-mb", settings.big_mb,
                 "an account this large updated back to back, in the second half")
      ->check(CLI::Range(0, 200));
  app.add_option("--big-threads", settings.big_threads, "threads that update the large account")
      ->check(CLI::Range(1, 64));
  app.add_flag("--no-request-ids", settings.no_request_ids, "send the updates without request ids");
  CLI11_PARSE(app, argc, argv);

  // A thousand more connections need descriptors.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  const auto dir = std::filesystem::temp_directory_path() / ("vt-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  backend::ServerConfig config;
  config.db = db.empty() ? dir / "bench.db" : std::filesystem::path(db);
  config.access_log = false;
  config.sync_full = sync_full;
  config.keep_alive_seconds = 5;
  config.threads = workers;
  // Every client here shares the loopback address.
  config.calls_per_second = 0;
  config.signups_per_minute = 0;
  config.max_connections_per_address = config.max_connections;
  config.max_account_bytes = static_cast<std::size_t>(settings.big_mb + 8) * 1024 * 1024;
  // The demo's tables price the requests, as the server prices a player's.
  config.content = VT_PACKED_CONTENT;
  config.new_user["ITEM"] = {{"1000", 5}, {"1001", kStartHearts}, {"2000", kStartClovers}};
  int failures = 0;
  {
    backend::Service service(config);
    if (!service.Start()) {
      std::fprintf(stderr, "cannot listen\n");
      return 1;
    }
    const std::string label = std::string("SQLite, one instance, sync ") + (sync_full ? "full" : "normal");
    failures += Measure(label.c_str(), {&service}, settings);
  }

  if (!no_postgres) {
    // Commits are not flushed one by one here either: as with SQLite's normal sync, an
    // acknowledged update survives a killed server, and the disk flushes in the background.
    std::unique_ptr<backend::local_postgres::Cluster> cluster;
    if (postgres.empty()) {
      std::string why;
      cluster = backend::local_postgres::Cluster::Start(dir / "postgres", why, {.durable = true});
      if (!cluster) std::printf("PostgreSQL: not measured, %s\n", why.c_str());
      if (cluster) postgres = cluster->NewDatabase();
    }
    if (!postgres.empty()) {
      config.db = postgres;
      std::vector<std::unique_ptr<backend::Service>> owned;
      std::vector<backend::Service*> services;
      for (int i = 0; i < instances; ++i) {
        owned.push_back(
            std::make_unique<backend::Service>(config, backend::SystemNowMs, backend::OpenStore(config)));
        if (!owned.back()->Start()) {
          std::fprintf(stderr, "cannot listen\n");
          return 1;
        }
        services.push_back(owned.back().get());
      }
      const std::string label = "PostgreSQL, " + std::to_string(instances) + " instances";
      failures += Measure(label.c_str(), services, settings);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return failures == 0 ? 0 : 1;
}
