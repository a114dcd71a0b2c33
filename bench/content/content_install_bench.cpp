// Whole install of one content version: description, manifest and every bundle fetched, checked,
// cached and loaded by the bundle manager, with a fresh cache each round; against libcurl fetching
// the same files one after another on one connection. The manager's fixed waits after each bundle
// are left out by ticking frames of a full second, so each wait passes in one frame.
//
//   bench_content_install [ROUNDS]     (default 5; prints the medians and their ratio)

#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/content/bundle_manager.h"
#include "client/content/download_manager.h"
#include "platform/app/app.h"
#include "platform/app/disposers.h"
#include "platform/bundles/bundle_description.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/storage/folders.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path kVersionDir = fs::path(VT_PACKED_CONTENT) / "AOS" / std::to_string(VT_CONTENT_VERSION);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One frame, then a short idle as between the frames of a running game, so the main thread
// does not take the CPU from the transfer and the server it is measured against.
void Frame(engine::App& app) {
  app.Tick(1.0, 0.0);
  std::this_thread::sleep_for(std::chrono::microseconds(100));
}

double InstallWithManager(const std::string& base, const fs::path& scratch) {
  fs::remove_all(scratch);
  engine::Folders::SetCache(scratch / "cache");
  engine::Folders::SetPersistentData(scratch / "data");
  engine::App app;
  using R = Vantor::Bundle::BundleManager::kRESULT_TYPE;
  std::vector<R> results;
  auto start = Clock::now();
  auto& manager = Vantor::Bundle::BundleManager::Instance();
  manager.Initialization(base, VT_CONTENT_VERSION);
  manager.ReqBundleDataFromServer("BundleData.json", [&](R r) { results.push_back(r); });
  auto tick = [&] { Frame(app); };
  while (results.empty()) tick();
  if (results.front() != R::NeedToAll) {
    std::fprintf(stderr, "unexpected first report %d\n", static_cast<int>(results.front()));
    std::exit(1);
  }
  const std::size_t expected = 1 + static_cast<std::size_t>(manager.GetDownloadPacketCount());
  manager.ReqBundleDownloadFromServer(nullptr);
  while (results.size() < expected && results.back() != R::Error) tick();
  while (Vantor::DownloadManager::Instance().downloading() || Vantor::DownloadManager::Instance().queued() > 0) tick();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (results.back() == R::Error) {
    std::fprintf(stderr, "the install failed\n");
    std::exit(1);
  }
  engine::Disposers::DisposeAll();
  return seconds;
}

std::size_t Sink(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

double FetchWithCurl(const std::string& base, const std::vector<std::string>& files) {
  auto start = Clock::now();
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Sink);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (const auto& f : files) {
    body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, (base + f).c_str());
    if (curl_easy_perform(curl) != CURLE_OK) {
      std::fprintf(stderr, "curl could not fetch %s\n", f.c_str());
      std::exit(1);
    }
  }
  curl_easy_cleanup(curl);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The shared HTTP client alone, through the main-thread dispatcher, for the same files.
double FetchWithHttpClient(const std::string& base, const std::vector<std::string>& files) {
  engine::App app;
  auto start = Clock::now();
  for (const auto& f : files) {
    bool done = false;
    engine::HttpRequest request;
    request.url = base + f;
    engine::HttpClient::Shared().Send(request, [&](engine::HttpResponse) { done = true; });
    while (!done) Frame(app);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string error;
  std::ifstream in(kVersionDir / "BundleData.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto description = engine::BundleDescription::Parse(text, error);
  if (!description) {
    std::fprintf(stderr, "no packed content at %s (build vt_pack_demo): %s\n", kVersionDir.c_str(), error.c_str());
    return 1;
  }
  std::vector<std::string> files = {"BundleData.json", description->manifestName};
  for (const auto& [name, size] : description->bundleSizes) files.push_back(name);

  engine::SetLogLevel(engine::LogLevel::kWarning);
  httplib::Server server;
  server.set_mount_point("/", kVersionDir.string());
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";

  const fs::path scratch = fs::temp_directory_path() / ("vt-bench-content-" + std::to_string(::getpid()));
  std::vector<double> manager, curl, client;
  for (int i = 0; i < rounds; ++i) {
    curl.push_back(FetchWithCurl(base, files));
    client.push_back(FetchWithHttpClient(base, files));
    manager.push_back(InstallWithManager(base, scratch));
  }
  server.stop();
  thread.join();
  fs::remove_all(scratch);

  const double m = Median(manager);
  const double c = Median(curl);
  std::printf("content install, %zu files, %d rounds (medians)\n", files.size(), rounds);
  std::printf("  bundle manager  %8.1f ms\n", m * 1000);
  std::printf("  curl            %8.1f ms\n", c * 1000);
  std::printf("  http client     %8.1f ms  (the transfers alone, for reference)\n", Median(client) * 1000);
  std::printf("  ratio           %8.2f (aim: 1.25 or below)\n", m / c);
  return 0;
}
