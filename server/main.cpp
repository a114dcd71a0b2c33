// veridane-server: the backend as a program. Serves until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "server/config.h"
#include "server/service.h"
#include "server/sqlite_store.h"
#include "server/web_host.h"

int main(int argc, char** argv) {
  CLI::App app{"veridane-server: identity, callable functions and content for the Veridane client"};
  std::string listen, db, content, web, config_file, flag_uid, faults;
  app.add_option("--listen", listen,
                 "HOST:PORT to listen on (default 127.0.0.1:8080; port 0 picks a free one)");
  app.add_option("--db", db, "the SQLite database file");
  app.add_option("--content", content, "the folder that holds AOS/{version}/");
  app.add_option("--web", web,
                 "the browser build to serve under /play/ (default: a \"web\" folder beside this program)");
  app.add_option("--config", config_file, "a JSON settings file")->check(CLI::ExistingFile);
  app.add_option("--flag-account", flag_uid, "mark an account as abusive and exit");
  app.add_option("--faults", faults,
                 "fail, lose answers and delay on purpose, for tests: fail=0.2,lose=0.1,delay=30,jitter=20,seed=7");
  CLI11_PARSE(app, argc, argv);

  backend::ServerConfig config;
  config.port = 8080;
  try {
    if (!config_file.empty()) backend::LoadConfigFile(config_file, config);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  if (!listen.empty() && !backend::ParseListen(listen, config.host, config.port)) {
    std::cerr << "--listen wants HOST:PORT\n";
    return 2;
  }
  if (!db.empty()) config.db = db;
  if (!content.empty()) config.content = content;
  if (!web.empty()) config.web = web;
  if (config.web.empty()) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    config.web = backend::DefaultWebFolder(ec ? std::filesystem::path(argv[0]) : self);
  }
  if (!config.web.empty() && !std::filesystem::is_directory(config.web)) {
    std::cerr << "--web: " << config.web.string() << " is not a folder\n";
    return 2;
  }
  if (!faults.empty()) {
    std::string error;
    const auto parsed = backend::FaultSettings::Parse(faults, error);
    if (!parsed) {
      std::cerr << "--faults: " << error << "\n";
      return 2;
    }
    config.faults = *parsed;
  }

  // Signals are taken by this thread alone, so the serving threads need no handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    if (!flag_uid.empty()) {
      backend::SqliteStore store(config.db);
      store.Transact([&](backend::Transaction& t) {
        t.SetFlagged(flag_uid, true);
        return true;
      });
      return 0;
    }
    backend::Service service(config);
    if (!service.Start()) {
      std::cerr << "cannot listen on " << config.host << ":" << config.port << "\n";
      return 1;
    }
    // The line a launcher waits for. The API key names the project to clients; it is not a secret.
    std::cout << "listening " << service.baseUrl() << " api_key " << service.apiKey() << std::endl;
    if (!config.web.empty()) std::cout << "play " << service.baseUrl() << "/play/" << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    service.Stop();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
